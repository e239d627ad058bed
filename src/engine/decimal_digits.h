#pragma once

#include <QChar>
#include <QString>

// The decimal digits of a number as the engine writes it: at most 15
// significant digits, so that formatting rounds the digits the user sees
// (1.005 to two decimals is 1.01) rather than the binary value behind them.
// value = 0.digits x 10^point; no trailing zeros; no digits at all for 0.
struct DecimalDigits {
    QString digits;
    int point = 0;
};

// |value|, which must be finite.
DecimalDigits toDecimalDigits(double value);
// Keeps the first n digits, rounding half away from zero.
void roundDecimalDigits(DecimalDigits& d, qsizetype n);

// |value| in the notations of printf, rounded half away from zero:
// fixed "1234.50", scientific "1.2345e+03" (at least two exponent digits),
// general: precision significant digits, scientific for exponents below -4
// or from the precision on, trailing zeros removed.
QString fixedText(double value, int decimals);
QString scientificText(double value, int decimals, QChar e);
QString generalText(double value, int precision, QChar e);
