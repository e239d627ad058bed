/*
 * Reads numbers whose decimal separator and grouping are not known in advance.
 * readFloatWithSeparator is the strict reader for one given separator. ReadFloatFlexible first
 * tries it with the regional separator; it then decides from the last ".", "," or regional
 * character whether the text is grouped or uses that character as its decimal point, strips the
 * grouping and reads again. TryReadFloat and ReadFloatDef only wrap ReadFloatFlexible.
 */
#include "engine/number_utils.h"

#include "engine/regional_format.h"
#include "engine/text_utils.h"

#include <QList>
#include <cmath>

namespace {

// Scans digits from pos; returns how many.
int skipDigits(const QString& text, int& pos) {
    const int start = pos;
    while (pos < text.size() && isAsciiDigit(text[pos]))
        ++pos;
    return pos - start;
}

bool keptInNumber(QChar c) {
    return isAsciiDigit(c) || c == QChar('+') || c == QChar('-') || c == QChar('E') ||
           c == QChar('e');
}

// Drops every character other than signs, digits and exponent letters from
// the first `count` characters.
QString stripGrouping(const QString& text, int count) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Characters at or after count are all kept, so the part from the decimal separator on
        // passes through untouched: "1.234,56" with count 5 gives "1234,56".
        if (i >= count || keptInNumber(text[i])) out += text[i];
    }
    return out;
}

bool isGroupMark(QChar c, QChar sep) {
    return c == QChar(' ') || c == QChar(',') || c == QChar('.') || c == sep;
}

// Grouping separators must stand every four characters, ending three digits
// before the end: "1,234,567".
bool groupsOfThree(const QString& text, int last, QChar sep) {
    // Exactly three characters must follow the last mark, and any space, ",", "." or sep before it
    // must stand four apart; "1,234,567" passes with marks at 1 and 5.
    if (last + 3 != text.size() - 1) return false;
    int previous = -1;
    for (int i = 0; i <= last; ++i) {
        if (!isGroupMark(text[i], sep)) continue;
        if (previous >= 0 && i - previous != 4) return false;
        previous = i;
    }
    return true;
}

int lastSeparator(const QString& text, QChar regional) {
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == QChar('.') || c == QChar(',') || c == regional) return i;
    }
    return -1;
}

bool containsDigit(const QString& text) {
    for (QChar c : text) {
        if (isAsciiDigit(c)) return true;
    }
    return false;
}

} // namespace

bool readFloatWithSeparator(const QString& text, QChar decSep, double& value) {
    const QString t = text.trimmed();
    int pos = 0;
    QString plain;
    if (pos < t.size() && (t[pos] == QChar('+') || t[pos] == QChar('-'))) plain += t[pos++];
    int start = pos;
    int digits = skipDigits(t, pos);
    plain += t.mid(start, pos - start);
    if (pos < t.size() && t[pos] == decSep) {
        plain += QChar('.');
        start = ++pos;
        const int fraction = skipDigits(t, pos);
        plain += t.mid(start, fraction);
        digits += fraction;
    }
    // The digits may all come from one side of the separator, so ".5" and "5." both read.
    if (digits == 0) return false;
    if (pos < t.size() && (t[pos] == QChar('E') || t[pos] == QChar('e'))) {
        start = pos++;
        if (pos < t.size() && (t[pos] == QChar('+') || t[pos] == QChar('-'))) ++pos;
        if (skipDigits(t, pos) == 0) return false;
        plain += QChar('E') + t.mid(start + 1, pos - start - 1);
    }
    if (pos != t.size()) return false;
    bool ok = false;
    const double result = plain.toDouble(&ok);
    // Values too large for a double fail instead of becoming infinity.
    if (!ok || !std::isfinite(result)) return false;
    value = result;
    return true;
}

bool IsNumberText(const QString& text) {
    const RegionalFormat& format = regionalFormat();
    for (QChar c : text) {
        if (c == QChar(' ') || isAsciiDigit(c) || c == QChar('+') || c == QChar(',') ||
            c == QChar('-') || c == QChar('.') || c == QChar('E') || c == QChar('e'))
            continue;
        if (c == format.decimalSeparator ||
            (!format.thousandSeparator.isNull() && c == format.thousandSeparator))
            continue;
        return false;
    }
    return true;
}

bool ReadFloatFlexible(const QString& text, double& value, QChar& decSep) {
    const QChar regional = regionalFormat().decimalSeparator;
    // The plain regional form comes first, so with "," as the regional separator "1,234" reads as
    // 1.234 here.
    if (readFloatWithSeparator(text, regional, value)) {
        decSep = regional;
        return true;
    }
    const QString t = text.trimmed();
    // Without a digit there is no number, whatever separators surround it.
    if (!IsNumberText(t) || !containsDigit(t)) return false;
    const int last = lastSeparator(t, regional);
    // A last separator that also occurs earlier marks grouping. For example, "1,234,567" is
    // checked for groups of three, stripped to "1234567" and read with the regional separator and
    // a fraction "0" appended.
    if (last >= 0 && t.left(last).contains(t[last])) {
        if (!groupsOfThree(t, last, t[last])) return false;
        const QString plain = stripGrouping(t, last + 1) + regional + QStringLiteral("0");
        if (!readFloatWithSeparator(plain, regional, value)) return false;
        decSep = regional;
        return true;
    }
    // Otherwise the last separator is the decimal one and any earlier mark is grouping. With no
    // separator at all, the regional separator and "0" are appended, so "1 234" reads as 1234 with
    // decSep set to the regional one.
    QString candidate = t;
    int at = last;
    if (at < 0) {
        at = int(candidate.size());
        candidate += QString(regional) + QChar('0');
    }
    const QChar sep = candidate[at];
    if (!readFloatWithSeparator(stripGrouping(candidate, at), sep, value)) return false;
    decSep = sep;
    return true;
}

bool TryReadFloat(const QString& text, double& value) {
    QChar decSep;
    return ReadFloatFlexible(text, value, decSep);
}

double ReadFloatDef(const QString& text, double def) {
    double value = 0;
    return TryReadFloat(text, value) ? value : def;
}
