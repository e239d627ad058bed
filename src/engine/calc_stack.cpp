/*
 * Holds the formula engine's value stack: cells in a vector that grows by kStep, with pos marking
 * the next free cell and Item(i) counting down from the top. Each push overwrites the fields of
 * its cell, and Clear rewinds the stack and shrinks it when it has grown too large. A cell of type
 * fdtgetvar holds a name whose value the host supplies through fgetvar only when the cell is first
 * read; readNumber, readText and tryNumber resolve it in place. DoFunction calls a built-in on the
 * top cells and replaces them with its one result.
 */
#include "engine/calc_stack.h"

#include "engine/engine_errors.h"
#include "engine/engine_messages.h"
#include "engine/formula_engine.h"
#include "engine/function_units.h"
#include "engine/number_text.h"

#include <cmath>

namespace {

[[noreturn]] void wrongBytecode() {
    throw FormulaException(engineMessage(EngineMessage::WrongBytecode));
}

QString notANumber(const QString& text) {
    return QStringLiteral("'%1' is not a valid number").arg(text);
}

// A run that grew the stack far beyond its usual size gives the memory back
// at the next start.
constexpr size_t kKeepCells = 4096;

} // namespace

// NaN and values outside the int64 range map to INT64_MIN, so no out-of-range conversion takes
// place; 1e19 gives INT64_MIN and -3.7 gives -3.
int64_t truncToInt64(double v) {
    if (std::isnan(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0) return INT64_MIN;
    return int64_t(v);
}

TFormulaCalc::TFormulaCalc(int capacity) : max(capacity), data(size_t(capacity)) {
}

void TFormulaCalc::Clear() {
    // Cells are overwritten completely by every push, so reusing them is the
    // same as starting with fresh ones.
    pos = 0;
    resUnit.clear();
    // Only a stack grown past kKeepCells is cut back to kStep cells; smaller ones keep their size,
    // and max follows the vector in both cases.
    if (data.size() > kKeepCells) {
        data.resize(size_t(kStep));
        data.shrink_to_fit();
    }
    max = int(data.size());
}

void TFormulaCalc::Push(const TCalcItem& x) {
    if (pos == int(data.size())) {
        data.resize(data.size() + size_t(kStep));
        max = int(data.size());
    }
    TCalcItem& c = data[size_t(pos++)];
    c.data = x.data;
    c.str = x.str;
    c.typ = x.typ;
    // The unit is never taken from x: a pushed cell starts without one.
    c.un.clear();
    c.fetched = x.fetched;
    c.fetchedText = x.fetchedText;
}

void TFormulaCalc::PushN(double value) {
    if (pos == int(data.size())) {
        data.resize(data.size() + size_t(kStep));
        max = int(data.size());
    }
    TCalcItem& c = data[size_t(pos++)];
    c.data = value;
    c.str.clear();
    c.typ = fdtnumber;
    c.un.clear();
    c.fetched = false;
    c.fetchedText.clear();
}

void TFormulaCalc::PushS(const QString& text) {
    PushN(0);
    data[size_t(pos - 1)].str = text;
    data[size_t(pos - 1)].typ = fdtstring;
}

// Item(0) is the top cell and Item(1) the one beneath it; an index outside the filled cells is
// reported as wrong bytecode.
PCalcItem TFormulaCalc::Item(int i) {
    if (i < 0 || i >= pos) wrongBytecode();
    return &data[size_t(pos - 1 - i)];
}

double TFormulaCalc::PopN() {
    double v = TopN();
    --pos;
    return v;
}

QString TFormulaCalc::PopS() {
    QString s = TopS();
    --pos;
    return s;
}

void TFormulaCalc::Pop(int n) {
    if (n < 0 || n > pos) wrongBytecode();
    pos -= n;
}

void TFormulaCalc::need(int n) const {
    if (pos < n) wrongBytecode();
}

// Asks the host for a deferred name; true when the answer is a number, which
// the cell then holds (with a unit the host left pending).
bool TFormulaCalc::fetchDeferred(TCalcItem& c, QString& text) {
    if (!fParent->fgetvar) throw FormulaException(engineMessage(EngineMessage::GetVarValueNotSet));
    const QString name = c.str;
    c.typ = fdtstring;
    fParent->fgetvar(name, 0, text, false);
    double v;
    if (textToNumber(text, v)) {
        c.typ = fdtnumber;
        c.data = v;
        c.str.clear();
        if (!resUnit.isEmpty()) {
            c.un = resUnit;
            resUnit.clear();
        }
        return true;
    }
    // A text answer leaves the cell deferred but marks it fetched and keeps the text, so later
    // reads do not ask the host again.
    c.str = name;
    c.typ = fdtgetvar;
    c.fetched = true;
    c.fetchedText = text;
    return false;
}

double TFormulaCalc::readNumber(TCalcItem& c) {
    switch (c.typ) {
    case fdtnumber:
        return c.data;
    case fdtstring: {
        if (c.str.isEmpty() && fParent->fzero) return 0;
        double v;
        if (textToNumber(c.str, v)) return v;
        throw ConversionError(notANumber(c.str));
    }
    case fdtgetvar: {
        if (c.fetched) return 0;
        QString text;
        if (fetchDeferred(c, text)) return c.data;
        if (text.isEmpty() && fParent->fzero) { // keeps the empty text
            c.typ = fdtstring;
            c.str.clear();
            c.fetched = false;
        }
        return 0; // a deferred text reads as 0 without error
    }
    }
    return 0;
}

QString TFormulaCalc::readText(TCalcItem& c) {
    switch (c.typ) {
    case fdtstring:
        return c.str;
    case fdtnumber:
        return formatNumber(c.data);
    case fdtgetvar: {
        QString text;
        if (c.fetched)
            text = c.fetchedText;
        else if (fetchDeferred(c, text))
            return text;
        c.typ = fdtstring;
        c.str = text;
        c.fetched = false;
        c.fetchedText.clear();
        return text;
    }
    }
    return {};
}

// Only a text cell can fail here; numbers and deferred names go through readNumber, so a deferred
// text gives 0 and true.
bool TFormulaCalc::tryNumber(TCalcItem& c, double& value) {
    if (c.typ == fdtstring) {
        if (c.str.isEmpty() && fParent->fzero) {
            value = 0;
            return true;
        }
        return textToNumber(c.str, value);
    }
    value = readNumber(c);
    return true;
}

void TFormulaCalc::DoFunction(FTableItem& fun, int cnt, bool module, int addcnt) {
    (void)module;
    // 0xFFFF marks a variable count: the count on top, checked to lie within the stack, plus one
    // for the count cell itself, so 3 arguments give cnt 4.
    if (cnt == 0xFFFF) {
        double n = TopN();
        if (!(n >= 0) || n >= double(pos)) wrongBytecode();
        cnt = int(n) + 1;
    }
    // A call without arguments gets a pushed 0, so the result has a cell to take.
    if (cnt == 0) {
        PushN(0);
        cnt = 1;
    }
    if (addcnt < 0 || cnt + addcnt > pos) wrongBytecode();
    fParent->ffuncname = fun.name;
    fParent->fparamcount = fun.paramcount;
    // base is the lowest cell of the call, beneath the arguments and any addcnt further cells; the
    // result goes there and everything above it is dropped.
    const int base = pos - cnt - addcnt;
    // With a variable count the count stands on top of the arguments.
    const int argCount = fun.paramcount < 0 ? cnt - 1 : cnt;
    const FunctionUnits units(*this, fun.name, pos - cnt, argCount);
    TCalcItem result = fun.fun ? fun.fun(*this) : TCalcItem();
    units.apply(result);
    if (base >= pos) // a function removed its own arguments: keep the stack sound
        wrongBytecode();
    data[size_t(base)] = std::move(result);
    pos = base + 1;
}
