/*
 * Holds operator entries in a vector that grows by kStep slots each time pos reaches max, and
 * turns a popped entry back into compiled text, one code unit per value.
 */
#include "engine/formula_stack.h"

#include "engine/opcodes.h"

void TFormulaStack::Clear() {
    pos = 0;
    max = kStep;
    data.assign(size_t(kStep), 0);
}

void TFormulaStack::Push(int32_t v) {
    if (pos == max) {
        max += kStep;
        data.resize(size_t(max));
    }
    data[size_t(pos++)] = v;
}

QString TFormulaStack::PopEx() {
    if (pos == 0) return {};
    int32_t code = Pop();
    QString out = QChar(char16_t(code));
    // A call marker is pushed count first and opcode last, so the opcode comes off first and its
    // operands follow in reverse push order.
    if (code == op::CallSub || code == op::CallBuiltin || code == op::CallUser) {
        out += QChar(char16_t(Pop())); // index
        out += QChar(char16_t(Pop())); // count
    } else if (code == op::CallModule) {
        out += QChar(char16_t(Pop())); // member index
        out += QChar(char16_t(Pop())); // module argument count
        out += QChar(char16_t(Pop())); // argument count
    }
    return out;
}
