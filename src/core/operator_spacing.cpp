#include "core/operator_spacing.h"

#include <algorithm>

namespace {

bool isOneOf(QChar ch, const char16_t* set) {
    for (; *set; ++set)
        if (ch == QChar(*set)) return true;
    return false;
}

// The line being spaced, addressed by 1-based positions. Blanks are inserted
// while the scan runs from right to left, so positions still to be examined
// never move.
class SpacedLine {
public:
    SpacedLine(const QString& text, int* caret) : FText(text), FCaret(caret) {}

    QChar at(int pos) const { return FText[pos - 1]; }
    // A blank that then stands at pos, before the character that was there.
    void insertBlank(int pos) {
        FText.insert(pos - 1, u' ');
        if (FCaret && pos <= *FCaret) ++*FCaret;
    }
    void spaceAt(int pos, int exprStart);
    // The sign of a number's exponent, as in 1.5e-3: spacing it would turn
    // the number into a subtraction.
    bool isExponentSign(int pos) const {
        const QChar c = at(pos);
        return (c == u'-' || c == u'+') && pos > 2 &&
               (at(pos - 1) == u'e' || at(pos - 1) == u'E') && at(pos - 2).isDigit() &&
               at(pos + 1).isDigit();
    }
    const QString& text() const { return FText; }

private:
    QString FText;
    int* FCaret;
};

void SpacedLine::spaceAt(int pos, int exprStart) {
    const QChar c = at(pos);
    const QChar next = at(pos + 1);
    const QChar prev = at(pos - 1);
    const QChar blank(u' ');
    switch (c.unicode()) {
    case u'(':
        if (isOneOf(prev, u"*+/")) insertBlank(pos);
        break;
    case u')':
        if (!isOneOf(next, u" ),")) insertBlank(pos + 1);
        break;
    case u'*':
    case u'+':
    case u'-':
    case u'/':
        if (isExponentSign(pos)) break;
        if (pos > exprStart && next != blank && prev != u'(') insertBlank(pos + 1);
        if (!isOneOf(prev, u" (+-")) insertBlank(pos);
        break;
    case u',':
    case u':':
    case u';':
        if (next != blank) insertBlank(pos + 1);
        break;
    case u'<':
        if (!isOneOf(next, u" =>")) insertBlank(pos + 1);
        if (prev != blank) insertBlank(pos);
        break;
    case u'>':
        if (!isOneOf(next, u" =")) insertBlank(pos + 1);
        if (!isOneOf(prev, u" <=")) insertBlank(pos);
        break;
    case u'=':
        if (!isOneOf(next, u" >")) insertBlank(pos + 1);
        if (!isOneOf(prev, u" <>")) insertBlank(pos);
        break;
    default:
        break;
    }
}

// The last position the scan leaves alone: the title up to its last
// character but one and, in a declaration with a title, the head up to the
// character before its "=".
int scanLimit(const QString& raw, const TVRow& row) {
    const int titleLength = int(row.I_Title.size());
    int b = titleLength > 0 ? titleLength - 2 : 0;
    if (row.I_Kind == viDeclaration || row.I_Kind == viFncDecl) {
        const qsizetype eq = b >= 1 ? raw.indexOf(u'=', b - 1) : -1;
        b = int(eq + 1) - 2;
    }
    return std::max(b + 1, 1);
}

} // namespace

QString spaceOperators(const QString& raw, const TVRow& row, int* caretColumn) {
    const int length = int(raw.size());
    const int titleLength = int(row.I_Title.size());
    int exprStart = titleLength + 1;
    while (exprStart <= length && raw[exprStart - 1] == u' ')
        ++exprStart;
    SpacedLine line(raw, caretColumn);
    const int limit = scanLimit(raw, row);
    // The last character of the expression is never spaced, but a quote
    // there still opens the quoted text the scan walks into first.
    const int exprEnd = length - int(row.I_Comment.size());
    bool inQuotes = exprEnd >= 1 && (raw[exprEnd - 1] == u'"' || raw[exprEnd - 1] == u'\'');
    for (int pos = exprEnd - 1; pos > limit; --pos) {
        const QChar c = line.at(pos);
        if (c == u'"' || c == u'\'') {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            line.spaceAt(pos, exprStart);
        }
    }
    return line.text();
}
