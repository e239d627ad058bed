/*
 * Renders a double through a picture pattern of up to three ";"-separated sections.
 * formatNumberPattern picks the section (the negative one for a negative value, the zero one when
 * the rounded value is zero), analyse counts its placeholders into a Section, and layout rounds
 * the value's decimal digits and splits them into the integer and fraction strings of Parts.
 * Renderer then walks the section text again, putting those digits in place of "0" and "#" and
 * copying everything else. Non-finite values, an empty pattern and fixed layouts with more than 18
 * integer digits fall back to formatNumber.
 */
#include "engine/number_pattern.h"

#include "engine/decimal_digits.h"
#include "engine/number_text.h"

#include <QStringList>
#include <cmath>

namespace {

bool isQuote(QChar ch) {
    return ch == QChar('\'') || ch == QChar('"');
}

// The index just after a literal that starts with a quote at i.
qsizetype afterQuoted(const QString& s, qsizetype i) {
    // The literal closes at the next quote of the same kind, so "'" may stand inside "..." and the
    // reverse; with no closing quote it runs to the end.
    const qsizetype close = s.indexOf(s[i], i + 1);
    return close < 0 ? s.size() : close + 1;
}

// The text of a literal from the quote at i to end: without its quotes; an
// unclosed literal runs to the end of the pattern.
QString quotedText(const QString& s, qsizetype i, qsizetype end) {
    // For "'abc'" with i 0 and end 5 this gives "abc"; for an unclosed "'ab" it gives "ab".
    const bool closed = end - 1 > i && s[end - 1] == s[i];
    return s.mid(i + 1, end - i - 1 - (closed ? 1 : 0));
}

// Only an "E" or "e" directly followed by a sign starts an exponent; any other "E" stays a literal
// character.
bool isExponentAt(const QString& s, qsizetype i) {
    return (s[i] == QChar('E') || s[i] == QChar('e')) && i + 1 < s.size() &&
           (s[i + 1] == QChar('+') || s[i + 1] == QChar('-'));
}

// Quoted literals are copied whole, quotes included, so a ";" inside them does not split. Text
// after a third ";" is dropped, which keeps the list at three sections or fewer.
QStringList splitSections(const QString& pattern) {
    QStringList sections{QString()};
    for (qsizetype i = 0; i < pattern.size();) {
        if (isQuote(pattern[i])) {
            const qsizetype end = afterQuoted(pattern, i);
            sections.last() += pattern.mid(i, end - i);
            i = end;
        } else if (pattern[i] == QChar(';')) {
            if (sections.size() == 3) break;
            sections.append(QString());
            ++i;
        } else {
            sections.last() += pattern[i++];
        }
    }
    return sections;
}

// What one section asks for.
struct Section {
    QString text;
    int intPlaces = 0; // digit placeholders before the point
    int minInt = 0;    // of them, from the first "0" on
    int decPlaces = 0; // digit placeholders after the point
    int minDec = 0;    // of them, up to the last "0"
    int expDigits = 0;
    bool grouping = false, scientific = false, hasDigits = false;
};

Section analyse(const QString& text) {
    Section s;
    s.text = text;
    bool point = false;
    int firstZero = -1;
    // The scan stops at the exponent, so placeholders after "E+" are not counted as digits;
    // expDigits counts the zeros right after the sign, at most four.
    for (qsizetype i = 0; i < text.size() && !s.scientific; ++i) {
        const QChar ch = text[i];
        if (isQuote(ch)) {
            i = afterQuoted(text, i) - 1;
        } else if (ch == QChar('0') || ch == QChar('#')) {
            s.hasDigits = true;
            if (point) {
                ++s.decPlaces;
                // minDec follows the last "0": "0.0#" gives decPlaces 2 and minDec 1.
                if (ch == QChar('0')) s.minDec = s.decPlaces;
            } else {
                if (ch == QChar('0') && firstZero < 0) firstZero = s.intPlaces;
                ++s.intPlaces;
            }
        } else if (ch == QChar('.')) {
            point = true;
        } else if (ch == QChar(',')) {
            s.grouping = true;
        } else if (isExponentAt(text, i)) {
            s.scientific = true;
            for (qsizetype j = i + 2; j < text.size() && text[j] == QChar('0') && s.expDigits < 4;
                 ++j)
                ++s.expDigits;
        }
    }
    // For "#,##0" the first "0" is the fourth placeholder: intPlaces 4, firstZero 3, so minInt is
    // 1 and at least one integer digit shows.
    s.minInt = firstZero < 0 ? 0 : s.intPlaces - firstZero;
    return s;
}

// The digits to lay into the placeholders.
struct Parts {
    QString intDigits, fracDigits;
    int exponent = 0;
    bool zero = false;
    bool general = false; // too many digits for a fixed pattern
};

void layoutScientific(const Section& s, DecimalDigits d, Parts& p) {
    // Keeps intPlaces + decPlaces digits, and the exponent moves the point so that intPlaces
    // digits stand before it. For example, 1234.5 under "0.00E+00" rounds to "123" with point 4,
    // giving exponent 3, intDigits "1" and fracDigits "23", which render as "1.23E+03".
    roundDecimalDigits(d, std::max(1, s.intPlaces + s.decPlaces));
    p.zero = d.digits.isEmpty();
    if (p.zero) {
        p.intDigits = QString(std::max(s.minInt, s.intPlaces > 0 ? 1 : 0), QChar('0'));
    } else {
        p.exponent = d.point - s.intPlaces;
        p.intDigits = d.digits.left(s.intPlaces).leftJustified(s.intPlaces, QChar('0'));
        p.fracDigits = d.digits.mid(s.intPlaces);
    }
    p.fracDigits = p.fracDigits.leftJustified(s.minDec, QChar('0'));
}

void layoutFixed(const Section& s, DecimalDigits d, Parts& p) {
    // Rounds to point + decPlaces digits, leaving decPlaces digits after the point as the split
    // below uses them: the first d.point digits are the integer part, and a negative point puts
    // that many zeros before the fraction.
    roundDecimalDigits(d, qsizetype(d.point) + s.decPlaces);
    p.zero = d.digits.isEmpty();
    if (!p.zero) {
        if (d.point > 18) {
            p.general = true;
            return;
        }
        if (d.point > 0) p.intDigits = d.digits.left(d.point).leftJustified(d.point, QChar('0'));
        p.fracDigits =
            d.point < 0 ? QString(-d.point, QChar('0')) + d.digits : d.digits.mid(d.point);
    }
    // Pads to the least counts set by the "0" placeholders. With "#" only, both parts can be
    // empty, and then a single 0 is written.
    p.intDigits = p.intDigits.rightJustified(s.minInt, QChar('0'));
    p.fracDigits = p.fracDigits.leftJustified(s.minDec, QChar('0'));
    if (p.intDigits.isEmpty() && p.fracDigits.isEmpty())
        p.intDigits = QStringLiteral("0"); // a zero shows as 0, also under "#"
}

Parts layout(const Section& s, double value) {
    Parts p;
    if (s.scientific)
        layoutScientific(s, toDecimalDigits(value), p);
    else
        layoutFixed(s, toDecimalDigits(value), p);
    return p;
}

QString exponentText(const Section& s, const Parts& p, QChar signMode) {
    // The exponent shows "-" whenever it is negative, and "+" only when the pattern wrote "E+".
    QString text = p.exponent < 0           ? QStringLiteral("-")
                   : signMode == QChar('+') ? QStringLiteral("+")
                                            : QString();
    return text + QString::number(std::abs(p.exponent))
                      .rightJustified(std::max(1, s.expDigits), QChar('0'));
}

// Walks the section and puts the digits where its placeholders stand; extra
// leading digits go to the first placeholder.
class Renderer {
public:
    Renderer(const Section& s, const Parts& p, QChar sep)
        : s(s), p(p), sep(s.grouping ? sep : QChar()) {}

    QString run(bool minus) {
        // The sign goes before everything, literals included, and only when the section has digit
        // placeholders.
        if (minus && s.hasDigits) out += QChar('-');
        const QString& t = s.text;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar ch = t[i];
            if (isQuote(ch)) {
                const qsizetype end = afterQuoted(t, i);
                out += quotedText(t, i, end);
                i = end - 1;
            } else if (afterExponent) {
                out += ch;
            } else if (ch == QChar('0') || ch == QChar('#')) {
                placeholder();
            } else if (ch == QChar('.')) {
                decimalPoint();
            } else if (ch == QChar(',')) {
                // grouping only
            } else if (s.scientific && isExponentAt(t, i)) {
                // Writes the "E" and the formatted exponent, then skips the sign and the counted
                // zeros; every character after it is copied as is.
                out += ch + exponentText(s, p, t[i + 1]);
                i += 1 + s.expDigits;
                afterExponent = true;
            } else {
                out += ch;
            }
        }
        return out;
    }

private:
    void intDigit(qsizetype j) {
        out += p.intDigits[j];
        const qsizetype rest = p.intDigits.size() - 1 - j;
        // A separator follows a digit when a positive multiple of three digits remains: "1234"
        // becomes "1,234".
        if (!sep.isNull() && rest > 0 && rest % 3 == 0) out += sep;
    }
    void placeholder() {
        if (point) {
            if (decIndex < p.fracDigits.size()) out += p.fracDigits[decIndex];
            ++decIndex;
            return;
        }
        // lead is how many more integer digits there are than placeholders. When it is positive,
        // the first placeholder also writes the extra leading digits; for example, 1234 under "0"
        // gives lead 3 and all four digits there. When it is negative, leading placeholders that
        // have no digit write nothing.
        const qsizetype lead = p.intDigits.size() - s.intPlaces;
        if (intIndex == 0)
            for (qsizetype j = 0; j < lead; ++j)
                intDigit(j);
        if (lead + intIndex >= 0) intDigit(lead + intIndex);
        ++intIndex;
    }
    void decimalPoint() {
        if (point) return;
        point = true;
        // A pattern with no integer placeholder, such as ".00", writes the integer digits at the
        // point, since no placeholder will.
        if (s.intPlaces == 0)
            for (qsizetype j = 0; j < p.intDigits.size(); ++j)
                intDigit(j);
        // The point shows only when fraction digits follow, so 5 under "0.##" gives "5".
        if (!p.fracDigits.isEmpty()) out += QChar('.');
    }

    const Section& s;
    const Parts& p;
    QChar sep;
    QString out;
    qsizetype intIndex = 0, decIndex = 0;
    bool point = false, afterExponent = false;
};

} // namespace

QString formatNumberPattern(const QString& pattern, double value, QChar thousandSeparator) {
    if (!std::isfinite(value) || pattern.isEmpty()) return formatNumber(value);
    const QStringList sections = splitSections(pattern);
    bool minus = value < 0;
    qsizetype index = 0;
    // A negative value uses the second section only when that section is non-empty; the sign then
    // comes from its literals alone.
    if (minus && sections.size() > 1 && !sections[1].isEmpty()) {
        index = 1; // the negative section writes its own sign
        minus = false;
    }
    Section s = analyse(sections[index]);
    Parts p = layout(s, value);
    if (p.general) return formatNumber(value);
    if (p.zero) { // shown as zero: the zero section, else the first, unsigned
        // For example, -0.004 under "0.00;(0.00)" rounds to zero, and with no third section it
        // renders through the first one, unsigned, as "0.00".
        s = analyse(sections.size() > 2 && !sections[2].isEmpty() ? sections[2] : sections[0]);
        p = layout(s, 0);
        minus = false;
    }
    return Renderer(s, p, thousandSeparator).run(minus);
}
