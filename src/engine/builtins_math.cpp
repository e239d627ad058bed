// Elementary functions of one number. A result outside the function's domain
// or beyond the double range is an arithmetic error, never a NaN or an
// infinity handed on to the next operation.
#include "engine/builtins.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"

#include <cmath>

namespace {

TCalcItem apply(TFormulaCalc& c, double (*f)(double)) {
    const double x = c.TopN();
    return TCalcItem::number(checkFloat(f(x), x));
}

// Logarithms of 0 and the inverse hyperbolic tangent of +-1 head for an
// infinity: a pole, reported like a division by zero.
TCalcItem applyWithPole(TFormulaCalc& c, double (*f)(double), double pole) {
    const double x = c.TopN();
    if (x == pole || x == -pole) throw ArithmeticError(ArithmeticFault::DivisionByZero);
    return TCalcItem::number(checkFloat(f(x), x));
}

} // namespace

TCalcItem fnSin(TFormulaCalc& c) {
    return apply(c, std::sin);
}
TCalcItem fnCos(TFormulaCalc& c) {
    return apply(c, std::cos);
}
TCalcItem fnTan(TFormulaCalc& c) {
    return apply(c, std::tan);
}
TCalcItem fnLog(TFormulaCalc& c) {
    return applyWithPole(c, std::log, 0);
}
// The base-10 logarithm itself rather than ln x * log10(e), so that powers of
// ten give whole numbers: LG(1000) is exactly 3.
TCalcItem fnLg(TFormulaCalc& c) {
    return applyWithPole(c, std::log10, 0);
}
TCalcItem fnExp(TFormulaCalc& c) {
    return apply(c, std::exp);
}
TCalcItem fnSqrt(TFormulaCalc& c) {
    return apply(c, std::sqrt);
}
TCalcItem fnAbs(TFormulaCalc& c) {
    return apply(c, std::fabs);
}
TCalcItem fnAtan(TFormulaCalc& c) {
    return apply(c, std::atan);
}
TCalcItem fnAsin(TFormulaCalc& c) {
    return apply(c, std::asin);
}
TCalcItem fnAcos(TFormulaCalc& c) {
    return apply(c, std::acos);
}
TCalcItem fnAsinh(TFormulaCalc& c) {
    return apply(c, std::asinh);
}
TCalcItem fnAcosh(TFormulaCalc& c) {
    return apply(c, std::acosh);
}
TCalcItem fnAtanh(TFormulaCalc& c) {
    return applyWithPole(c, std::atanh, 1);
}
TCalcItem fnCosh(TFormulaCalc& c) {
    return apply(c, std::cosh);
}
TCalcItem fnSinh(TFormulaCalc& c) {
    return apply(c, std::sinh);
}
TCalcItem fnTanh(TFormulaCalc& c) {
    return apply(c, std::tanh);
}

// -0 counts as 0; otherwise the sign bit decides, also for a NaN.
TCalcItem fnSign(TFormulaCalc& c) {
    const double x = c.TopN();
    if (x == 0) return TCalcItem::number(0);
    return TCalcItem::number(std::signbit(x) ? -1 : 1);
}
