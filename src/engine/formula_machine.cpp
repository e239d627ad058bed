// The machine: runs a compiled program on the value stack.
#include "engine/builtin_table.h"
#include "engine/engine_errors.h"
#include "engine/engine_messages.h"
#include "engine/formula_engine.h"
#include "engine/host.h"
#include "engine/opcodes.h"
#include "engine/work_budget.h"

#include <cstring>

namespace {

// Every truncated instruction or out-of-range operand found while running ends here as a
// FormulaException. Being noreturn lets the bounds checks below call it where a value would
// otherwise have to be returned.
[[noreturn]] void wrongBytecode() {
    throw FormulaException(engineMessage(EngineMessage::WrongBytecode));
}

// Reads the operands of the instruction at i; i is left on the last unit read.
class CodeReader {
public:
    // The reader keeps a raw pointer into the string's UTF-16 buffer, so that string must outlive
    // the reader and stay unchanged. execute holds its own copy for this.
    explicit CodeReader(const QString& program)
        : code(reinterpret_cast<const char16_t*>(program.utf16())), n(int(program.size())) {}
    int size() const { return n; }
    char16_t opcode(int i) const { return code[i]; }
    // Pre-increments before the bounds check, so i starts on the opcode and ends on the last unit
    // read. Example: opcode at 10 and two unit reads leave i at 12; the loop's ++i then reaches
    // the next opcode at 13.
    int unit(int& i) const {
        if (++i >= n) wrongBytecode();
        return code[i];
    }
    // Low unit first, as emitInt32 writes it. Example: lo 0x0005 and hi 0xFFFF give 0xFFFF0005,
    // which is -65531.
    int32_t int32(int& i) const {
        uint32_t lo = uint32_t(unit(i));
        uint32_t hi = uint32_t(unit(i));
        return int32_t(lo | (hi << 16));
    }
    // The check requires units i+1 to i+4 to exist. memcpy copies those four units, eight bytes,
    // in the host byte order emitDouble used, without needing alignment.
    double number(int& i) const {
        if (i + 4 >= n) wrongBytecode();
        double d;
        std::memcpy(&d, code + i + 1, sizeof d);
        i += 4;
        return d;
    }
    // After the length is read, i sits on its high unit, so len < n - i means units i+1 to i+len
    // all lie below n. A length of 0 is accepted and gives an empty string.
    QString text(int& i) const {
        int32_t len = int32(i);
        if (len < 0 || len >= n - i) wrongBytecode();
        QString s(reinterpret_cast<const QChar*>(code + i + 1), len);
        i += len;
        return s;
    }
    // Execution continues at the target; the loop's step brings i there.
    // Returns whether the jump goes backwards.
    bool jump(int& i, int32_t target) const {
        // A target equal to n is allowed and ends the run. A target equal to i counts as
        // backwards. Setting i to target - 1 is undone by the loop's ++i, so target 0 gives i =
        // -1.
        if (target < 0 || target > n) wrongBytecode();
        const bool back = target <= i;
        i = target - 1;
        return back;
    }

private:
    const char16_t* code;
    int n;
};

} // namespace

// A negative paramcount counts as 0. num is clamped to the number of values, and a null vals gives
// 0. Parameters past num keep whatever their value cells already held.
void TFormulaEngine::runScope(TFormulaScope& scope, int num, TCalcItem* vals, int depth) {
    fmodulename.clear();
    const int count = std::max(0, scope.paramcount);
    if (scope.varnames.size() > count) // variables made by the previous run go
        scope.varnames.resize(count);
    scope.values.resize(size_t(scope.varnames.size()));
    num = vals ? std::max(0, std::min(num, int(scope.values.size()))) : 0;
    for (int i = 0; i < num; ++i)
        scope.values[size_t(i)] = vals[i];
    const int base = C.pos;
    execute(scope.fcompiled, depth);
    // A RETURN inside a loop leaves the loop counters under its value: the
    // top cell is the result and takes the place of everything above base.
    if (!fstopped && C.pos > base + 1) {
        // Example: base 4 and pos 7 move the result from cell 6 to cell 4 and leave pos at 5.
        std::swap(C.data[size_t(base)], C.data[size_t(C.pos - 1)]);
        C.pos = base + 1;
    }
    // Copies the parameters' final values back into vals, so the caller's array sees assignments
    // made to them. The second bound keeps the copy within values as it stands after the run.
    for (int i = 0; i < num && i < int(scope.values.size()); ++i)
        vals[i] = scope.values[size_t(i)];
}

// The operators without operands; false for any other opcode.
bool TFormulaEngine::runOperator(char16_t opcode) {
    switch (opcode) {
    case op::Not:
        C.cNOT();
        return true;
    case op::And:
        C.cAND();
        return true;
    // TightMult runs the same Mult as Mult. Only the parser's level differs (5 against 6), so only
    // the grouping changes.
    case op::Mult:
    case op::TightMult:
        C.Mult();
        return true;
    case op::Plus:
        C.Plus();
        return true;
    case op::Minus:
        C.Minus();
        return true;
    // As with TightMult, TightDivide differs from Divide only in its parser level (4 against 6).
    case op::Divide:
    case op::TightDivide:
        C.Division();
        return true;
    case op::Less:
        C.LT();
        return true;
    case op::Equal:
        C.EQ();
        return true;
    case op::Greater:
        C.GT();
        return true;
    case op::Concat:
        C.PlusS();
        return true;
    case op::IntDiv:
        C.cDiv();
        return true;
    case op::Power:
        C.Pow();
        return true;
    case op::Or:
        C.cOR();
        return true;
    case op::Mod:
        C.cMod();
        return true;
    case op::Like:
        C.Like();
        return true;
    case op::BitNot:
        C.bNOT();
        return true;
    case op::BitAnd:
        C.bAND();
        return true;
    case op::BitOr:
        C.bOR();
        return true;
    case op::BitXor:
        C.bXOR();
        return true;
    case op::ShiftRight:
        C.bSHR();
        return true;
    case op::ShiftLeft:
        C.bSHL();
        return true;
    case op::Xor:
        C.cXOR();
        return true;
    case op::LessEqual:
        C.LE();
        return true;
    case op::GreaterEqual:
        C.GE();
        return true;
    case op::Negate:
        C.Uminus();
        return true;
    case op::NotEqual:
        C.NE();
        return true;
    // A false result sends the opcode on to execute's switch, which handles the instructions that
    // carry operands.
    default:
        return false;
    }
}

void TFormulaEngine::execute(const QString& program, int depth) {
    const QString code = program; // stays valid even if a function recompiles
    const CodeReader r(code);
    // Each pass starts with i on an opcode. The operand readers move i onto the instruction's last
    // unit, and ++i then reaches the next opcode.
    for (int i = 0; i < r.size(); ++i) {
        // In step mode a stop request is honoured before the next instruction. fstopped tells
        // runScope to skip its result fix-up and tells outer runs to return.
        if (fstep) {
            if (fstop) {
                fstopped = true;
                return;
            }
            host().processEvents();
        }
        const char16_t opcode = r.opcode(i);
        if (!runOperator(opcode)) {
            switch (opcode) {
            case op::PushNumber:
                C.PushN(r.number(i));
                break;
            case op::PushPercent:
                C.PushN(r.number(i));
                // A percentage is an ordinary number cell whose unit is set to kPercentUnit.
                C.data[size_t(C.pos - 1)].un = kPercentUnit;
                break;
            case op::PushString:
                C.PushS(r.text(i));
                break;
            case op::PushExtern:
                C.PushS(r.text(i));
                // The name is pushed as a string but typed fdtgetvar, marking it as a reference to
                // be resolved rather than plain text.
                C.data[size_t(C.pos - 1)].typ = fdtgetvar;
                break;
            case op::PushVar:
            case op::PushGlobal: {
                // PushVar reads the current scope, which callSubroutine switches, and PushGlobal
                // reads formula. The opcode is read again at i before unit() advances it.
                const TFormulaScope& scope = r.opcode(i) == op::PushVar ? *pformula : formula;
                const int k = r.unit(i);
                // The index is a single unsigned 16-bit unit, so only the upper bound needs
                // checking.
                if (k >= int(scope.values.size())) wrongBytecode();
                C.Push(scope.values[size_t(k)]);
                C.data[size_t(C.pos - 1)].un =
                    scope.values[size_t(k)].un; // a variable keeps its unit
                break;
            }
            case op::Drop:
                C.Pop(1);
                break;
            case op::Jump:
                // Only backward jumps are counted, because only they can repeat code.
                if (r.jump(i, r.int32(i))) countBackwardJump();
                break;
            case op::JumpIfZero: {
                // The target is read even when no jump is taken, so i still passes over the
                // operand.
                const int32_t target = r.int32(i);
                // The condition is popped whether or not the jump happens.
                if (C.PopN() == 0 && r.jump(i, target)) // NaN counts as not 0
                    countBackwardJump();
                break;
            }
            case op::Stop:
                // The loop's ++i then takes i past the end. The step callback below still runs for
                // this instruction.
                i = r.size();
                break;
            case op::Line:
                // This keeps the line number that emitLine wrote into the code.
                fcurline = r.int32(i);
                break;
            case op::CallBuiltin: {
                // The two units are the table index and the argument count. false and 0 mark a
                // call that is not a module member.
                const int k = r.unit(i), count = r.unit(i);
                if (k >= kBuiltinCount) wrongBytecode();
                // Drops any module path left by an earlier ModuleStart or ModuleStep.
                fmodulename.clear();
                C.DoFunction(BuiltinTable()[k], count, false, 0);
                break;
            }
            case op::CallUser: {
                const int k = r.unit(i), count = r.unit(i);
                if (k >= int(userfunc.size())) wrongBytecode();
                fmodulename.clear();
                C.DoFunction(*userfunc[size_t(k)], count, false, 0);
                break;
            }
            case op::ModuleStart: {
                const int k = r.unit(i);
                if (k >= int(userfunc.size())) wrongBytecode();
                // ModuleStart selects a user-function entry as the current module table.
                // ModuleStep descends into one of its members, and CallModule calls member k of
                // whichever table is then current.
                fmoduletable = userfunc[size_t(k)].get();
                fmodulename = fmoduletable->name;
                break;
            }
            case op::ModuleStep: {
                const int k = r.unit(i);
                if (!fmoduletable || k >= int(fmoduletable->funs.size())) wrongBytecode();
                fmoduletable = fmoduletable->funs[size_t(k)].get();
                // Example: module "A" followed by a step into "B" gives "A.B".
                fmodulename += QLatin1Char('.') + fmoduletable->name;
                break;
            }
            case op::CallModule: {
                // extra is the number of cells the module's own arguments occupy, written by the
                // parser as moduleCells.
                const int k = r.unit(i), extra = r.unit(i), count = r.unit(i);
                if (!fmoduletable || k >= int(fmoduletable->funs.size())) wrongBytecode();
                C.DoFunction(*fmoduletable->funs[size_t(k)], count, true, extra);
                break;
            }
            case op::CallSub: {
                const int k = r.unit(i), count = r.unit(i);
                callSubroutine(k, count, depth);
                break;
            }
            default:
                wrongBytecode();
            }
        }
        // A stop set inside a nested subroutine run returns here too, so the stop reaches every
        // level.
        if (fstopped) return;
        if (fstep && fonstep) fonstep(*this);
    }
}

// Each backward jump is reported to the host and to the work budget. Once fbackjumps passes
// fmaxbackjumps, for example on the 1001st jump with a maximum of 1000, the run throws.
void TFormulaEngine::countBackwardJump() {
    host().countWork(WorkKind::BackwardJump);
    WorkBudgetRun::step();
    if (++fbackjumps > fmaxbackjumps)
        throw FormulaException(QStringLiteral("Endless loop stopped"));
}

void TFormulaEngine::callSubroutine(int index, int count, int depth) {
    // count cells must already be on the stack before they can be taken as arguments.
    if (index >= int(fsubformula.size()) || count > C.pos) wrongBytecode();
    if (depth + 1 > kMaxCallDepth)
        throw FormulaException(QStringLiteral("Subroutine calls nested too deeply"));
    // Example: pos 10 and count 3 copy cells 7 to 9 into args and lower pos to 7. The result then
    // lands where the first argument was.
    TCalcArray args(C.data.begin() + (C.pos - count), C.data.begin() + C.pos);
    C.pos -= count;
    // The destructor restores pformula even when the subroutine throws, so PushVar in the caller
    // reads its own scope again.
    struct ScopeGuard {
        TFormulaScope*& current;
        TFormulaScope* saved;
        ~ScopeGuard() { current = saved; }
    } guard{pformula, pformula};
    pformula = fsubformula[size_t(index)].get();
    runScope(*pformula, count, args.data(), depth + 1);
}
