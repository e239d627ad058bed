// Numbers as people write them and as results are shown: digits grouped in
// threes ("1 000 000") and a currency sign before the amount ("$20"). Both
// are rewritten in the working text, the way constants are, so that error
// positions still point into the text the user wrote.
#include "engine/formula_engine.h"

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A blank separator also matches the no-break spaces results may be shown with.
bool isSeparator(char16_t c, QChar separator) {
    if (separator == u' ' || separator == QChar(0x00A0) || separator == QChar(0x202F))
        return c == u' ' || c == 0x00A0 || c == 0x202F;
    return c == separator.unicode();
}

} // namespace

// Replaces length characters at pos by text.
void TFormulaEngine::replaceAhead(int length, const QString& text) {
    const int start = pos - 1;
    const int delta = int(text.size()) - length;
    input.replace(start, length, text);
    for (Expansion& e : expansions)
        if (e.end > start) e.end += delta;
    offset -= delta;
    soffset -= delta;
}

// Digits from the 0-based index at, in groups of exactly three after the
// first one to three, lose their separators.
void TFormulaEngine::ungroupDigits(int at) {
    ungroupUnderscores(at);
    if (fthousands.isNull() || fthousands == u'.') return;
    int i = at;
    while (isDigit(input.at(i)) && i - at < 4)
        ++i;
    if (i - at > 3) return;
    int groups = 0;
    while (isSeparator(input.at(i), fthousands) && isDigit(input.at(i + 1)) &&
           isDigit(input.at(i + 2)) && isDigit(input.at(i + 3)) && !isDigit(input.at(i + 4))) {
        i += 4;
        ++groups;
    }
    if (groups == 0 || (fthousands == u',' && !groupsOutsideParentheses(at))) return;
    QString digits;
    for (QChar c : input.mid(at, i - at))
        if (isDigit(c.unicode())) digits += c;
    const int saved = pos;
    pos = at + 1;
    replaceAhead(i - at, digits);
    pos = saved;
}

// "1_000_000", as programmers write it: an underscore between two digits
// only groups them.
void TFormulaEngine::ungroupUnderscores(int at) {
    int i = at;
    while (isDigit(input.at(i)))
        ++i;
    if (input.at(i) != u'_' || !isDigit(input.at(i + 1))) return;
    while ((input.at(i) == u'_' && isDigit(input.at(i + 1))) || isDigit(input.at(i)))
        ++i;
    QString digits;
    for (QChar c : input.mid(at, i - at))
        if (c != u'_') digits += c;
    const int saved = pos;
    pos = at + 1;
    replaceAhead(i - at, digits);
    pos = saved;
}

// A "," separates arguments and statements inside parentheses and in
// programs, so there it never groups digits.
bool TFormulaEngine::groupsOutsideParentheses(int at) const {
    if (fexsyntax) return false;
    int depth = 0;
    char16_t quote = 0;
    for (int i = 0; i < at; ++i) {
        const char16_t c = input.at(i);
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        }
    }
    return depth <= 0;
}

// The length of the plain decimal number at the 0-based index: digits,
// optionally "." and digits, with nothing of a name or a hexadecimal
// number after them; 0 when there is none.
int TFormulaEngine::plainNumberLength(int at) const {
    int i = at;
    while (isDigit(input.at(i)))
        ++i;
    if (i == at) return 0;
    if (input.at(i) == u'.' && isDigit(input.at(i + 1))) {
        ++i;
        while (isDigit(input.at(i)))
            ++i;
    }
    const char16_t next = input.at(i);
    return isNameChar(next) || isDigit(next) ? 0 : i - at;
}

// "$20" becomes "20 USD" when a number follows the sign.
bool TFormulaEngine::rewriteCurrencySign() {
    const QString code = fcurrencysigns.value(QChar(ch()));
    ungroupDigits(pos);
    const int length = plainNumberLength(pos);
    if (length == 0 || code.isEmpty()) return false;
    replaceAhead(1 + length, input.mid(pos, length) + u' ' + code);
    return true;
}
