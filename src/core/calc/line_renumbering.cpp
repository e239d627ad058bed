/*
 * Keeps the "~N" references of a line pointing at the same lines after an edit or a block move has
 * shifted them. movesOfEdit and movesOfBlockMove describe the shift as a LineMoves table indexed
 * by old line. renumberLineReferences cuts the line into its expression, comment and result, hands
 * the expression between quoted tokens to renumberRun, and stitches the pieces back, returning the
 * line as given when nothing was rewritten.
 */
#include "core/calc/line_renumbering.h"

#include "core/base/expression_tokens.h"
#include "core/base/text_lines.h"

#include <algorithm>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Lines whose text is no expression: comments and headings.
bool holdsNoExpression(QStringView line) {
    const QStringView s = line.trimmed();
    return s.startsWith(u'\'') || s.startsWith(u';') || s.startsWith(u"//") || s.startsWith(u'#');
}

// Renumbers the references of one run of expression text into out.
void renumberRun(QStringView run, const LineMoves& moves, const QHash<int, int>& revived,
                 QString& out, bool& changed) {
    qsizetype at = 0;
    while (at < run.size()) {
        const qsizetype tilde = run.indexOf(u'~', at);
        if (tilde < 0) break;
        out += run.mid(at, tilde - at);
        qsizetype end = tilde + 1;
        // "~~N" names a distance and stays; "~!N" a deleted line, which
        // stays deleted unless it was put back.
        if (end < run.size() && (run[end] == u'~' || run[end] == u'!')) {
            // The digits after "~~" or "~!" are read by toInt, and none give 0. revived is keyed
            // by the old 1-based number of "~!N" and holds a 0-based new index, hence the + 1.
            const bool deleted = run[end] == u'!';
            ++end;
            while (end < run.size() && isDigit(run[end]))
                ++end;
            const int number = run.mid(tilde + 2, end - tilde - 2).toInt();
            if (deleted && revived.contains(number)) {
                out += u'~' + QString::number(revived.value(number) + 1);
                changed = true;
            } else {
                out += run.mid(tilde, end - tilde);
            }
            at = end;
            continue;
        }
        while (end < run.size() && isDigit(run[end]))
            ++end;
        const QStringView digits = run.mid(tilde + 1, end - tilde - 1);
        bool ok = false;
        const qlonglong number = digits.isEmpty() ? 0 : digits.toLongLong(&ok);
        // Empty digits, "~0" and numbers past the old line count stay as written.
        if (!ok || number < 1 || number > qlonglong(moves.size())) {
            out += run.mid(tilde, end - tilde);
        } else {
            // With moves [0, 3, 4, 5, 6] (two lines inserted at index 1), "~3" reads moves[2] = 4
            // and becomes "~5"; a -1 there would give "~!3".
            const int moved = moves[size_t(number - 1)];
            const QString written = moved < 0 ? QStringLiteral("~!") + QString::number(number)
                                              : u'~' + QString::number(moved + 1);
            // The texts are compared, so "~01" written back as "~1" counts as a change even when
            // the line did not move.
            changed = changed || written != run.mid(tilde, end - tilde);
            out += written;
        }
        at = end;
    }
    out += run.mid(at);
}

} // namespace

LineMoves movesOfEdit(int oldCount, int first, int removed, int added) {
    LineMoves moves(size_t(std::max(oldCount, 0)));
    for (int i = 0; i < oldCount; ++i) {
        // With oldCount 6, first 2, removed 3, added 1 the moves are [0, 1, 2, -1, -1, 3]: the
        // first removed line pairs with the added one and keeps its place.
        if (i < first)
            moves[size_t(i)] = i;
        else if (i < first + removed)
            moves[size_t(i)] = i - first < added ? i : -1;
        else
            moves[size_t(i)] = i + added - removed;
    }
    return moves;
}

LineMoves movesOfBlockMove(int oldCount, int first, int count, int to) {
    std::vector<int> order; // old indexes in their new order
    for (int i = 0; i < oldCount; ++i)
        if (i < first || i >= first + count) order.push_back(i);
    // to counts within the list without the block. With oldCount 5, first 1, count 2, to 3, order
    // [0, 3, 4] becomes [0, 3, 4, 1, 2], so the moves are [0, 3, 4, 1, 2].
    const int at = std::clamp(to, 0, int(order.size()));
    for (int k = 0; k < count && first + k < oldCount; ++k)
        order.insert(order.begin() + at + k, first + k);
    LineMoves moves(size_t(std::max(oldCount, 0)), -1);
    for (int i = 0; i < int(order.size()); ++i)
        moves[size_t(order[size_t(i)])] = i;
    return moves;
}

QString renumberLineReferences(const QString& line, const LineMoves& moves, QChar resultChar,
                               bool* changed, const QHash<int, int>& revived) {
    bool rewritten = false;
    // The first resultChar ends the input; everything from it on is copied back untouched.
    const qsizetype resultAt = line.indexOf(resultChar);
    const QStringView input = QStringView(line).left(resultAt < 0 ? line.size() : resultAt);
    if (!input.contains(u'~') || holdsNoExpression(input)) {
        if (changed) *changed = false;
        return line;
    }
    const qsizetype commentAt = input.indexOf(u"//");
    const QStringView expression = commentAt < 0 ? input : input.left(commentAt);
    QString out;
    out.reserve(line.size() + 4);
    // Quoted text is passed over whole; the rest is read for references.
    const QString text = expression.toString();
    qsizetype done = 0;
    for (const Token& token : tokenizeExpression(text)) {
        if (token.Kind != TokenKind::Quoted) continue;
        renumberRun(QStringView(text).mid(done, token.Start - done), moves, revived, out,
                    rewritten);
        out += QStringView(text).mid(token.Start, token.End - token.Start);
        done = token.End;
    }
    renumberRun(QStringView(text).mid(done), moves, revived, out, rewritten);
    // The expression starts at 0 in line, so this appends the comment and the result as they were.
    out += QStringView(line).mid(expression.size());
    if (changed) *changed = rewritten;
    return rewritten ? out : line;
}
