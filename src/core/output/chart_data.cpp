/*
 * Reads chart data out of editor lines that already carry results. A block is a run of non-empty
 * lines with "#" title lines at its top; its values are the number results of lines that are no
 * totals, each labelled by the text before ":" or by a declared variable. CollectChartSeries calls
 * CollectChartBlock for the line's own block. It then calls it again on slices of the lines above
 * and below, joining neighbouring blocks with the same labels as further series.
 * ChartHeadingAbove, SplitCurrencyPair and firstWord are small text helpers for chart and plot
 * lines.
 */
#include "core/output/chart_data.h"

#include "core/base/keywords.h"
#include "core/base/text_lines.h"
#include "core/calc/line_result.h"
#include "core/settings/app_options.h"

#include <algorithm>

namespace {

bool isTitleLine(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char('#'));
}

QString trimmedAt(const QStringList& lines, int index) {
    return index >= 0 && index < lines.size() ? lines[index].trimmed() : QString();
}

bool isCommentLine(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char('\'')) || trimmed.startsWith(QLatin1String("//")) ||
           trimmed.startsWith(QLatin1String("/*"));
}

// The label of a charted line: the text before its ":", else a variable it
// declares, else nothing.
QString labelOf(const QString& input) {
    // The colon wins over "=": "Rent: x = 500" gives "Rent". A left side of "=" that
    // isValidIdentifier rejects gives no label.
    const qsizetype colon = input.indexOf(QLatin1Char(':'));
    if (colon >= 0) return input.left(colon).trimmed();
    const qsizetype equals = input.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        const QString name = input.left(equals).trimmed();
        if (isValidIdentifier(name)) return name;
    }
    return {};
}

// The line range of the block around index: upwards over non-empty lines,
// but no further than the "#" lines at its top; downwards up to an empty
// line or the "#" line that starts the next block.
void findBlock(const QStringList& lines, int index, int& first, int& last) {
    // Walking up, once a "#" line is taken, the first non-title line above it ends the block, so
    // titles stay at its top. Example: "x", "# Costs", "a: 1", "b: 2" with index 3 gives first 1.
    first = index;
    bool titleTaken = false;
    for (int i = index - 1; i >= 0; --i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty()) break;
        const bool title = isTitleLine(t);
        if (titleTaken && !title) break;
        titleTaken = titleTaken || title;
        first = i;
    }
    // With an empty line at index, last stays index - 1, so the block is whatever the upward walk
    // took.
    last = index - 1;
    for (int j = index; j < lines.size(); ++j) {
        const QString t = lines[j].trimmed();
        if (t.isEmpty()) break;
        // A "#" line ends the block only when it follows a non-title line, that is, when it starts
        // the next block's title run. "#" lines directly under the block's own titles stay in it.
        if (isTitleLine(t) && j > first && !isTitleLine(lines[j - 1].trimmed())) break;
        last = j;
    }
}

} // namespace

TChartBlock CollectChartBlock(const QStringList& lines, int lineIndex) {
    TChartBlock block;
    // An index outside the lines gives Found false and the default range First 0, Last -1.
    if (lineIndex < 0 || lineIndex >= lines.size()) return block;
    findBlock(lines, lineIndex, block.First, block.Last);
    bool titled = false;
    for (int i = block.First; i <= block.Last; ++i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty() || isCommentLine(t)) continue;
        if (isTitleLine(t)) {
            const QString text = t.mid(1).trimmed();
            if (!titled) {
                block.Title = text;
                titled = true;
            } else {
                // Every "#" line after the first adds to the subtitle.
                if (!block.SubTitle.isEmpty()) block.SubTitle += QStringLiteral("\r\n");
                block.SubTitle += text;
            }
            continue;
        }
        double value = 0;
        if (!lineResultNumber(t, value)) continue;
        const QString input = lineInput(t, AppOptions.ResultChar).trimmed();
        // A line whose input starts with a total's keyword is skipped, so a sum is not charted
        // beside its parts.
        if (StrToTotalIdent(firstWord(input)) != tiNone) continue;
        block.Values.append(value);
        block.Labels.append(labelOf(input));
    }
    block.Found = !block.Values.isEmpty();
    return block;
}

namespace {

bool sameLabels(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    // Same count and same order are needed; only case is ignored.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (QString::compare(a[i], b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

QString keywordOfLine(const QStringList& lines, int index) {
    const int kind = StrToChartKind(trimmedAt(lines, index));
    // A kind of 0 or less means the line is no chart line, so the series gets no keyword.
    return kind > 0 ? ChartKindNames[size_t(kind)] : QString();
}

} // namespace

TChartSeriesData CollectChartSeries(const QStringList& lines, int lineIndex) {
    TChartSeriesData data;
    const TChartBlock block = CollectChartBlock(lines, lineIndex);
    data.Found = block.Found;
    data.First = block.First;
    data.Title = block.Title;
    data.SubTitle = block.SubTitle;
    // The first series is pushed even when nothing was found, so Series is never empty.
    data.Series.push_back({block.Title, keywordOfLine(lines, block.Last)});
    data.Labels = block.Labels;
    data.Values = block.Values;
    // A block with no value, or with any unlabelled value, gets no neighbours.
    if (!block.Found || block.Labels.contains(QString())) return data;

    // Blocks above with the same labels go in front, nearest last; each is
    // collected from the lines above the series found so far, and each
    // block below from its own first line, so no line serves twice.
    for (int at = block.First - 1; at >= 0;) {
        // The slice ends just above the series found so far, so the block above cannot reach down
        // into lines already taken. Because the slice starts at 0, its First and Last are also
        // indexes into lines.
        const TChartBlock above = CollectChartBlock(lines.mid(0, at + 1), at);
        if (!above.Found || !sameLabels(above.Labels, block.Labels)) break;
        data.Series.insert(data.Series.begin(), {above.Title, keywordOfLine(lines, above.Last)});
        data.Values = above.Values + data.Values;
        data.First = above.First;
        at = above.First - 1;
    }
    // Blocks below follow, one empty line between them passed over.
    for (int at = block.Last + 1; at < lines.size();) {
        // Only one empty line is passed over. After a second one the block collected there is
        // empty and the search ends.
        if (trimmedAt(lines, at).isEmpty()) ++at;
        if (at >= lines.size()) break;
        // The slice starts at at, so below.Last is relative: at + below.Last is its last line in
        // lines, and at moves just past it. A block taken at index 0 of the slice cannot reach
        // upward.
        const TChartBlock below = CollectChartBlock(lines.mid(at), 0);
        if (!below.Found || !sameLabels(below.Labels, block.Labels)) break;
        data.Series.push_back({below.Title, keywordOfLine(lines, at + below.Last)});
        data.Values += below.Values;
        at += below.Last + 1;
    }
    return data;
}

QString ChartHeadingAbove(const QStringList& lines, int lineIndex) {
    // An index past the end is clamped to the last line. Example: "# A", "# B", "x" with index 2
    // gives "A".
    int at = std::min(lineIndex, int(lines.size()) - 1);
    while (at >= 0 && !isTitleLine(lines[at].trimmed()))
        --at;
    if (at < 0) return {};
    while (at > 0 && isTitleLine(lines[at - 1].trimmed()))
        --at;
    return lines[at].trimmed().mid(1).trimmed();
}

bool SplitCurrencyPair(const QString& text, QString& from, QString& to) {
    const QString word = firstWord(text.trimmed()).trimmed();
    qsizetype at = -1;
    // The rightmost of the four separators wins: "BTC-EUR/USD" splits into "BTC-EUR" and "USD".
    for (const QChar sep : {u'-', u'/', u'\\', u':'})
        at = std::max(at, word.lastIndexOf(sep));
    if (at < 0) return false;
    from = word.left(at).trimmed().toUpper();
    to = word.mid(at + 1).trimmed().toUpper();
    // A separator at either end, as in "EUR/", leaves one code empty and gives false.
    return !from.isEmpty() && !to.isEmpty();
}

QString firstWord(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}
