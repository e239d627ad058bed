// Integer parts and rounding to a number of decimals.
#include "engine/builtins.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"

#include <cmath>

namespace {

// Beyond this every double is a whole number, so no digit can be cut.
constexpr double kWhole = 4503599627370496.0; // 2^52

// A value scaled by a power of ten carries the representation error of both
// factors: 0.29 * 100 is 28.999999999999996. A product that misses a whole
// number by a few units in its last place stands for that whole number, so
// cutting it does not lose a digit the user wrote.
double snapToWhole(double scaled) {
    const double whole = std::nearbyint(scaled);
    if (std::fabs(scaled - whole) <= std::fabs(whole) * 0x1p-50) return whole;
    return scaled;
}

} // namespace

// Truncation toward zero; within the 64-bit range this is the integer part
// the integer operators use, and beyond it the value is already whole.
TCalcItem fnInt(TFormulaCalc& c) {
    const double x = c.TopN();
    if (std::isnan(x)) return TCalcItem::number(double(truncToInt64(x)));
    return TCalcItem::number(std::trunc(x));
}

// What is left after the integer part; keeps the sign of x.
TCalcItem fnFrac(TFormulaCalc& c) {
    const double x = c.TopN();
    return TCalcItem::number(checkFloat(x - std::trunc(x), x));
}

// trunc(x * f) / f with f = 10^digits. The factor is a double: in single
// precision 10^-2 is 0.0099999998, and 1234 cut to hundreds would come back
// as 1200.0000268.
TCalcItem fnTrunc(TFormulaCalc& c) {
    const double x = c.ItemN(1);
    const double digits = c.ItemN(0);
    const double f = std::pow(10.0, digits);
    if (std::isnan(x) || std::isnan(f)) return TCalcItem::number(checkFloat(x + f, x, digits));
    if (f == 0) // so many places left of the point that nothing remains
        return TCalcItem::number(0);
    const double scaled = x * f;
    if (!(std::fabs(scaled) < kWhole)) return TCalcItem::number(x);
    return TCalcItem::number(std::trunc(snapToWhole(scaled)) / f);
}

// Halves away from zero: int(x / f +- 0.5) * f with f = 10^-digits.
TCalcItem fnRound(TFormulaCalc& c) {
    const double x = c.ItemN(1);
    const double digits = c.ItemN(0);
    const double f = std::pow(10.0, -digits);
    if (std::isnan(x) || std::isnan(f)) return TCalcItem::number(checkFloat(x + f, x, digits));
    if (std::isinf(f)) return TCalcItem::number(0);
    const double scaled = f == 0 ? HUGE_VAL : x / f;
    if (!(std::fabs(scaled) < kWhole)) return TCalcItem::number(x);
    const double half = x >= 0 ? 0.5 : -0.5;
    return TCalcItem::number(std::trunc(snapToWhole(scaled + half)) * f);
}
