/*
 * Converts doubles to and from engine text with "." as the decimal point. formatNumber has
 * std::to_chars produce 15 significant digits and rewrites only the exponent. textToNumber checks
 * the syntax itself, copies the accepted characters into an ASCII buffer and hands that to
 * asciiToDouble, which wraps std::from_chars.
 */
#include "engine/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

QString formatNumber(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Both 0 and -0 compare equal to 0 here and give "0".
    if (value == 0) return QStringLiteral("0");
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString out;
    out.reserve(int(res.ptr - buf));
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        out += QLatin1Char(*p);
    // to_chars writes "1.5e+20" and "1e-05", which become "1.5E20" and "1E-5"; the last exponent
    // digit is always kept.
    if (p < res.ptr) { // exponent: "E", a sign only when negative, no leading zeros
        ++p;
        out += QLatin1Char('E');
        if (*p == '-') out += QLatin1Char('-');
        if (*p == '-' || *p == '+') ++p;
        while (p + 1 < res.ptr && *p == '0')
            ++p;
        for (; p < res.ptr; ++p)
            out += QLatin1Char(*p);
    }
    return out;
}

bool asciiToDouble(const char* first, const char* last, double& value) {
    // from_chars does not accept a leading "+", so it is skipped here.
    if (first < last && *first == '+') ++first;
    double v = 0;
    auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ptr != last) return false;
    // from_chars leaves v unchanged when out of range, so the result is set here. Underflow is
    // recognised by a "-" right after the exponent letter.
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is no number.
        std::string text(first, last);
        auto e = text.find_first_of("eE");
        if (e == std::string::npos || e + 1 >= text.size() || text[e + 1] != '-') return false;
        v = (first < last && *first == '-') ? -0.0 : 0.0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
}

bool textToNumber(QStringView text, double& value) {
    qsizetype i = 0, n = text.size();
    // Only spaces and tabs are trimmed.
    auto blank = [&](qsizetype k) { return text[k] == u' ' || text[k] == u'\t'; };
    while (i < n && blank(i))
        ++i;
    while (n > i && blank(n - 1))
        --n;
    std::string ascii;
    ascii.reserve(size_t(n - i));
    auto digits = [&]() {
        qsizetype start = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ascii += char(text[i++].unicode());
        return i - start;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii += char(text[i++].unicode());
    // At least one digit must precede the point, so ".5" is rejected while "5." reads as 5; an
    // exponent needs a digit too.
    if (digits() == 0) return false;
    if (i < n && text[i] == u'.') {
        ascii += '.';
        ++i;
        digits();
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii += char(text[i++].unicode());
        if (digits() == 0) return false;
    }
    if (i != n) return false;
    return asciiToDouble(ascii.data(), ascii.data() + ascii.size(), value);
}
