// The control forms: special forms whose arguments compile into jumps, so
// only the parts that are needed run.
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

int TFormulaEngine::parseControlForm(int keyword, int depth) {
    switch (keyword) {
    case tk::KwCondition: return parseCondition(depth);
    default: // LOOP, SERIES, TILL and RETURN are not compiled yet
        setError(ER_SYNTAX);
        return tk::None;
    }
}

// CONDITION(c, a, b): [c] jump-if-0 L1, [a], jump L2, L1: [b], L2:
int TFormulaEngine::parseCondition(int depth) {
    if (scan() != u'(') {
        setError(ER_LEFT);
        return tk::None;
    }
    int t = parseExpression(depth + 1);
    if (ferror != ER_Ok)
        return tk::None;
    if (t != u',') {
        setError(ER_NOTENOUGH);
        return tk::None;
    }
    const int toElse = patchableJump(op::JumpIfZero);
    t = parseExpression(depth + 1);
    if (ferror != ER_Ok)
        return tk::None;
    if (t != u',') {
        setError(ER_NOTENOUGH);
        return tk::None;
    }
    const int toEnd = patchableJump(op::Jump);
    patchJump(toElse);
    t = parseExpression(depth + 1);
    if (ferror != ER_Ok)
        return tk::None;
    if (t != u')') {
        setError(ER_RIGHT);
        return tk::None;
    }
    patchJump(toEnd);
    return scan();
}
