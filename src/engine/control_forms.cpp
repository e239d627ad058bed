// The control forms: special forms whose arguments compile into jumps, so
// only the parts that are needed run. Each form is one operand: its code
// leaves exactly one value. The loops keep a counter on the stack under
// their work, so a loop's value is the number of times its body ran.
#include "engine/formula_engine.h"
#include "engine/opcodes.h"

// Emits a jump with a target still to be set; returns where the target goes.
int TFormulaEngine::patchableJump(char16_t opcode) {
    emitUnit(opcode);
    const int at = int(temp.size());
    emitInt32(0);
    emitLine();
    return at;
}

// Sets the jump's target to the code emitted next.
void TFormulaEngine::patchJump(int at) {
    const uint32_t target = uint32_t(temp.size());
    temp[at] = QChar(char16_t(target & 0xFFFF));
    temp[at + 1] = QChar(char16_t(target >> 16));
}

// A jump back to code already emitted.
void TFormulaEngine::emitJumpBack(char16_t opcode, int target) {
    emitUnit(opcode);
    emitInt32(target);
    emitLine();
}

// The loop counter's step: push 1, add.
void TFormulaEngine::emitCountStep() {
    emitUnit(op::PushNumber);
    emitDouble(1);
    emitUnit(op::Plus);
}

// The "(" after a form's name.
bool TFormulaEngine::openForm() {
    if (scan() == u'(') return true;
    setError(ER_LEFT);
    return false;
}

// One argument of a form; last tells whether ")" or "," must end it.
bool TFormulaEngine::formArgument(int depth, bool last) {
    const int t = parseExpression(depth + 1);
    if (ferror != ER_Ok) return false;
    if (t == (last ? u')' : u',')) return true;
    setError(last ? ER_RIGHT : ER_NOTENOUGH);
    return false;
}

int TFormulaEngine::parseControlForm(int keyword, int depth) {
    if (!openForm()) return tk::None;
    bool ok = false;
    switch (keyword) {
    case tk::KwCondition:
        ok = parseCondition(depth);
        break;
    case tk::KwLoop:
        ok = parseLoop(depth);
        break;
    case tk::KwSeries:
        ok = parseSeries(depth);
        break;
    case tk::KwTill:
        ok = parseTill(depth);
        break;
    case tk::KwReturn:
        ok = formArgument(depth, true);
        if (ok) emitUnit(op::Stop);
        break;
    default:
        setError(ER_SYNTAX);
        break;
    }
    return ok ? scan() : tk::None;
}

// CONDITION(c, a, b): [c] jump-if-0 L1, [a], jump L2, L1: [b], L2:
bool TFormulaEngine::parseCondition(int depth) {
    if (!formArgument(depth, false)) return false;
    const int toElse = patchableJump(op::JumpIfZero);
    if (!formArgument(depth, false)) return false;
    const int toEnd = patchableJump(op::Jump);
    patchJump(toElse);
    if (!formArgument(depth, true)) return false;
    patchJump(toEnd);
    return true;
}

// LOOP(c, body): push -1, L1: push 1, add, [c] jump-if-0 L2, [body] drop,
// jump L1, L2:
bool TFormulaEngine::parseLoop(int depth) {
    emitUnit(op::PushNumber);
    emitDouble(-1);
    const int test = int(temp.size());
    emitCountStep();
    if (!formArgument(depth, false)) return false;
    const int toEnd = patchableJump(op::JumpIfZero);
    if (!formArgument(depth, true)) return false;
    emitUnit(op::Drop);
    emitJumpBack(op::Jump, test);
    patchJump(toEnd);
    return true;
}

// SERIES(init, c, step, body): [init] drop, push -1, L1: push 1, add,
// [c] jump-if-0 L3, jump L4, L2: [step] drop, jump L1, L4: [body] drop,
// jump L2, L3:
bool TFormulaEngine::parseSeries(int depth) {
    if (!formArgument(depth, false)) return false;
    emitUnit(op::Drop);
    emitUnit(op::PushNumber);
    emitDouble(-1);
    const int test = int(temp.size());
    emitCountStep();
    if (!formArgument(depth, false)) return false;
    const int toEnd = patchableJump(op::JumpIfZero);
    const int toBody = patchableJump(op::Jump);
    const int step = int(temp.size());
    if (!formArgument(depth, false)) return false;
    emitUnit(op::Drop);
    emitJumpBack(op::Jump, test);
    patchJump(toBody);
    if (!formArgument(depth, true)) return false;
    emitUnit(op::Drop);
    emitJumpBack(op::Jump, step);
    patchJump(toEnd);
    return true;
}

// TILL(body, c): push 0, L1: push 1, add, [body] drop, [c] jump-if-0 L1
bool TFormulaEngine::parseTill(int depth) {
    emitUnit(op::PushNumber);
    emitDouble(0);
    const int again = int(temp.size());
    emitCountStep();
    if (!formArgument(depth, false)) return false;
    emitUnit(op::Drop);
    if (!formArgument(depth, true)) return false;
    emitJumpBack(op::JumpIfZero, again);
    return true;
}
