#include "core/settings/result_format.h"

#include <QDate>
#include <cmath>

namespace {

// A number as decimal digits: value = 0.d1 d2 d3 ... x 10^exponent. Starting
// from 15 significant digits keeps 0.1 + 0.2 at 0.3 and 1.005 at 1.005, as a
// person reading the number expects.
struct DecimalDigits {
    QString digits; // no leading zeros; empty for zero
    int exponent = 0;
};

DecimalDigits toDecimal(double absValue) {
    DecimalDigits d;
    if (absValue == 0) return d;
    const QString text = QString::number(absValue, 'e', 14); // d.ddddddddddddddde+XX
    const int ePos = text.indexOf('e');
    d.digits = text.left(1) + text.mid(2, ePos - 2);
    d.exponent = text.mid(ePos + 1).toInt() + 1;
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

// Keeps `keep` digits, rounding the rest half away from zero (the digits are
// of the absolute value). A carry past the first digit raises the exponent.
void roundDigits(DecimalDigits& d, int keep) {
    if (d.digits.isEmpty() || keep >= d.digits.size()) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits.at(keep) >= QChar('5');
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits.at(i) == QChar('9')) {
            d.digits[i] = QChar('0');
            --i;
        }
        if (i < 0) {
            d.digits.prepend('1');
            d.exponent += 1;
        } else {
            d.digits[i] = QChar(d.digits.at(i).unicode() + 1);
        }
    }
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty()) d.exponent = 0;
}

QString groupThousands(const QString& integerDigits, QChar separator) {
    if (separator.isNull()) return integerDigits;
    QString out;
    const int n = int(integerDigits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += integerDigits.at(i);
    }
    return out;
}

QChar digitAt(const DecimalDigits& d, int index) {
    return index >= 0 && index < d.digits.size() ? d.digits.at(index) : QChar('0');
}

// Fixed notation: all integer digits, at least `minDecimals` and at most
// `maxDecimals` decimals.
QString formatFixed(double x, int minDecimals, int maxDecimals) {
    const auto& rs = AppOptions.RegionalSettings;
    DecimalDigits d = toDecimal(std::fabs(x));
    roundDigits(d, d.exponent + maxDecimals);
    QString integerPart;
    for (int i = 0; i < d.exponent; ++i)
        integerPart += digitAt(d, i);
    if (integerPart.isEmpty()) integerPart = QStringLiteral("0");
    QString fraction;
    for (int i = 0; i < maxDecimals; ++i)
        fraction += digitAt(d, d.exponent + i);
    while (fraction.size() > minDecimals && fraction.endsWith('0'))
        fraction.chop(1);
    QString out = groupThousands(integerPart, rs.ThousandSeparator);
    if (!fraction.isEmpty()) out += rs.DecimalSeparator + fraction;
    if (x < 0 && !d.digits.isEmpty()) out.prepend('-');
    return out;
}

// Scientific notation with one integer digit and at most `maxDecimals`
// decimals: 1.2345678E+4.
QString formatScientific(double x, int maxDecimals) {
    const auto& rs = AppOptions.RegionalSettings;
    DecimalDigits d = toDecimal(std::fabs(x));
    roundDigits(d, 1 + maxDecimals);
    const int exponent = d.digits.isEmpty() ? 0 : d.exponent - 1;
    QString out = digitAt(d, 0);
    if (d.digits.size() > 1) out += rs.DecimalSeparator + d.digits.mid(1);
    out += QStringLiteral("E") + (exponent < 0 ? "-" : "+") + QString::number(std::abs(exponent));
    if (x < 0 && !d.digits.isEmpty()) out.prepend('-');
    return out;
}

// Rounds to a multiple of `unit` with halves to even, then counts the units.
double scaleHalfEven(double x, double unit) {
    const double q = x / unit;
    const double f = std::floor(q);
    const double diff = q - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

} // namespace

QString FormatResult(double x, TRoundingKind kind) {
    if (std::isnan(x)) return QStringLiteral("NAN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Numbers beyond what fixed notation can show digit by digit.
    if (std::fabs(x) >= 1e18 && kind != rkThousands && kind != rkMillions && kind != rkBillions)
        return formatScientific(x, 12);
    switch (kind) {
    case rkDecimal1:
    case rkDecimal2:
    case rkDecimal3:
    case rkDecimal4:
    case rkDecimal5:
    case rkDecimal6:
        return formatFixed(x, int(kind), int(kind));
    case rkIntegers:
        return formatFixed(x, 0, 0);
    case rkThousands:
        return formatFixed(scaleHalfEven(x, 1e3), 0, 0);
    case rkMillions:
        return formatFixed(scaleHalfEven(x, 1e6), 0, 0);
    case rkBillions:
        return formatFixed(scaleHalfEven(x, 1e9), 0, 0);
    case rkNoRounding:
        break;
    }
    const bool whole = std::trunc(x) == x;
    if (AppOptions.ENotation) return formatScientific(x, whole ? 0 : 12);
    return formatFixed(x, 0, whole ? 0 : 12);
}

QString FormatResultTrim(double x, TRoundingKind kind) {
    if (std::isfinite(x) && std::trunc(x) == x) return FormatResult(x, rkNoRounding);
    return FormatResult(x, kind);
}

QDate ResultDate(double d) {
    if (d == 0 || !std::isfinite(d) || std::fabs(d) > 3e6) return {};
    return QDate(1899, 12, 30).addDays(qint64(std::floor(d)));
}

QString FormatDate(double d) {
    const QDate date = ResultDate(d);
    return date.isValid() ? date.toString(AppOptions.RegionalSettings.ShortDateFormat) : QString();
}
