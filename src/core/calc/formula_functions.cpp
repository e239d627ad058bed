// The functions a calculation formula adds to the engine's own: statistics,
// number bases, combinatorics, angle units, dates relative to the reference
// date, and the factors behind currency and unit names.
#include "core/calc/calc_formula.h"
#include "core/calc/calc_today.h"
#include "core/calc/evaluation.h"
#include "core/calc/evaluation_guard.h"
#include "engine/builtin_table.h"
#include "engine/calc_stack.h"
#include "engine/date_utils.h"
#include "engine/engine_errors.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

TVCalcFormula& formulaOf(TFormulaCalc& c) {
    auto* formula = dynamic_cast<TVCalcFormula*>(c.Parent());
    if (!formula)
        throw FormulaException(
            QStringLiteral("Function \"%1\" needs a document").arg(c.Parent()->FunctionName()));
    return *formula;
}

// The arguments of a function taking any number of them, first one first.
std::vector<double> numberArguments(TFormulaCalc& c) {
    const int n = int(c.TopN());
    std::vector<double> values;
    for (int i = n; i >= 1; --i)
        values.push_back(c.ItemN(i));
    return values;
}

// Calls the engine's built-in of that name on the same arguments.
TCalcItem callBuiltin(TFormulaCalc& c, const char* name) {
    return BuiltinTable()[findBuiltin(QString::fromLatin1(name))].fun(c);
}

TCalcItem number(double v) {
    return TCalcItem::number(v);
}

// The index argument of curr and unit; anything not an index gives -1,
// which they read as no currency or unit at all.
int indexArgument(TFormulaCalc& c) {
    const double v = c.ItemN(0);
    return v >= 0 && v < 2147483647.0 ? int(v) : -1;
}

TCalcItem median(TFormulaCalc& c) {
    std::vector<double> values = numberArguments(c);
    if (values.empty()) return number(0);
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return number(values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2);
}

TCalcItem product(TFormulaCalc& c) {
    const std::vector<double> values = numberArguments(c);
    if (values.empty()) return number(0);
    double r = 1;
    for (double v : values)
        r = checkFloat(r * v, r, v);
    return number(r);
}

TCalcItem intToHex(TFormulaCalc& c) {
    const quint64 v = quint64(truncToInt64(c.ItemN(0)));
    return TCalcItem::text(QStringLiteral("0x") + QString::number(v, 16).toUpper());
}

// 32 binary digits, leading zero bytes dropped; 0 keeps all 32.
TCalcItem intToBin(TFormulaCalc& c) {
    const quint32 v = quint32(truncToInt64(c.ItemN(0)));
    QString bits = QString::number(v, 2).rightJustified(32, u'0');
    if (v != 0)
        while (bits.size() > 8 && bits.startsWith(QStringLiteral("00000000")))
            bits.remove(0, 8);
    return TCalcItem::text(bits);
}

TCalcItem binToInt(TFormulaCalc& c) {
    const QString text = c.ItemS(0);
    quint32 sum = 0;
    for (qsizetype place = 0; place < text.size() && place < 32; ++place)
        if (text[text.size() - 1 - place] == u'1') sum += quint32(1) << place;
    return number(double(qint32(sum)));
}

// A count for the functions of combinatorics: a whole number from 0 on.
// Anything else has no factorial, so it is refused rather than truncated.
int64_t countArgument(double x, const char* function) {
    if (!(x >= 0) || x != std::floor(x))
        throw ConversionError(
            QStringLiteral("%1 needs whole numbers from 0 on").arg(QLatin1String(function)));
    if (x > 1e15) throw ArithmeticError(ArithmeticFault::Overflow);
    return int64_t(x);
}

double checkedCount(double r) {
    if (std::isinf(r)) throw ArithmeticError(ArithmeticFault::Overflow);
    return r;
}

double factorialOf(double x) {
    const int64_t n = countArgument(x, "factorial");
    if (n > 170) // beyond the largest double
        throw ArithmeticError(ArithmeticFault::Overflow);
    double r = 1;
    for (int64_t k = 2; k <= n; ++k)
        r *= double(k);
    return r;
}

// Ordered choices of k out of n: n (n - 1) ... (n - k + 1); none when k > n.
TCalcItem variations(TFormulaCalc& c) {
    const int64_t n = countArgument(c.ItemN(1), "variations");
    const int64_t k = countArgument(c.ItemN(0), "variations");
    if (k > n) return number(0);
    double r = 1;
    for (int64_t i = 0; i < k && !std::isinf(r); ++i)
        r *= double(n - i);
    return number(checkedCount(r));
}

// Choices of k out of n without order, built up factor by factor so that
// large n do not overflow on the way; none when k > n.
TCalcItem combinations(TFormulaCalc& c) {
    const int64_t n = countArgument(c.ItemN(1), "combinations");
    int64_t k = countArgument(c.ItemN(0), "combinations");
    if (k > n) return number(0);
    k = std::min(k, n - k);
    double r = 1;
    for (int64_t i = 1; i <= k && !std::isinf(r); ++i)
        r = r * double(n - k + i) / double(i);
    return number(checkedCount(std::round(r)));
}

pformulafunction scaled(double factor) {
    return [factor](TFormulaCalc& c) { return number(c.ItemN(0) * factor); };
}

// Variables are read when an operator needs them, which for "a + 5 USD" is
// after the dollar amount. The first currency met fixes the result's, so the
// variables written before a currency are read before it.
double currencyInOrder(TFormulaCalc& c) {
    for (int i = c.Num() - 1; i >= 1; --i) {
        TCalcItem& cell = *c.Item(i);
        if (cell.typ == fdtgetvar && !cell.fetched) c.readNumber(cell);
    }
    return formulaOf(c).currencyFactor(c, indexArgument(c));
}

// A text that begins as year-month-day names that day exactly: the tolerant
// readers would move 2024-14-01 to another day rather than refuse it.
bool impossibleYearMonthDay(const QString& text) {
    static const QRegularExpression ymd(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?!\\d)"));
    const QRegularExpressionMatch m = ymd.match(text);
    if (!m.hasMatch()) return false;
    return !QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
}

// The reader gives 0 for a text that is no date, 30 February included.
TCalcItem dateOf(TFormulaCalc& c) {
    const QString text = c.ItemS(0);
    if (impossibleYearMonthDay(text))
        throw ConversionError(QStringLiteral("'%1' is not a date").arg(text));
    const TDateTime value = ReadDateFlexible(text, 0, true);
    if (value == 0) throw ConversionError(QStringLiteral("'%1' is not a date").arg(text));
    return dateItem(value);
}

} // namespace

void TVCalcFormula::registerFunctions() {
    struct Entry {
        const char* name;
        int params;
        pformulafunction fun;
    };
    const Entry entries[] = {
        {"median", -1, median},
        {"mean", -1, [](TFormulaCalc& c) { return callBuiltin(c, "AVG"); }},
        {"product", -1, product},
        {"intToHex", 1, intToHex},
        {"intToBin", 1, intToBin},
        {"binToInt", 1, binToInt},
        {"factorial", 1, [](TFormulaCalc& c) { return number(factorialOf(c.ItemN(0))); }},
        {"variations", 2, variations},
        {"combinations", 2, combinations},
        {"degToRad", 1, scaled(0.017453292519943295)},
        {"radToDeg", 1, scaled(57.29577951308232)},
        {"degToGrad", 1, scaled(1.1111111111111112)},
        {"gradToDeg", 1, scaled(0.9)},
        {"gradToRad", 1, scaled(0.015707963267948967)},
        {"radToGrad", 1, scaled(63.66197723675813)},
        {"yearOf", 1, [](TFormulaCalc& c) { return callBuiltin(c, "YEAR"); }},
        {"monthOf", 1, [](TFormulaCalc& c) { return callBuiltin(c, "MONTH"); }},
        {"dayOf", 1, [](TFormulaCalc& c) { return callBuiltin(c, "DAY"); }},
        // Replaces the engine's DATE in every engine, so it must not depend
        // on the formula that registered it.
        {"date", 1, dateOf},
        // The calculation's today, which vexal-calc --today fixes; now is
        // that day at the clock's time.
        {"now", 0,
         [](TFormulaCalc&) { return dateItem(encodeDateTime(calcToday(), QTime::currentTime())); }},
        {"today", 0, [](TFormulaCalc&) { return dateItem(encodeDate(calcToday())); }},
        {"tomorrow", 0, [](TFormulaCalc&) { return dateItem(encodeDate(calcToday().addDays(1))); }},
        {"yesterday", 0,
         [](TFormulaCalc&) { return dateItem(encodeDate(calcToday().addDays(-1))); }},
        {"refDate", 0,
         [](TFormulaCalc& c) { return dateItem(std::trunc(formulaOf(c).PeriodStart())); }},
        {"refDateYear", 0,
         [](TFormulaCalc& c) {
             return number(decodeDate(std::trunc(formulaOf(c).PeriodStart())).year());
         }},
        {"shift", 2,
         [](TFormulaCalc& c) { return number(formulaOf(c).shiftValue(c.ItemS(1), c.ItemS(0))); }},
        {"curr", 1, [](TFormulaCalc& c) { return number(currencyInOrder(c)); }},
        {"unitConv", 0,
         [](TFormulaCalc& c) {
             formulaOf(c).startConversion();
             return number(1);
         }},
        {"unit", 1,
         [](TFormulaCalc& c) { return number(formulaOf(c).unitFactor(c, indexArgument(c))); }},
    };
    for (const Entry& e : entries) {
        AddUserFunction(QString::fromLatin1(e.name), e.params, e.fun, nullptr, false, true);
        calculatorFunctionNames().insert(QString::fromLatin1(e.name).toUpper());
    }
    registerCommonFunctions();
}

QSet<QString>& calculatorFunctionNames() {
    static QSet<QString> names;
    return names;
}

// After the constants, as in formulas that were there when the function was
// declared: a function named like a unit or currency is refused in all alike.
void TVCalcFormula::registerDeclaredFunctions() {
    for (const QString& declared : UserFunctions)
        registerDeclaredFunction(declared.left(declared.indexOf(u'=')));
}
