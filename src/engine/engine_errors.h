#pragma once

#include <QString>
#include <exception>

// The general error of the engine and the core: every failure of an
// evaluation is one of these, so a host catches this one class.
class VexalError : public std::exception {
public:
    explicit VexalError(QString message) : msg(std::move(message)), utf8(msg.toUtf8()) {}
    const QString& message() const { return msg; }
    const char* what() const noexcept override { return utf8.constData(); }

private:
    QString msg;
    QByteArray utf8;
};

// Compilation errors and the engine's own run-time errors.
class FormulaException : public VexalError {
public:
    using VexalError::VexalError;
};

// A text that should be a number is not one, or units do not match.
class ConversionError : public VexalError {
public:
    using VexalError::VexalError;
};

enum class ArithmeticFault { DivisionByZero, InvalidOperation, Overflow, IntegerOverflow };

// A floating-point or integer fault; raised instead of producing inf or NaN.
class ArithmeticError : public VexalError {
public:
    explicit ArithmeticError(ArithmeticFault f);
    ArithmeticFault fault() const { return kind; }

private:
    ArithmeticFault kind;
};

// An invalid wildcard mask (LIKE).
class EMaskException : public VexalError {
public:
    using VexalError::VexalError;
};

// Checks the result of a floating-point operation on finite or NaN operands:
// a NaN made from non-NaN operands is an invalid operation, an infinity made
// from finite operands an overflow. NaN and infinities handed in pass through.
double checkFloat(double result, double a);
double checkFloat(double result, double a, double b);
// a / b with division by zero raised.
double checkedDivide(double a, double b);
