/*
 * Reads the keyword a line starts with. The first word is looked up in the total or chart name
 * tables from entry 1 on, so the empty entry 0 stands for no match and is never found. Totals
 * lower-case the word and compare exactly, which works because every total keyword is lower case.
 * Chart names compare without regard to case, because some of them hold capitals. Identifier and
 * function-head checks sit beside these lookups.
 */
#include "core/base/keywords.h"

#include "core/base/text_lines.h"

namespace {

// Results follow a line's input after this character.
constexpr QChar resultChar = u'\t';

// Only a space ends the word: "sum\t3" stays whole. A text that starts with a space gives an empty
// word, which matches no keyword.
QString firstWord(const QString& text) {
    const qsizetype blank = text.indexOf(' ');
    return blank < 0 ? text : text.left(blank);
}

} // namespace

bool isValidIdentifier(QStringView text) {
    if (text.isEmpty() || !(text.front().isLetter() || text.front() == '_')) return false;
    for (QChar ch : text)
        if (!(ch.isLetter() || ch.isDigit() || ch == '_')) return false;
    return true;
}

const std::array<QString, 19> TotalIdentNames = {
    QString(),
    QStringLiteral("total"),
    QStringLiteral("sum"),
    QStringLiteral("count"),
    QStringLiteral("average"),
    QStringLiteral("median"),
    QStringLiteral("mean"),
    QStringLiteral("minimum"),
    QStringLiteral("maximum"),
    QStringLiteral("product"),
    QStringLiteral("subtotal"),
    QStringLiteral("subsum"),
    QStringLiteral("subcount"),
    QStringLiteral("subaverage"),
    QStringLiteral("submedian"),
    QStringLiteral("submean"),
    QStringLiteral("subminimum"),
    QStringLiteral("submaximum"),
    QStringLiteral("subproduct"),
};

const std::array<QString, 13> ChartKindNames = {
    QString(),
    QStringLiteral("pie"),
    QStringLiteral("doughnut"),
    QStringLiteral("bar"),
    QStringLiteral("line"),
    QStringLiteral("area"),
    QStringLiteral("radar"),
    QStringLiteral("polarArea"),
    QStringLiteral("bar-stacked"),
    QStringLiteral("area-stacked"),
    QStringLiteral("horizontalBar"),
    QStringLiteral("horizontalBar-stacked"),
    QStringLiteral("plot"),
};

TTotalIdent StrToTotalIdent(const QString& AText) {
    const QString word = firstWord(AText).toLower();
    for (size_t i = 1; i < TotalIdentNames.size(); ++i)
        if (TotalIdentNames[i] == word) return TTotalIdent(i);
    return tiNone;
}

bool IsTotalExpr(const QString& AText) {
    return StrToTotalIdent(AText) != tiNone;
}

bool IsSubTotalExpr(const QString& AText) {
    const TTotalIdent kind = StrToTotalIdent(AText);
    // Relies on the sub kinds being the last, contiguous values of TTotalIdent.
    return kind >= tiSubTotal && kind <= tiSubProduct;
}

int StrToChartKind(const QString& AText) {
    // The first word of the line's input, read in place: every line asks.
    QStringView word(AText);
    if (const qsizetype result = word.indexOf(resultChar); result >= 0) word = word.left(result);
    // Blanks here are control characters and white space, as in lineInput; for example "pie  \t12"
    // reads "pie", which is kind 1.
    while (!word.isEmpty() && (word.back() <= u' ' || word.back().isSpace()))
        word.chop(1);
    if (const qsizetype blank = word.indexOf(u' '); blank >= 0) word = word.left(blank);
    for (size_t i = 1; i < ChartKindNames.size(); ++i)
        if (QString::compare(ChartKindNames[i], word, Qt::CaseInsensitive) == 0) return int(i);
    return 0;
}

bool IsChartLine(const QString& AText) {
    return StrToChartKind(AText) != 0;
}

bool IsFunctionHead(const QString& AText) {
    const QString head = AText.trimmed();
    if (head.isEmpty() || !head.endsWith(')')) return false;
    const qsizetype open = head.indexOf('(');
    // Only the counts of parentheses must match, not their order. "area(w, h)" passes with "area"
    // before the first "(", while "f (x)" fails because its name part holds a blank.
    if (open < 0 || head.count('(') != head.count(')')) return false;
    return isValidIdentifier(QStringView(head).left(open));
}
