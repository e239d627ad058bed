/*
 * Turns clipboard text into what the editor inserts. PreparePastedText turns line breaks into
 * "\n", replaces typographic characters and currency symbols, corrects numbers when the option
 * asks for it, and turns tabs into blanks, in that order. The per-character replacements walk the
 * text from its end, so a replacement longer than one character never shifts a position still to
 * be visited. The number correction first rewrites every token and counts conflicting decimal
 * separators. If any conflict, it rewrites the original text again, reading only the separator
 * that won.
 */
#include "app/paste_text.h"

#include "core/settings/app_options.h"
#include "engine/number_text.h"
#include "engine/number_utils.h"
#include "engine/text_utils.h"

#include <cmath>

namespace {

// An empty result means the character has no replacement; callers keep such a character as it is.
QString replacementOfTypographic(QChar ch) {
    switch (ch.unicode()) {
    case 0x0060:
        return QStringLiteral("'");
    case 0x008B:
    case 0x2039:
        return QStringLiteral("<");
    case 0x0096:
    case 0x0097:
    case 0x00AD:
    case 0x2013:
    case 0x2014:
        return QStringLiteral("-");
    case 0x009B:
    case 0x203A:
        return QStringLiteral(">");
    case 0x00A0:
        return QStringLiteral(" ");
    case 0x00B2:
        return QStringLiteral("^2");
    case 0x00B3:
        return QStringLiteral("^3");
    case 0x00D7:
        return QStringLiteral("*");
    case 0x00F7:
        return QStringLiteral("/");
    default:
        return QString();
    }
}

QString codeOfCurrencySymbol(QChar ch) {
    switch (ch.unicode()) {
    case 0x0024:
    case 0xFE69:
    case 0xFF04:
        return QStringLiteral("USD");
    case 0x0080:
    case 0x20AC:
        return QStringLiteral("EUR");
    case 0x00A3:
    case 0xFFE1:
        return QStringLiteral("GBP");
    case 0x00A5:
    case 0xFFE5:
        return QStringLiteral("JPY");
    case 0x20A8:
    case 0x20B9:
        return QStringLiteral("INR");
    case 0x20A9:
    case 0xFFE6:
        return QStringLiteral("KRW");
    case 0x20B3:
        return QStringLiteral("AUD");
    case 0x20BA:
        return QStringLiteral("TRY");
    case 0x20BF:
        return QStringLiteral("BTC");
    default:
        return QString();
    }
}

// Blanks count as token characters, so "1 000,5" is one token read as a whole. In "1 + 2" the "+"
// splits it into the tokens "1 " and " 2".
bool isTokenChar(QChar ch) {
    return ch == u' ' || ch == u',' || ch == u'.' || isAsciiDigit(ch) || ch == u'E' || ch == u'e';
}

// Characters of a text of numbers and arithmetic; line breaks part columns.
bool isAllowedChar(QChar ch) {
    static const QString allowed = QStringLiteral(" ()*+,-./<=>E^e\r\n");
    return isAsciiDigit(ch) || allowed.contains(ch);
}

// The text must start with a parenthesis, a minus or a digit, and contain allowed characters only.
// Empty text, or text such as "x=1", is left alone.
bool isNumberExpression(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text[0];
    if (!(first == u'(' || first == u')' || first == u'-' || isAsciiDigit(first))) return false;
    for (QChar ch : text)
        if (!isAllowedChar(ch)) return false;
    return true;
}

// Zeros in front of the number's first significant digit that the
// rewritten number would lose ("007.50" keeps "00").
QString leadingZeros(const QString& number) {
    // The loop stops before the last character and needs a digit after each zero. So "007.50"
    // gives n = 2, while "0.5" gives n = 0 because a '.' follows the zero.
    int n = 0;
    while (n + 1 < number.size() && number[n] == u'0' && isAsciiDigit(number[n + 1]))
        ++n;
    return QString(n, QLatin1Char('0'));
}

// The first separator seen is kept. Each different separator adds a conflict and takes over only
// when its number is longer, so note('.', 5) then note(',', 7) keeps ',' with one conflict. Equal
// lengths keep the earlier separator.
struct SeparatorVote {
    QChar kept;
    int keptLength = 0;
    int conflicts = 0;

    void note(QChar separator, int length) {
        if (kept.isNull()) {
            kept = separator;
            keptLength = length;
        } else if (separator != kept) {
            ++conflicts;
            if (length > keptLength) {
                kept = separator;
                keptLength = length;
            }
        }
    }
};

// One number token rewritten, blanks around it kept; unchanged when it does
// not read as a number.
QString rewriteToken(const QString& token, SeparatorVote* vote) {
    const QString core = token.trimmed();
    double value = 0;
    QChar separator;
    // A blank-only token, or one the lenient reader rejects, is returned unchanged, blanks
    // included.
    if (core.isEmpty() || !ReadFloatFlexible(core, value, separator)) return token;
    const QString rewritten = leadingZeros(core) + formatNumber(value);
    // Only fractional values vote, because a whole number's separator says nothing about the
    // decimal one. The length is that of the rewritten text.
    if (vote && value != std::trunc(value)) vote->note(separator, int(rewritten.size()));
    // The core starts at the token's first non-blank, so its first occurrence lies right after the
    // leading blanks, which stay in front.
    const qsizetype at = token.indexOf(core);
    return token.left(at) + rewritten + token.mid(at + core.size());
}

// Rewrites every token; keepOnly, when set, first blanks every character of
// a token other than digits, "E", "e" and that separator.
QString rewriteTokens(const QString& text, SeparatorVote* vote, QChar keepOnly) {
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Characters outside tokens, such as operators, parentheses and line breaks, are copied
        // unchanged.
        if (!isTokenChar(text[i])) {
            result += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isTokenChar(text[end]))
            ++end;
        QString token = text.mid(i, end - i);
        // Second pass: other separators become blanks, so with ',' kept, "1.234,5" is read as "1
        // 234,5".
        if (!keepOnly.isNull()) {
            QString blanked = token;
            for (QChar& ch : blanked)
                if (!(isAsciiDigit(ch) || ch == u'E' || ch == u'e' || ch == keepOnly)) ch = u' ';
            const QString rewritten = rewriteToken(blanked, nullptr);
            // A token that no longer reads as a number stays as pasted.
            if (rewritten != blanked) token = rewritten;
        } else {
            token = rewriteToken(token, vote);
        }
        result += token;
        i = end;
    }
    return result;
}

} // namespace

QString ReplaceTypographicChars(const QString& text) {
    QString result = text;
    // Backwards, so a two-character replacement such as "^2" leaves the positions still ahead
    // unchanged.
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        const QString replacement = replacementOfTypographic(result[i]);
        if (!replacement.isEmpty()) result.replace(i, 1, replacement);
    }
    return result;
}

QString ReplaceCurrencySymbols(const QString& text, bool useCurrencies, bool checkSymbols) {
    // With both flags off the text is returned as it is.
    if (!useCurrencies && !checkSymbols) return text;
    QString result = text;
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        const QString code = codeOfCurrencySymbol(result[i]);
        if (code.isEmpty()) continue;
        // Both flags on gives the code, exactly one on gives a blank.
        result.replace(i, 1, useCurrencies && checkSymbols ? code : QStringLiteral(" "));
    }
    return result;
}

QString CorrectPastedNumbers(const QString& text) {
    if (!isNumberExpression(text)) return text;
    SeparatorVote vote;
    const QString corrected = rewriteTokens(text, &vote, QChar());
    // Without conflicts the first pass stands.
    if (vote.conflicts == 0) return corrected;
    // The second pass starts again from the uncorrected text, not from the first pass's result.
    return rewriteTokens(text, nullptr, vote.kept);
}

QString PreparePastedText(const QString& text) {
    QString result = text;
    // "\r\n" is replaced before a lone "\r"; otherwise each "\r\n" would become two line breaks.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result = ReplaceTypographicChars(result);
    result =
        ReplaceCurrencySymbols(result, AppOptions.UseCurrencies, AppOptions.CheckPastedCurrSymb);
    if (AppOptions.UsePasteCorrections) result = CorrectPastedNumbers(result);
    // Tabs are replaced last, after the number correction, which treats a tab as a non-token
    // character that splits tokens.
    result.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return result;
}
