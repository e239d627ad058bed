#include "core/calc/operator_spacing.h"

#include "core/settings/typed_dates.h"

#include <algorithm>

namespace {

bool isOneOf(QChar ch, const char16_t* set) {
    for (; *set; ++set)
        if (ch == QChar(*set)) return true;
    return false;
}

// The line being spaced, built from its end to its start, so that the work
// stays proportional to its length. Positions are 1-based in the line as it
// was; the characters left of the one examined are still as they were, and
// the one right of it is the last one written.
class SpacedLine {
public:
    SpacedLine(const QString& raw, int* caret) : FRaw(raw), FCaret(caret) {
        FReversed.reserve(raw.size() * 2);
    }

    void keep(int pos) { FReversed += FRaw[pos - 1]; }
    void space(int pos, int exprStart);
    QString text() const {
        QString out(FReversed.size(), Qt::Uninitialized);
        std::reverse_copy(FReversed.begin(), FReversed.end(), out.begin());
        return out;
    }

private:
    QChar prev(int pos) const { return FRaw[pos - 2]; }
    QChar next() const { return FReversed.back(); }
    // A blank that then stands at pos of the growing line: before the
    // characters already written and after those still to come.
    void blankAt(int pos) {
        FReversed += u' ';
        if (FCaret && pos <= *FCaret) ++*FCaret;
    }
    // The sign of a number's exponent, as in 1.5e-3: spacing it would turn
    // the number into a subtraction.
    bool isExponentSign(int pos) const {
        const QChar c = FRaw[pos - 1];
        return (c == u'-' || c == u'+') && pos > 2 && (prev(pos) == u'e' || prev(pos) == u'E') &&
               FRaw[pos - 3].isDigit() && next().isDigit();
    }

    const QString& FRaw;
    QString FReversed;
    int* FCaret;
};

// One character with the blanks its rule puts after and before it.
void SpacedLine::space(int pos, int exprStart) {
    const QChar c = FRaw[pos - 1];
    const QChar blank(u' ');
    bool after = false;
    bool before = false;
    switch (c.unicode()) {
    case u'(':
        before = isOneOf(prev(pos), u"*+/");
        break;
    case u')':
        after = !isOneOf(next(), u" ),");
        break;
    case u'*':
    case u'+':
    case u'-':
    case u'/':
        if (isExponentSign(pos) || isTypedDateDash(FRaw, pos - 1)) break;
        after = pos > exprStart && next() != blank && prev(pos) != u'(';
        before = !isOneOf(prev(pos), u" (+-");
        break;
    case u',':
    case u';':
        after = next() != blank;
        break;
    case u':': // ":=" is one operator
        after = !isOneOf(next(), u" =");
        before = next() == u'=' && prev(pos) != blank;
        break;
    case u'<': // "<=", "<>" and "<<" stay whole
        after = !isOneOf(next(), u" =><");
        before = !isOneOf(prev(pos), u" <");
        break;
    case u'>': // ">=" and ">>" stay whole, as does the end of "<>"
        after = !isOneOf(next(), u" =>");
        before = !isOneOf(prev(pos), u" <=>");
        break;
    case u'=': // the end of ":=", "<=", ">=", and "==" stay whole
        after = !isOneOf(next(), u" >=");
        before = !isOneOf(prev(pos), u" <>:=!");
        break;
    default:
        break;
    }
    if (after) blankAt(pos + 1);
    keep(pos);
    if (before) blankAt(pos);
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
    for (int pos = length; pos >= 1; --pos) {
        const QChar c = raw[pos - 1];
        if (pos >= exprEnd || pos <= limit) {
            line.keep(pos);
        } else if (c == u'"' || c == u'\'') {
            inQuotes = !inQuotes;
            line.keep(pos);
        } else if (inQuotes) {
            line.keep(pos);
        } else {
            line.space(pos, exprStart);
        }
    }
    return line.text();
}
