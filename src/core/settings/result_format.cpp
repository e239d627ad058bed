#include "core/settings/result_format.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// A number as decimal digits: value = 0.d1 d2 d3 ... x 10^exponent. Starting
// from 15 significant digits keeps 0.1 + 0.2 at 0.3 and 1.005 at 1.005, as a
// person reading the number expects.
struct DecimalDigits {
    char digits[16] = {}; // no leading or trailing zeros; none for zero
    int size = 0;
    int exponent = 0;

    char at(int index) const { return index >= 0 && index < size ? digits[index] : '0'; }
    void trimZeros() {
        while (size > 0 && digits[size - 1] == '0')
            --size;
        if (size == 0) exponent = 0;
    }
};

// Rounds digits up in place from the last one; true when a carry passed the
// first.
bool carry(char* digits, int count) {
    int i = count - 1;
    while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
    if (i < 0) return true;
    ++digits[i];
    return false;
}

// The fifteen significant digits the way Qt's 'e' format with 14 decimals
// writes them: correctly rounded, a half exactly between two of them away
// from zero. Thirty digits show whether the rest is exactly a half.
DecimalDigits toDecimal(double absValue) {
    DecimalDigits d;
    if (absValue == 0) return d;
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, absValue, std::chars_format::scientific, 30);
    const char* e = static_cast<const char*>(std::memchr(text, 'e', size_t(written.ptr - text)));
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), written.ptr, exponent);
    d.digits[0] = text[0];
    std::memcpy(d.digits + 1, text + 2, 14);
    d.size = 15;
    d.exponent = exponent + 1;
    // The digits after the fifteenth: text[16] on to the 'e'.
    if (text[16] >= '5' && carry(d.digits, 15)) {
        std::memmove(d.digits + 1, d.digits, 14);
        d.digits[0] = '1';
        d.exponent += 1;
    }
    d.trimZeros();
    return d;
}

// Keeps `keep` digits, rounding the rest half away from zero (the digits are
// of the absolute value). A carry past the first digit raises the exponent.
void roundDigits(DecimalDigits& d, int keep) {
    if (d.size == 0 || keep >= d.size) return;
    if (keep < 0) {
        d.size = 0;
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.size = keep;
    if (up && carry(d.digits, keep)) {
        std::memmove(d.digits + 1, d.digits, size_t(keep));
        d.digits[0] = '1';
        d.size = keep + 1;
        d.exponent += 1;
    }
    d.trimZeros();
}

// Fixed notation: all integer digits, at least `minDecimals` and at most
// `maxDecimals` decimals.
QString formatFixed(double x, int minDecimals, int maxDecimals) {
    const auto& rs = AppOptions.RegionalSettings;
    DecimalDigits d = toDecimal(std::fabs(x));
    roundDigits(d, d.exponent + maxDecimals);
    const int integers = std::max(d.exponent, 1);
    int decimals = maxDecimals;
    while (decimals > minDecimals && d.at(d.exponent + decimals - 1) == '0')
        --decimals;
    QString out;
    out.reserve(integers + integers / 3 + decimals + 2);
    if (x < 0 && d.size > 0) out += u'-';
    const QChar separator = rs.ThousandSeparator;
    for (int i = 0; i < integers; ++i) {
        if (i > 0 && !separator.isNull() && (integers - i) % 3 == 0) out += separator;
        out += QLatin1Char(d.exponent > 0 ? d.at(i) : '0');
    }
    if (decimals > 0) {
        out += rs.DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            out += QLatin1Char(d.at(d.exponent + i));
    }
    return out;
}

// Scientific notation with one integer digit and at most `maxDecimals`
// decimals: 1.2345678E+4.
QString formatScientific(double x, int maxDecimals) {
    const auto& rs = AppOptions.RegionalSettings;
    DecimalDigits d = toDecimal(std::fabs(x));
    roundDigits(d, 1 + maxDecimals);
    const int exponent = d.size == 0 ? 0 : d.exponent - 1;
    QString out;
    if (x < 0 && d.size > 0) out += u'-';
    out += QLatin1Char(d.at(0));
    if (d.size > 1) out += rs.DecimalSeparator + QString::fromLatin1(d.digits + 1, d.size - 1);
    out += QStringLiteral("E") + (exponent < 0 ? "-" : "+") + QString::number(std::abs(exponent));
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
