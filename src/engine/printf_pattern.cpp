/*
 * Formats one double by a printf-style pattern. PatternReader walks the pattern, copies literal
 * text and parses each conversion into a Conversion. body builds the unsigned digits through the
 * fixed, scientific and general text helpers, plus grouping and currency for n and m. formatOne
 * then adds the sign and the padding. Every parse or argument error throws ConversionError through
 * PatternReader::invalid.
 */
#include "engine/printf_pattern.h"

#include "engine/decimal_digits.h"
#include "engine/engine_errors.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

struct Conversion {
    int index = -1; // none given
    bool left = false, plus = false, space = false, zeros = false;
    int width = 0;
    int precision = -1; // none given
    QChar type;
};

class PatternReader {
public:
    explicit PatternReader(const QString& pattern) : p(pattern) {}

    // Every rejection ends here. The message quotes the whole pattern, not the faulty conversion.
    [[noreturn]] void invalid() const {
        throw ConversionError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(p));
    }
    bool atEnd() const { return i >= p.size(); }
    // At the end this yields a null QChar, which no flag or type test accepts.
    QChar next() { return atEnd() ? QChar() : p[i++]; }
    QChar peek(qsizetype ahead = 0) const { return i + ahead < p.size() ? p[i + ahead] : QChar(); }

    // Up to three digits; -1 when there are none.
    int number() {
        int v = -1, count = 0;
        while (peek().isDigit() && peek().unicode() < 128) {
            // Only ASCII digits count, and a fourth digit throws, so index, width and precision
            // stay within 999.
            if (++count > 3) invalid();
            // v starts at -1 to mean "no digits", and the first digit replaces that: "12" gives 1,
            // then 12.
            v = (v < 0 ? 0 : v * 10) + (next().unicode() - '0');
        }
        return v;
    }

    // Reads one conversion after its "%".
    Conversion conversion() {
        Conversion c;
        const qsizetype start = i;
        const int index = number();
        // Digits followed by ":" are an argument index. Otherwise the cursor rewinds so they are
        // read again as flags and width: in "%05f" the number 5 has no ":", so "0" becomes the
        // zero flag and 5 the width.
        if (index >= 0 && peek() == QChar(':')) {
            next();
            c.index = index;
        } else {
            i = start;
        }
        // Flags may repeat and come in any order, and each only switches its option on.
        for (QChar f = peek(); QStringLiteral("-+ 0").contains(f) && !f.isNull(); f = peek()) {
            next();
            c.left |= f == QChar('-');
            c.plus |= f == QChar('+');
            c.space |= f == QChar(' ');
            c.zeros |= f == QChar('0');
        }
        // No digits gives -1, which becomes 0 (no padding). A "." with no digits gives precision
        // 0.
        c.width = std::max(0, number());
        if (peek() == QChar('.')) {
            next();
            c.precision = std::max(0, number());
        }
        // A "*" width, or a pattern ending right after "%" or its flags, gives a character outside
        // the list and throws below.
        c.type = next();
        if (!QStringLiteral("fFeEgGnNmM").contains(c.type) || c.type.isNull()) invalid();
        return c;
    }

private:
    // This is a reference to the caller's pattern, so the reader must not outlive that string.
    const QString& p;
    qsizetype i = 0;
};

// Inserts sep every three digits left of the point, working leftwards so earlier insert positions
// stay valid: "1234567.89" gets separators at 4 and then 1, giving "1,234,567.89". The input
// carries no sign.
QString grouped(const QString& digits, QChar sep) {
    if (sep.isNull()) return digits;
    qsizetype point = digits.indexOf(QChar('.'));
    if (point < 0) point = digits.size();
    QString out = digits;
    for (qsizetype at = point - 3; at > 0; at -= 3)
        out.insert(at, sep);
    return out;
}

// The amount with the currency symbol where the locale puts it.
QString withCurrency(const QString& amount) {
    const QLocale locale;
    const QString symbol = locale.currencySymbol();
    if (symbol.isEmpty()) return amount;
    // Zero is formatted with the symbol and no decimals to learn where the locale puts the symbol
    // and any spacing. The amount then replaces the "0": a sample "0 S" yields amount + " S".
    const QString sample = locale.toCurrencyString(0.0, symbol, 0);
    const QString zero = locale.toString(0);
    const qsizetype at = sample.indexOf(zero);
    if (at < 0) return symbol + amount;
    return sample.left(at) + amount + sample.mid(at + zero.size());
}

// The digits of |value| without sign.
QString body(const Conversion& c, double a, QChar sep) {
    const char16_t t = c.type.unicode();
    if (std::isnan(a) || std::isinf(a)) {
        const QString s = std::isnan(a) ? QStringLiteral("nan") : QStringLiteral("inf");
        // Only F, E and G upper-case "nan" and "inf"; N and M are capitals but still give lower
        // case.
        return c.type.isUpper() && t != 'N' && t != 'M' ? s.toUpper() : s;
    }
    switch (t) {
    case 'f':
    case 'F':
        // When no precision is given, f, e and g use 6 decimals, and n and m use 2.
        return fixedText(a, c.precision < 0 ? 6 : c.precision);
    case 'e':
    case 'E':
        return scientificText(a, c.precision < 0 ? 6 : c.precision, c.type);
    case 'g':
    case 'G':
        return generalText(a, c.precision < 0 ? 6 : c.precision,
                           t == 'G' ? QChar('E') : QChar('e'));
    case 'n':
    case 'N':
        return grouped(fixedText(a, c.precision < 0 ? 2 : c.precision), sep);
    // Only m and M reach here, since conversion() rejects any other type.
    default:
        return withCurrency(grouped(fixedText(a, c.precision < 0 ? 2 : c.precision), sep));
    }
}

QString formatOne(const Conversion& c, double value, QChar sep) {
    const QString digits = body(c, std::fabs(value), sep);
    // A negative value that rounds to zero is shown without its sign.
    const bool minus = value < 0 && std::any_of(digits.begin(), digits.end(), [](QChar ch) {
                           return ch >= QChar('1') && ch <= QChar('9');
                       });
    // A minus wins over the "+" flag, and "+" wins over the blank flag.
    const QString sign = minus     ? QStringLiteral("-")
                         : c.plus  ? QStringLiteral("+")
                         : c.space ? QStringLiteral(" ")
                                   : QString();
    // Example: "%08.2f" of -3.5 gives sign "-" and digits "3.50", so pad = 8 - 1 - 4 = 3 and the
    // result is "-0003.50".
    const qsizetype pad = c.width - sign.size() - digits.size();
    if (pad <= 0) return sign + digits;
    if (c.left) return sign + digits + QString(pad, QChar(' '));
    // Zeros go between sign and digits, while nan and inf are padded with blanks. The "-" flag
    // overrides "0".
    if (c.zeros && std::isfinite(value)) return sign + QString(pad, QChar('0')) + digits;
    return QString(pad, QChar(' ')) + sign + digits;
}

} // namespace

QString formatPrintfPattern(const QString& pattern, double value, QChar thousandSeparator) {
    PatternReader r(pattern);
    QString out;
    int conversions = 0, nextArgument = 0;
    while (!r.atEnd()) {
        const QChar ch = r.next();
        if (ch != QChar('%')) {
            out += ch;
        } else if (r.peek() == QChar('%')) {
            out += r.next();
        } else {
            const Conversion c = r.conversion();
            // Conversions without an index take the arguments in turn.
            const int argument = c.index >= 0 ? c.index : nextArgument;
            // Only argument 0 exists. "%f %f" throws at the second conversion, while "%f %0:f"
            // repeats the value.
            if (argument != 0) r.invalid();
            nextArgument = argument + 1;
            out += formatOne(c, value, thousandSeparator);
            ++conversions;
        }
    }
    // A pattern with no conversion, even one made only of literal text or "%%", throws.
    if (conversions == 0) r.invalid();
    return out;
}
