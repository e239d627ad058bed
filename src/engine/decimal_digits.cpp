/*
 * Formats numbers from a decimal digit string rather than the binary value. toDecimalDigits
 * captures 15 significant digits, roundDecimalDigits rounds that string, and fixedOf and
 * scientificOf lay out the rounded digits as printf-style text. generalText rounds first, then
 * picks the notation from the rounded exponent and trims trailing zeros. No sign is ever written.
 */
#include "engine/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

void stripTrailingZeros(QString& digits) {
    qsizetype n = digits.size();
    while (n > 0 && digits[n - 1] == QChar('0'))
        --n;
    digits.truncate(n);
}

QString zeros(qsizetype n) {
    return QString(std::max<qsizetype>(n, 0), QChar('0'));
}

QString fixedOf(DecimalDigits d, int decimals) {
    // Rounding at point + decimals keeps the digits up to that decimal place: 1.005 has digits
    // 1005 and point 1, so two decimals keep three digits, which round up to 101 and are written
    // 1.01.
    roundDecimalDigits(d, qsizetype(d.point) + decimals);
    QString whole = QStringLiteral("0");
    QString fraction;
    if (!d.digits.isEmpty()) {
        // Pads with zeros when the digits end before the point: digits 12 with point 4 make 1200.
        if (d.point > 0) whole = d.digits.left(d.point).leftJustified(d.point, QChar('0'));
        // A negative point means zeros right after the decimal point: digits 123 with point -2
        // give the fraction 00123.
        fraction = d.point < 0 ? zeros(-d.point) + d.digits : d.digits.mid(d.point);
    }
    fraction = fraction.leftJustified(decimals, QChar('0'));
    return decimals > 0 ? whole + QChar('.') + fraction : whole;
}

QString scientificOf(DecimalDigits d, int decimals, QChar e) {
    roundDecimalDigits(d, qsizetype(decimals) + 1);
    // After rounding, point already includes any carry, so 9.96 with one decimal becomes digits 1
    // with point 2 and is written 1.0e+01.
    const int exponent = d.digits.isEmpty() ? 0 : d.point - 1;
    const QString mantissa = d.digits.leftJustified(decimals + 1, QChar('0'));
    QString text = mantissa.left(1);
    if (decimals > 0) text += QChar('.') + mantissa.mid(1);
    return text + e + QChar(exponent < 0 ? '-' : '+') +
           QString::number(std::abs(exponent)).rightJustified(2, QChar('0'));
}

// Removes the zeros at the end of a fraction, and the point when nothing is
// left after it; an exponent stays.
QString trimFraction(const QString& text) {
    qsizetype end = text.indexOf(QChar('e'), 0, Qt::CaseInsensitive);
    if (end < 0) end = text.size();
    if (!text.left(end).contains(QChar('.'))) return text;
    qsizetype cut = end;
    while (text[cut - 1] == QChar('0'))
        --cut;
    if (text[cut - 1] == QChar('.')) --cut;
    return text.left(cut) + text.mid(end);
}

} // namespace

DecimalDigits toDecimalDigits(double value) {
    DecimalDigits d;
    value = std::fabs(value);
    if (value == 0) return d;
    char buf[48];
    // Fourteen digits after the point give 15 significant digits: 1234.5 becomes
    // 1.23450000000000e+03, which yields digits 12345 and point 4.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const char* e = buf;
    while (e < r.ptr && *e != 'e')
        ++e;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') d.digits += QLatin1Char(*p);
    int exponent = 0; // to_chars writes no terminating zero: read the exponent within its text
    // from_chars does not accept a leading plus, so that sign is skipped; a minus is read with the
    // number.
    if (e < r.ptr) std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
    d.point = exponent + 1;
    stripTrailingZeros(d.digits);
    return d;
}

void roundDecimalDigits(DecimalDigits& d, qsizetype n) {
    if (n >= d.digits.size()) return;
    if (n < 0) {
        d.digits.clear();
        return;
    }
    // With n == 0 the first digit decides the rounding: 0.6 becomes digits 1 with point 1.
    const bool up = d.digits[n].unicode() >= '5';
    d.digits.truncate(n);
    if (up) {
        qsizetype i = n - 1;
        while (i >= 0 && d.digits[i] == QChar('9'))
            d.digits[i--] = QChar('0');
        // A carry through all nines adds a leading 1 and moves the point: 0.995 rounded to two
        // digits becomes digits 1 with point 1, that is 1.
        if (i < 0) {
            d.digits.prepend(QChar('1'));
            ++d.point;
        } else {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
        }
    }
    stripTrailingZeros(d.digits);
}

QString fixedText(double value, int decimals) {
    return fixedOf(toDecimalDigits(value), decimals);
}

QString scientificText(double value, int decimals, QChar e) {
    return scientificOf(toDecimalDigits(value), decimals, e);
}

QString generalText(double value, int precision, QChar e) {
    precision = std::max(precision, 1);
    DecimalDigits d = toDecimalDigits(value);
    roundDecimalDigits(d, precision);
    if (d.digits.isEmpty()) return QStringLiteral("0");
    const int exponent = d.point - 1;
    // The exponent is taken after rounding, so 99.9 with precision 2 rounds to 100 and is written
    // 1e+02.
    if (exponent < -4 || exponent >= precision)
        return trimFraction(scientificOf(d, precision - 1, e));
    return trimFraction(fixedOf(d, precision - 1 - exponent));
}
