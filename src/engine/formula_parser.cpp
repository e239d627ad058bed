// The parser: operator-precedence translation of one expression into
// postfix code. Operators wait on the stack S until an operator of a looser
// or equal level arrives; each nested part (parentheses, an argument) only
// pops what it pushed itself.
#include "engine/builtin_table.h"
#include "engine/formula_engine.h"
#include "engine/opcodes.h"

#include <cstring>

namespace {

// Binding level of a binary or unary operator: lower binds tighter.
int level(int opcode) {
    // Entries of equal level are popped before the new operator is pushed, so chains group from
    // the left. Power at 2 binds tighter than unary minus at 3: in -2^2, Power stacks above Negate
    // and the code is 2 2 Power Negate.
    switch (opcode) {
    case op::Power:
        return 2;
    case op::Not:
    case op::BitNot:
    case op::Negate:
        return 3;
    case op::TightDivide:
        return 4;
    case op::TightMult:
        return 5;
    case op::Mult:
    case op::Divide:
    case op::IntDiv:
    case op::Mod:
    case op::And:
    case op::BitAnd:
    case op::ShiftRight:
    case op::ShiftLeft:
        return 6;
    case op::Plus:
    case op::Minus:
    case op::Concat:
        return 7;
    case op::Or:
    case op::BitOr:
    case op::Xor:
    case op::BitXor:
        return 8;
    case op::Equal:
    case op::NotEqual:
    case op::Less:
    case op::Greater:
    case op::LessEqual:
    case op::GreaterEqual:
    case op::Like:
        return 9;
    default:
        return 10;
    }
}

// Binary operator tokens are their own opcodes.
bool isBinary(int token) {
    // These token values double as opcodes, so parseExpression pushes the token itself and
    // emitPopped writes it unchanged as an instruction.
    switch (token) {
    case op::Power:
    case op::TightDivide:
    case op::TightMult:
    case op::Mult:
    case op::Divide:
    case op::IntDiv:
    case op::Mod:
    case op::And:
    case op::BitAnd:
    case op::ShiftRight:
    case op::ShiftLeft:
    case op::Plus:
    case op::Minus:
    case op::Concat:
    case op::Or:
    case op::BitOr:
    case op::Xor:
    case op::BitXor:
    case op::Equal:
    case op::NotEqual:
    case op::Less:
    case op::Greater:
    case op::LessEqual:
    case op::GreaterEqual:
    case op::Like:
        return true;
    default:
        return false;
    }
}

} // namespace

void TFormulaEngine::emitInt32(int32_t v) {
    // Low unit first, matching CodeReader::int32. Example: -1 becomes 0xFFFF, 0xFFFF.
    uint32_t u = uint32_t(v);
    temp += QChar(char16_t(u & 0xFFFF));
    temp += QChar(char16_t(u >> 16));
}

void TFormulaEngine::emitDouble(double v) {
    char16_t units[4];
    // The eight bytes of the double become four units in host byte order, the layout
    // CodeReader::number copies back.
    std::memcpy(units, &v, sizeof v);
    temp.append(reinterpret_cast<const QChar*>(units), 4);
}

void TFormulaEngine::emitText(const QString& s) {
    // A two-unit length followed by the units themselves. An empty string is just the length 0.
    emitInt32(int32_t(s.size()));
    temp += s;
}

void TFormulaEngine::emitLine() {
    // Line instructions are written only when flines is set. They let the running program track
    // the source line.
    if (flines) {
        emitUnit(op::Line);
        emitInt32(ErrLine());
    }
}

void TFormulaEngine::flushOperators(int base) {
    // Only entries above base are popped, so operators of an enclosing expression wait for their
    // own level.
    while (S.pos > base)
        emitPopped();
}

// PopEx without a temporary text: the entry's units go straight into the code.
void TFormulaEngine::emitPopped() {
    // A call entry is pushed as paramcount, index, opcode, with the opcode on top. Popping
    // therefore writes opcode, index, count, the order execute reads them in.
    const int32_t code = S.Pop();
    emitUnit(char16_t(code));
    if (code == op::CallSub || code == op::CallBuiltin || code == op::CallUser) {
        emitUnit(char16_t(S.Pop()));
        emitUnit(char16_t(S.Pop()));
    } else if (code == op::CallModule) {
        emitUnit(char16_t(S.Pop()));
        emitUnit(char16_t(S.Pop()));
        emitUnit(char16_t(S.Pop()));
    }
}

int TFormulaEngine::parseExpression(int depth) {
    if (depth > kMaxNesting) {
        setError(ER_SYNTAX);
        return tk::None;
    }
    // Example a+b*c: + waits, * (6) does not pop + (7), and the flush gives a b c * +. In a-b-c
    // the second - pops the first, giving a b - c -.
    const int base = S.pos;
    for (;;) {
        int t = parseOperand(depth);
        if (ferror != ER_Ok) return tk::None;
        // The first token that is not a binary operator, such as ')', ',' or the end, ends this
        // expression and is handed back to the caller.
        if (!isBinary(t)) {
            flushOperators(base);
            return t;
        }
        const int lvl = level(t);
        while (S.pos > base && level(S.Top()) <= lvl)
            emitPopped();
        S.Push(t);
    }
}

// Reads one operand with its unary operators; returns the token after it.
int TFormulaEngine::parseOperand(int depth) {
    int t = scan();
    // A leading + has no effect. Unary operators go onto S and are popped by level like binary
    // ones. In -a*b, * (6) pops Negate (3), giving a Negate b *.
    if (t == u'+') t = scan();
    while (t == u'-' || t == u'!' || t == op::BitNot) {
        S.Push(t == u'-' ? op::Negate : t == u'!' ? op::Not : op::BitNot);
        t = scan();
        if (t == u'+') t = scan();
    }
    return parsePrimary(t, depth);
}

int TFormulaEngine::parsePrimary(int t, int depth) {
    switch (t) {
    case tk::Number:
        // fpercent chooses PushPercent, which the machine marks with the percent unit.
        emitUnit(fpercent ? op::PushPercent : op::PushNumber);
        emitDouble(data);
        emitLine();
        return scan();
    case tk::String:
    case tk::Extern:
        // The token value is written as the opcode and followed by the length-prefixed text.
        emitUnit(char16_t(t));
        emitText(tmp);
        emitLine();
        return scan();
    case tk::Variable:
    case tk::GlobalVariable:
        emitUnit(char16_t(t));
        // The variable's index takes a single unit, as execute reads it.
        emitUnit(char16_t(data));
        emitLine();
        return scan();
    case u'(': {
        // The inner call gets its own base, so operators waiting outside the parentheses are not
        // popped inside them.
        int r = parseExpression(depth + 1);
        if (ferror != ER_Ok) return tk::None;
        if (r != u')') {
            setError(ER_RIGHT);
            return tk::None;
        }
        return scan();
    }
    case tk::Builtin:
    case tk::UserFunction:
    case tk::Subroutine:
        // For these tokens data holds the table index.
        return parseCall(t, int(data), depth);
    case tk::KwCondition:
    case tk::KwLoop:
    case tk::KwSeries:
    case tk::KwTill:
    case tk::KwReturn:
        return parseControlForm(t, depth);
    case u'$':
        return parseIndirect(depth);
    default:
        setError(ER_SYNTAX);
        return tk::None;
    }
}

// A call of a built-in (245), user function (248) or subroutine (220).
int TFormulaEngine::parseCall(int opcode, int index, int depth) {
    // Built-ins and user functions come from their tables. A subroutine leaves f null and takes
    // its parameter count and defaults from fsubformula.
    PTableItem f = nullptr;
    if (opcode == tk::Builtin)
        f = &BuiltinTable()[index];
    else if (opcode == tk::UserFunction)
        f = userfunc[size_t(index)].get();
    const int paramcount = f ? f->paramcount : fsubformula[size_t(index)]->paramcount;
    const PDefArray defs = f ? f->defvalues : fsubformula[size_t(index)]->defvalues;

    if (f && f->module && peek() == u'.') { // name.member: no call of the module itself
        scan();
        return parseModuleCall(f, index, 0, depth);
    }
    emitLine();
    const int mark = S.pos;
    // Pushed in this order so that emitPopped finds the opcode on top.
    S.Push(int32_t(uint16_t(paramcount)));
    S.Push(index);
    S.Push(opcode);
    int cells = 0;
    int t = parseArguments(paramcount, defs, depth, cells);
    if (ferror != ER_Ok) return tk::None;
    if (f && f->module && t == u'.') { // name(args).member: the member gets the module's cells
        // Resetting S.pos discards the call entry. The argument code already written stays in
        // place as the module's cells.
        S.pos = mark;
        return parseModuleCall(f, index, cells, depth);
    }
    // The call is emitted after its arguments, which gives postfix order.
    emitPopped();
    return t;
}

// The argument list after a function name; returns the token after it.
// cells is the number of value cells the arguments occupy.
int TFormulaEngine::parseArguments(int paramcount, const PDefArray& defs, int depth, int& cells) {
    cells = 0;
    // With no parameters, an optional "()" is consumed. A negative count means a variable list,
    // and a positive one means exactly that many cells.
    if (paramcount == 0) {
        if (peek() == u'(') {
            scan();
            if (scan() != u')') {
                setError(ER_RIGHT);
                return tk::None;
            }
        }
        return scan();
    }
    if (scan() != u'(') {
        setError(ER_LEFT);
        return tk::None;
    }
    if (paramcount < 0) return parseVariableArguments(depth, cells);
    cells = paramcount;
    return parseFixedArguments(paramcount, defs, depth);
}

// n arguments; empty positions and missing trailing ones take defaults.
int TFormulaEngine::parseFixedArguments(int n, const PDefArray& defs, int depth) {
    // Example with n = 3 and f(a,,c): a ends on ',', the empty second position takes default 1,
    // and c ends on ')'. With f(a) and n = 3, positions 1 and 2 take defaults after ')'.
    bool closed = false; // ")" consumed
    for (int i = 0; i < n; ++i) {
        if (closed) {
            if (!emitDefault(defs, i)) return tk::None;
            continue;
        }
        int p = peek();
        if (p == u',' || p == u')') { // an empty position
            if (!emitDefault(defs, i)) return tk::None;
            scan();
            closed = p == u')';
            // A comma after the last position means too many arguments.
            if (p == u',' && i == n - 1) {
                setError(ER_RIGHT);
                return tk::None;
            }
            continue;
        }
        int t = parseExpression(depth + 1);
        if (ferror != ER_Ok) return tk::None;
        if (t == u')') {
            closed = true;
        } else if (t != u',' || i == n - 1) {
            // ER_NOTENOUGH is chosen only when an argument before the last ends on a token other
            // than ',' or ')'.
            setError(t == u',' || i == n - 1 ? ER_RIGHT : ER_NOTENOUGH);
            return tk::None;
        }
    }
    if (!closed && scan() != u')') {
        setError(ER_RIGHT);
        return tk::None;
    }
    return scan();
}

// Any number of non-empty arguments, then their count as a number.
int TFormulaEngine::parseVariableArguments(int depth, int& cells) {
    // Example g(a,b,c) emits a b c PushNumber 3 and gives 4 cells. g() emits PushNumber 0 and
    // gives 1 cell. An empty position such as g(a,,b) is an error.
    int count = 0;
    if (peek() == u')') {
        scan();
    } else {
        for (;;) {
            int p = peek();
            if (p == u',' || p == u')') {
                setError(ER_NOTENOUGH);
                return tk::None;
            }
            int t = parseExpression(depth + 1);
            if (ferror != ER_Ok) return tk::None;
            ++count;
            if (t == u')') break;
            if (t != u',') {
                setError(ER_RIGHT);
                return tk::None;
            }
        }
    }
    emitUnit(op::PushNumber);
    emitDouble(count);
    emitLine();
    cells = count + 1;
    return scan();
}

bool TFormulaEngine::emitDefault(const PDefArray& defs, int index) {
    // A default that is missing, past kMaxDefaults, or typed fdtgetvar marks a parameter that must
    // be written.
    if (!defs || index >= kMaxDefaults || index >= int(defs->size()) ||
        (*defs)[size_t(index)].typ == fdtgetvar) {
        setError(ER_NOTENOUGH);
        return false;
    }
    const TCalcItem& d = (*defs)[size_t(index)];
    if (d.typ == fdtnumber) {
        emitUnit(op::PushNumber);
        emitDouble(d.data);
    } else {
        emitUnit(op::PushString);
        emitText(d.str);
    }
    emitLine();
    return true;
}

// After "module." (the "." consumed): the member path and the member's call.
int TFormulaEngine::parseModuleCall(PTableItem module, int moduleIndex, int moduleCells,
                                    int depth) {
    // The path is appended only after the member's arguments. The table it selects is then the one
    // current when CallModule runs, even if the arguments made module calls of their own.
    QString path = QChar(op::ModuleStart);
    path += QChar(char16_t(moduleIndex));
    PTableItem table = module;
    for (;;) {
        if (scan(RawIdentifier) != tk::Name) {
            setError(ER_SYNTAX);
            return tk::None;
        }
        const QString written = tmp; // the look-ahead below reuses tmp
        const int next = peek();
        // Names are matched in upper case. An assignment looks up a "SET" member: m.Color := 3
        // searches for "SETCOLOR".
        const QString name =
            (next == tk::Assign ? QStringLiteral("SET") : QString()) + written.toUpper();
        int idx = -1;
        for (size_t i = 0; i < table->funs.size() && idx < 0; ++i)
            if (table->funs[i]->name == name) idx = int(i);
        if (idx < 0) {
            setError(ER_UNKNOWN, written);
            return tk::None;
        }
        PTableItem member = table->funs[size_t(idx)].get();
        // A member that is itself a module and is followed by '.' adds a ModuleStep and the search
        // goes on in its table.
        if (member->module && next == u'.') {
            path += QChar(op::ModuleStep);
            path += QChar(char16_t(idx));
            table = member;
            scan();
            continue;
        }
        int t, count = member->paramcount;
        if (next == tk::Assign) { // module.member := value
            // An assignment needs a member with exactly one parameter, and the value expression
            // becomes that argument.
            if (member->paramcount != 1) {
                setError(ER_SYNTAX);
                return tk::None;
            }
            scan();
            t = parseExpression(depth + 1);
        } else if (member->paramcount != 0 && next != u'(') {
            setError(ER_SYNTAX);
            return tk::None;
        } else {
            int cells = 0;
            t = parseArguments(member->paramcount, member->defvalues, depth, cells);
        }
        if (ferror != ER_Ok) return tk::None;
        temp += path;
        // The units are member index, module cells and count, read by execute as k, extra and
        // count. A negative count is stored as its 16-bit pattern.
        emitUnit(op::CallModule);
        emitUnit(char16_t(idx));
        emitUnit(char16_t(moduleCells));
        emitUnit(char16_t(uint16_t(count)));
        return t;
    }
}

// "$" names an engine variable by text: $x, $(expr), $a[i, j], followed by
// ++, -- or := value; otherwise the variable's value is read.
int TFormulaEngine::parseIndirect(int depth) {
    int t = scan(UnknownAsString);
    bool named = false;
    switch (t) {
    case tk::Variable:
    case tk::GlobalVariable:
    case tk::Extern:
    case tk::String:
        // A written name is pushed as text. $(expr) computes the name while running.
        emitUnit(op::PushString);
        emitText(tmp);
        named = true;
        break;
    case u'(':
        t = parseExpression(depth + 1);
        if (ferror != ER_Ok) return tk::None;
        if (t != u')') {
            setError(ER_RIGHT);
            return tk::None;
        }
        break;
    default:
        setError(ER_SYNTAX);
        return tk::None;
    }
    t = scan();
    // Example $a[i, j]: PushString "a", i, Concat, PushString "_", Concat, j, Concat builds "a" +
    // i + "_" + j. Indexes apply only to a written name, not to $(expr).
    if (named && t == u'[') { // the name joined with its indexes, "_" between two
        for (int k = 0;; ++k) {
            if (k > 0) {
                emitUnit(op::PushString);
                emitText(QStringLiteral("_"));
                emitUnit(op::Concat);
            }
            int r = parseExpression(depth + 1);
            if (ferror != ER_Ok) return tk::None;
            emitUnit(op::Concat);
            if (r == u']') break;
            if (r != u',') {
                setError(ER_SYNTAX);
                return tk::None;
            }
        }
        t = scan();
    }
    // Unlike calls parsed by parseCall, these builtin calls skip S and are written straight into
    // the code.
    auto call = [this](int index, int count) {
        emitUnit(op::CallBuiltin);
        emitUnit(char16_t(index));
        emitUnit(char16_t(count));
    };
    if (t == tk::Increment || t == tk::Decrement) {
        call(t == tk::Increment ? builtin::Inc : builtin::Dec, 1);
        return scan();
    }
    if (t == tk::Assign) {
        // parseExpression has already consumed the token after the value, so r is returned
        // directly. Set receives the name and the value.
        int r = parseExpression(depth + 1);
        if (ferror != ER_Ok) return tk::None;
        call(builtin::Set, 2);
        return r;
    }
    // The plain read passes the name alone to Val.
    call(builtin::Val, 1);
    return t;
}
