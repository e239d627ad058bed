// The operators of the value stack: numbers, text fallbacks and the unit
// rules (A: +, -, @ need equal units; M: * combines; D: / and DIV divide).
#include "engine/calc_stack.h"
#include "engine/date_arithmetic.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"
#include "engine/mask.h"
#include "engine/unit_algebra.h"

#include <cmath>

namespace {

// Numbers this close count as equal in comparisons.
constexpr double kTolerance = 2.220446049250313e-12;

void setNumber(TCalcItem& c, double v) {
    c.data = v;
    c.typ = fdtnumber;
    c.str.clear();
    c.fetched = false;
    c.fetchedText.clear();
}

void setText(TCalcItem& c, const QString& s) {
    c.str = s;
    c.typ = fdtstring;
    c.fetched = false;
    c.fetchedText.clear();
}

// Adding, subtracting or joining needs equal units; a plain number takes the
// other operand's unit.
void unitRuleA(TCalcItem& a, const TCalcItem& b) {
    if (b.un.isEmpty()) return;
    if (a.un.isEmpty())
        a.un = b.un;
    else if (!sameExpandedUnit(a.un, b.un))
        throw ConversionError(QStringLiteral("Units mismatch"));
}

bool isPercent(const TCalcItem& c) {
    return c.un == kPercentUnit;
}

// A percentage times or by a value is a share of that value: the "%" stays
// only where both operands are percentages.
void dropLonePercent(TCalcItem& a, TCalcItem& b) {
    if (isPercent(a) && isPercent(b))
        b.un.clear();
    else if (isPercent(a))
        a.un.clear();
    else if (isPercent(b))
        b.un.clear();
}

void unitRuleD(TCalcItem& a, TCalcItem& b) {
    if (isPercent(b)) {
        if (isPercent(a)) a.un.clear(); // a share of a share is a plain ratio
        return;
    }
    if (b.un.isEmpty()) return;
    a.un = a.un.isEmpty() ? QStringLiteral("/") + b.un : combineUnits(a.un, b.un, true);
}

} // namespace

// a + b or a - b. A percentage added to or taken from an amount is that
// share of it (850 + 15% is 977.5, 850 - 15% is 722.5); a plain number
// beside a value with a unit counts in the unit written there.
double TFormulaCalc::addNumbers(TCalcItem& a, TCalcItem& b, double x, double y, bool subtract) {
    if (isPercent(b) && !isPercent(a)) {
        const double share = subtract ? 1 - y : 1 + y;
        return checkFloat(x * share, x, share);
    }
    if (isPercent(a) != isPercent(b)) a.un.clear(); // a share plus a plain number: a plain number
    if (a.un.isEmpty() && !b.un.isEmpty())
        x *= fParent->plainNumberScale(b.un);
    else if (b.un.isEmpty() && !a.un.isEmpty())
        y *= fParent->plainNumberScale(a.un);
    const double r = subtract ? x - y : x + y;
    unitRuleA(a, b);
    return checkFloat(r, x, y);
}

void TFormulaCalc::Plus() {
    need(2);
    TCalcItem &a = left(), &b = right();
    double x, y;
    if (tryNumber(a, x) && tryNumber(b, y)) {
        if (dateArithmetic(*fParent, a, b, x, y, 1)) return void(--pos);
        setNumber(a, addNumbers(a, b, x, y, false));
    } else {
        QString s = readText(a) + readText(b);
        unitRuleA(a, b);
        setText(a, s);
    }
    --pos;
}

void TFormulaCalc::PlusS() {
    need(2);
    TCalcItem &a = left(), &b = right();
    QString s = readText(a) + readText(b);
    unitRuleA(a, b);
    setText(a, s);
    --pos;
}

void TFormulaCalc::Minus() {
    need(2);
    TCalcItem &a = left(), &b = right();
    double x = readNumber(a), y = readNumber(b);
    if (dateArithmetic(*fParent, a, b, x, y, -1)) return void(--pos);
    setNumber(a, addNumbers(a, b, x, y, true));
    --pos;
}

void TFormulaCalc::Mult() {
    need(2);
    TCalcItem &a = left(), &b = right();
    // A unit left pending by a function belongs to that function's result,
    // the right operand.
    if (!resUnit.isEmpty()) {
        b.un = resUnit;
        resUnit.clear();
    }
    double x = readNumber(a), y = readNumber(b);
    double r = checkFloat(x * y, x, y);
    dropLonePercent(a, b);
    if (!b.un.isEmpty()) a.un = a.un.isEmpty() ? b.un : combineUnits(a.un, b.un, false);
    setNumber(a, r);
    --pos;
}

void TFormulaCalc::Division() {
    need(2);
    TCalcItem &a = left(), &b = right();
    double x = readNumber(a), y = readNumber(b);
    double r = checkedDivide(x, y);
    unitRuleD(a, b);
    setNumber(a, r);
    --pos;
}

void TFormulaCalc::cDiv() {
    need(2);
    TCalcItem &a = left(), &b = right();
    int64_t i = truncToInt64(readNumber(a)), j = truncToInt64(readNumber(b));
    if (j == 0) throw ArithmeticError(ArithmeticFault::DivisionByZero);
    if (i == INT64_MIN && j == -1) throw ArithmeticError(ArithmeticFault::IntegerOverflow);
    unitRuleD(a, b);
    setNumber(a, double(i / j));
    --pos;
}

void TFormulaCalc::cMod() {
    need(2);
    TCalcItem &a = left(), &b = right();
    int64_t i = truncToInt64(readNumber(a)), j = truncToInt64(readNumber(b));
    if (j == 0) throw ArithmeticError(ArithmeticFault::DivisionByZero);
    setNumber(a, j == -1 ? 0.0 : double(i % j));
    --pos;
}

void TFormulaCalc::Pow() {
    need(2);
    TCalcItem &a = left(), &b = right();
    double x = readNumber(a), y = readNumber(b);
    double r = std::pow(x, y);
    if (std::isinf(r) && x == 0 && std::isfinite(y)) // 0 to a negative power
        throw ArithmeticError(ArithmeticFault::DivisionByZero);
    // A whole power raises the unit with the value: "3 m^2" is 3 m2 and a
    // side of 3 m squared is 9 m2, not 9 m. The unit of a unit name is still
    // pending here (its product comes after the power), so it is raised
    // where it waits.
    QString& unit = a.un.isEmpty() ? resUnit : a.un;
    if (!unit.isEmpty() && unit != kPercentUnit && y == std::trunc(y) && y >= 0 &&
        y <= kMaxUnitPower)
        unit = raisedUnit(unit, int(y));
    else if (!a.un.isEmpty() && !isPercent(a))
        a.un = rootedUnit(a.un, y); // 16 m2 ^ 0.5 is 4 m; 2 m ^ 0.5 has no unit
    setNumber(a, checkFloat(r, x, y));
    --pos;
}

// The unit to a power that is negative or not whole: every power of the
// unit must come out whole (m2^0.5 is m, s^-1 is /s), or the value has no
// unit that could be shown.
QString TFormulaCalc::rootedUnit(const QString& unit, double power) {
    TUnitPowers result;
    for (const auto& [name, exp] : expandedUnitPowers(unit).Items) {
        const double raised = exp * power;
        if (!std::isfinite(raised) || std::fabs(raised - std::round(raised)) > 1e-9 ||
            std::fabs(raised) > kMaxUnitPower)
            throw ConversionError(QStringLiteral("Units mismatch"));
        result.add(name, int(std::round(raised)));
    }
    return result.text();
}

// The unit to the power 0 … kMaxUnitPower; 0 leaves a plain number.
QString TFormulaCalc::raisedUnit(const QString& unit, int power) {
    QString r;
    for (int i = 0; i < power; ++i)
        r = combineUnits(r, unit, false);
    return r;
}

void TFormulaCalc::Like() {
    need(2);
    TCalcItem &a = left(), &b = right();
    QString text = readText(a), mask = readText(b);
    logicResult(MaskMatches(text, mask));
}

// A truth value is a plain 1 or 0, whatever units the operands had.
void TFormulaCalc::logicResult(bool r) {
    setNumber(left(), r ? 1 : 0);
    left().un.clear();
    --pos;
}

// Numbers compared as amounts: of one dimension, in root units, with a plain
// number counting in the unit written for the other side (3 ft < 4).
void TFormulaCalc::alignForComparison(TCalcItem& a, TCalcItem& b, double& x, double& y) {
    if (a.un == b.un || isPercent(a) || isPercent(b)) return;
    if (a.un.isEmpty())
        x *= fParent->plainNumberScale(b.un);
    else if (b.un.isEmpty())
        y *= fParent->plainNumberScale(a.un);
    else if (!sameExpandedUnit(a.un, b.un))
        throw ConversionError(QStringLiteral("Units mismatch"));
}

// -1, 0 or 1 for left less, equal (within the tolerance) or greater; 2 when
// a text operand is "NAN", which has no order.
int TFormulaCalc::compareOperands() {
    need(2);
    TCalcItem &a = left(), &b = right();
    double x, y;
    if (tryNumber(a, x) && tryNumber(b, y)) {
        alignForComparison(a, b, x, y);
        if (std::fabs(x - y) <= kTolerance) return 0;
        return x < y ? -1 : 1; // NaN on either side: the left one is greater
    }
    QString s = readText(a), t = readText(b);
    if (s == QLatin1String("NAN") || t == QLatin1String("NAN")) return 2;
    if (!fParent->fcasesensitivestring) {
        s = s.toUpper();
        t = t.toUpper();
    }
    int c = s.compare(t, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void TFormulaCalc::EQ() {
    need(2);
    TCalcItem &a = left(), &b = right();
    double x, y;
    if (tryNumber(a, x) && tryNumber(b, y)) {
        alignForComparison(a, b, x, y);
        return logicResult(std::fabs(x - y) <= kTolerance);
    }
    QString s = readText(a), t = readText(b);
    auto cs = fParent->fcasesensitivestring ? Qt::CaseSensitive : Qt::CaseInsensitive;
    logicResult(s.compare(t, cs) == 0);
}

void TFormulaCalc::NE() {
    EQ();
    TCalcItem& r = data[size_t(pos - 1)];
    r.data = r.data == 0 ? 1 : 0;
}

void TFormulaCalc::LT() {
    int c = compareOperands();
    logicResult(c == -1);
}

void TFormulaCalc::LE() {
    int c = compareOperands();
    logicResult(c == -1 || c == 0);
}

void TFormulaCalc::GT() {
    int c = compareOperands();
    logicResult(c == 1);
}

void TFormulaCalc::GE() {
    int c = compareOperands();
    logicResult(c == 1 || c == 0);
}

void TFormulaCalc::cAND() {
    need(2);
    double x = readNumber(left());
    logicResult(x != 0 && readNumber(right()) != 0); // NaN counts as not 0
}

void TFormulaCalc::cOR() {
    need(2);
    double x = readNumber(left());
    logicResult(x != 0 || readNumber(right()) != 0);
}

void TFormulaCalc::cXOR() {
    need(2);
    double x = readNumber(left()), y = readNumber(right());
    logicResult((x == 0) != (y == 0));
}

void TFormulaCalc::cNOT() {
    need(1);
    TCalcItem& a = right();
    setNumber(a, readNumber(a) == 0 ? 1 : 0);
    a.un.clear();
}

template <class F> void TFormulaCalc::integerOp(F f) {
    need(2);
    TCalcItem &a = left(), &b = right();
    int64_t i = truncToInt64(readNumber(a)), j = truncToInt64(readNumber(b));
    setNumber(a, double(f(i, j)));
    --pos;
}

void TFormulaCalc::bAND() {
    integerOp([](int64_t i, int64_t j) { return i & j; });
}

void TFormulaCalc::bOR() {
    integerOp([](int64_t i, int64_t j) { return i | j; });
}

void TFormulaCalc::bXOR() {
    integerOp([](int64_t i, int64_t j) { return i ^ j; });
}

// Shift counts are taken modulo 64 (their low six bits).
void TFormulaCalc::bSHL() {
    integerOp([](int64_t i, int64_t j) { return int64_t(uint64_t(i) << (uint64_t(j) & 63)); });
}

// A logical shift: the value is shifted as an unsigned bit pattern.
void TFormulaCalc::bSHR() {
    integerOp([](int64_t i, int64_t j) { return int64_t(uint64_t(i) >> (uint64_t(j) & 63)); });
}

void TFormulaCalc::bNOT() {
    need(1);
    TCalcItem& a = right();
    setNumber(a, double(~truncToInt64(readNumber(a))));
}

void TFormulaCalc::Uminus() {
    need(1);
    TCalcItem& a = right();
    setNumber(a, 0.0 - readNumber(a)); // the unit stays
}
