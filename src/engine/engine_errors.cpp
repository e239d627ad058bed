/*
 * Gives arithmetic errors their messages and checks floating-point results, so that an inf or NaN
 * produced by an operation raises ArithmeticError while one already present in an operand passes
 * through.
 */
#include "engine/engine_errors.h"

#include <cmath>

namespace {

QString faultText(ArithmeticFault f) {
    switch (f) {
    case ArithmeticFault::DivisionByZero:
        return QStringLiteral("Division by zero");
    case ArithmeticFault::InvalidOperation:
        return QStringLiteral("Invalid floating-point operation");
    case ArithmeticFault::Overflow:
        return QStringLiteral("Floating-point overflow");
    case ArithmeticFault::IntegerOverflow:
        return QStringLiteral("Integer overflow");
    }
    return {};
}

} // namespace

ArithmeticError::ArithmeticError(ArithmeticFault f) : VexalError(faultText(f)), kind(f) {
}

double checkFloat(double result, double a) {
    if (std::isfinite(result)) return result;
    if (std::isnan(result)) {
        // A NaN operand accounts for a NaN result, so only a NaN made from non-NaN operands
        // raises, as inf - inf does.
        if (!std::isnan(a)) throw ArithmeticError(ArithmeticFault::InvalidOperation);
        return result;
    }
    // An infinite result passes when an operand was already infinite; from finite operands, as in
    // 1e308 * 10, it is an overflow.
    if (std::isfinite(a)) throw ArithmeticError(ArithmeticFault::Overflow);
    return result;
}

double checkFloat(double result, double a, double b) {
    if (std::isfinite(result)) return result;
    if (std::isnan(result)) {
        if (!std::isnan(a) && !std::isnan(b))
            throw ArithmeticError(ArithmeticFault::InvalidOperation);
        return result;
    }
    if (std::isfinite(a) && std::isfinite(b)) throw ArithmeticError(ArithmeticFault::Overflow);
    return result;
}

double checkedDivide(double a, double b) {
    // A NaN dividend passes on to a NaN result. 0 / 0 raises an invalid operation, and any other
    // dividend over zero, infinities included, raises a division by zero.
    if (b == 0 && !std::isnan(a)) {
        if (a == 0) throw ArithmeticError(ArithmeticFault::InvalidOperation);
        throw ArithmeticError(ArithmeticFault::DivisionByZero);
    }
    return checkFloat(a / b, a, b);
}
