/*
 * Splits an expression into consecutive tokens, each a start index and a one-past-end index, so
 * every character falls in exactly one token.
 */
#include "core/base/expression_tokens.h"

#include "engine/text_utils.h"

bool isNameStart(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNamePart(QChar c) {
    return isNameStart(c) || isAsciiDigit(c);
}

std::vector<Token> tokenizeExpression(const QString& s) {
    std::vector<Token> tokens;
    tokens.reserve(size_t(s.size() / 2 + 1));
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype start = i;
        const QChar c = s[i];
        TokenKind kind = TokenKind::Other;
        if (c == u'\'' || c == u'"') {
            // An unclosed quote runs to the end of the text. Only the same sign closes it, so
            // 'a"b' is one token.
            const qsizetype close = s.indexOf(c, i + 1);
            i = close < 0 ? s.size() : close + 1;
            kind = TokenKind::Quoted;
        } else if (c == u' ') {
            while (i < s.size() && s[i] == u' ')
                ++i;
            kind = TokenKind::Blank;
        } else if (isAsciiDigit(c) || (c == u'.' && i + 1 < s.size() && isAsciiDigit(s[i + 1]))) {
            while (i < s.size() && (isAsciiDigit(s[i]) || s[i] == u'.'))
                ++i;
            kind = TokenKind::Number;
        } else if (isNameStart(c)) {
            while (i < s.size() && isNamePart(s[i]))
                ++i;
            kind = TokenKind::Name;
        } else {
            ++i;
        }
        tokens.push_back({kind, start, i});
    }
    return tokens;
}
