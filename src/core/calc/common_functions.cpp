// The functions people know from spreadsheets and other calculators under
// their usual names: rounding up and down, logarithms of base 10 and 2,
// remainders, divisors and multiples, lengths of a diagonal, limits, powers
// and shares written as percentages.
#include "core/calc/calc_formula.h"
#include "engine/builtin_table.h"
#include "engine/calc_stack.h"
#include "engine/engine_errors.h"

#include <cmath>
#include <numeric>

namespace {

TCalcItem plainNumber(double v) {
    return TCalcItem::number(v);
}

// The arguments of a function that takes any number of them, first first.
std::vector<double> listedArguments(TFormulaCalc& c) {
    const int n = int(c.TopN());
    std::vector<double> values;
    for (int i = n; i >= 1; --i)
        values.push_back(c.ItemN(i));
    return values;
}

// A whole number small enough to be exact, else an error naming the function.
long long wholeArgument(double v, const char* name) {
    if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) > 9007199254740992.0)
        throw ConversionError(QStringLiteral("%1 needs whole numbers").arg(QLatin1String(name)));
    return static_cast<long long>(v);
}

TCalcItem greatestCommonDivisor(TFormulaCalc& c) {
    long long r = 0;
    for (double v : listedArguments(c))
        r = std::gcd(r, wholeArgument(v, "gcd"));
    return plainNumber(double(r));
}

TCalcItem leastCommonMultiple(TFormulaCalc& c) {
    const std::vector<double> values = listedArguments(c);
    if (values.empty()) return plainNumber(0);
    double r = 1;
    for (double v : values) {
        const long long n = wholeArgument(v, "lcm");
        if (n == 0) return plainNumber(0);
        const long long g = std::gcd(static_cast<long long>(r), n);
        r = checkFloat(r / double(g) * std::fabs(double(n)), r, double(n));
        if (r > 9007199254740992.0) throw ConversionError(QStringLiteral("Overflow"));
    }
    return plainNumber(r);
}

TCalcItem hypotenuse(TFormulaCalc& c) {
    double sum = 0;
    for (double v : listedArguments(c))
        sum += v * v;
    return plainNumber(std::sqrt(sum));
}

// The remainder as spreadsheets give it: of the divisor's sign, so that
// mod(-7, 3) is 2.
TCalcItem modulo(TFormulaCalc& c) {
    const double a = c.ItemN(1);
    const double b = c.ItemN(0);
    if (b == 0) throw ConversionError(QStringLiteral("Division by zero"));
    return plainNumber(a - b * std::floor(a / b));
}

TCalcItem clamped(TFormulaCalc& c) {
    const double x = c.ItemN(2);
    const double low = c.ItemN(1);
    const double high = c.ItemN(0);
    if (low > high) throw ConversionError(QStringLiteral("clamp needs its lower limit first"));
    return plainNumber(std::min(std::max(x, low), high));
}

TCalcItem logarithmOfBase(TFormulaCalc& c, double (*log)(double)) {
    const double x = c.ItemN(0);
    if (x <= 0) throw ConversionError(QStringLiteral("Invalid floating point operation"));
    return plainNumber(log(x));
}

// percent(x) shows x as a percentage, percent(part, whole) the share of
// part in whole: percent(15, 60) is 25 %. A share is never an amount of
// money, whatever the amounts were in.
TCalcItem percentOf(TFormulaCalc& c) {
    const std::vector<double> values = listedArguments(c);
    if (values.empty() || values.size() > 2)
        throw ConversionError(QStringLiteral("percent takes 1 or 2 arguments"));
    double share = values[0];
    if (values.size() == 2) {
        if (values[1] == 0) throw ConversionError(QStringLiteral("Division by zero"));
        share /= values[1];
    }
    if (auto* formula = dynamic_cast<TVCalcFormula*>(c.Parent())) formula->FMainCurr.clear();
    return TCalcItem::number(share, kPercentUnit);
}

TCalcItem convertedIntoCompound(TFormulaCalc& c) {
    auto* formula = dynamic_cast<TVCalcFormula*>(c.Parent());
    if (!formula) throw ConversionError(QStringLiteral("Units mismatch"));
    return plainNumber(formula->compoundConversion(c, c.ItemS(0)));
}

} // namespace

const QSet<QString>& commonFunctionNames() {
    static const QSet<QString> names{
        QStringLiteral("CEIL"),  QStringLiteral("CEILING"), QStringLiteral("FLOOR"),
        QStringLiteral("LOG10"), QStringLiteral("LOG2"),    QStringLiteral("CBRT"),
        QStringLiteral("POW"),   QStringLiteral("POWER"),   QStringLiteral("MOD"),
        QStringLiteral("GCD"),   QStringLiteral("LCM"),     QStringLiteral("HYPOT"),
        QStringLiteral("CLAMP"), QStringLiteral("PERCENT")};
    return names;
}

void TVCalcFormula::registerCommonFunctions() {
    struct Entry {
        const char* name;
        int params;
        pformulafunction fun;
    };
    const Entry entries[] = {
        {"ceil", 1, [](TFormulaCalc& c) { return plainNumber(std::ceil(c.ItemN(0))); }},
        {"ceiling", 1, [](TFormulaCalc& c) { return plainNumber(std::ceil(c.ItemN(0))); }},
        {"floor", 1, [](TFormulaCalc& c) { return plainNumber(std::floor(c.ItemN(0))); }},
        {"log10", 1, [](TFormulaCalc& c) { return logarithmOfBase(c, std::log10); }},
        {"log2", 1, [](TFormulaCalc& c) { return logarithmOfBase(c, std::log2); }},
        {"cbrt", 1, [](TFormulaCalc& c) { return plainNumber(std::cbrt(c.ItemN(0))); }},
        {"pow", 2,
         [](TFormulaCalc& c) {
             const double a = c.ItemN(1), b = c.ItemN(0);
             return plainNumber(checkFloat(std::pow(a, b), a, b));
         }},
        {"power", 2,
         [](TFormulaCalc& c) {
             const double a = c.ItemN(1), b = c.ItemN(0);
             return plainNumber(checkFloat(std::pow(a, b), a, b));
         }},
        {"mod", 2, modulo},
        {"gcd", -1, greatestCommonDivisor},
        {"lcm", -1, leastCommonMultiple},
        {"hypot", -1, hypotenuse},
        {"clamp", 3, clamped},
        {"percent", -1, percentOf},
        {"unitConvTo", 1, convertedIntoCompound},
    };
    for (const Entry& e : entries) {
        // mod is also the operator word: only mod(...) calls the function.
        AddUserFunction(QString::fromLatin1(e.name), e.params, e.fun, nullptr, false, true, true);
        calculatorFunctionNames().insert(QString::fromLatin1(e.name).toUpper());
    }
}
