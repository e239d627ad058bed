#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TFormulaEngine;

// The compiler's operator stack: operator opcodes and function-call markers
// (count, index, opcode; a module call also its module argument count).
class TFormulaStack {
public:
    static constexpr int kStep = 200;

    int max = kStep;
    int pos = 0;
    std::vector<int32_t> data;
    TFormulaEngine* Parent = nullptr;

    TFormulaStack() : data(kStep) {}
    void Clear();
    int32_t Top() const { return pos > 0 ? data[size_t(pos - 1)] : 0; }
    int32_t Pop() { return pos > 0 ? data[size_t(--pos)] : 0; }
    void Push(int32_t v);
    // Removes one entry and returns its compiled text: a call marker becomes
    // its opcode and operands, any other entry its single unit.
    QString PopEx();
};
