#include "cli/json_text.h"

#include <charconv>
#include <cmath>

namespace {

// A character a JSON string can hold as it is, or the high half of a pair
// that the next character completes.
bool needsEscape(QStringView text, qsizetype i) {
    const char16_t ch = text[i].unicode();
    if (ch >= 0x20 && ch != u'"' && ch != u'\\' && !QChar::isSurrogate(ch)) return false;
    return !(QChar::isHighSurrogate(ch) && i + 1 < text.size() &&
             QChar::isLowSurrogate(text[i + 1].unicode()));
}

void appendEscaped(QString& out, char16_t ch) {
    switch (ch) {
    case u'"':
        out += QLatin1String("\\\"");
        break;
    case u'\\':
        out += QLatin1String("\\\\");
        break;
    case u'\n':
        out += QLatin1String("\\n");
        break;
    case u'\r':
        out += QLatin1String("\\r");
        break;
    case u'\t':
        out += QLatin1String("\\t");
        break;
    default: {
        static const char digits[] = "0123456789abcdef";
        const char escape[] = {'\\',
                               'u',
                               digits[(ch >> 12) & 0xF],
                               digits[(ch >> 8) & 0xF],
                               digits[(ch >> 4) & 0xF],
                               digits[ch & 0xF]};
        out += QLatin1String(escape, sizeof escape);
    }
    }
}

} // namespace

void appendJsonString(QString& out, QStringView text) {
    out += u'"';
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!needsEscape(text, i)) {
            // A pair of surrogates goes whole with the run.
            if (QChar::isHighSurrogate(text[i].unicode())) ++i;
            continue;
        }
        out += text.mid(runStart, i - runStart);
        appendEscaped(out, text[i].unicode());
        runStart = i + 1;
    }
    out += text.mid(runStart);
    out += u'"';
}

void appendJsonNumber(QString& out, double value) {
    if (!std::isfinite(value)) {
        out += QLatin1String("null");
        return;
    }
    if (value == 0) { // negative zero too
        out += u'0';
        return;
    }
    // The shortest of the usual forms that reads back as the same number:
    // fifteen digits, else seventeen, rounded as Qt rounds a half (away
    // from zero) where the standard form would round it to even.
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    double readBack = 0;
    std::from_chars(digits, written.ptr, readBack);
    if (readBack == value)
        out += QLatin1String(digits, written.ptr - digits);
    else
        out += QString::number(value, 'g', 17);
}

QString jsonString(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

QString jsonBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString jsonNumber(double value) {
    QString out;
    appendJsonNumber(out, value);
    return out;
}
