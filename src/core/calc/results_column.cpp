/*
 * Lays out the results column after a sheet's calculation. Result and unit widths are measured
 * over the rows, and results may be padded to end in one column. The editor's tab stop is placed
 * after the widest input. Separator lines are redrawn to span the inputs, results and units
 * together.
 */
#include "core/calc/results_column.h"

#include "core/base/editor_interface.h"
#include "core/calc/line_result.h"
#include "core/calc/row_list.h"
#include "core/settings/app_options.h"

#include <algorithm>
#include <cmath>

namespace {

// Points per pixel of the editor's text.
constexpr double pointsPerPixel = 0.75;
// The room the tab stop leaves after the widest input, in points.
constexpr int tabStopMargin = 32;
constexpr int firstLineIndent = 6;

bool showsResultColumn(const TVRow& row) {
    return row.I_Kind != viEmpty && row.I_Kind != viSheet;
}

void alignResultsRight(QStringList& lines, const TVRowList& rows, int width) {
    const int count = std::min(int(lines.size()), rows.count());
    for (int i = 0; i < count; ++i) {
        const qsizetype tab = lines[i].indexOf(AppOptions.ResultChar);
        if (tab < 0 || !showsResultColumn(rows.row(i))) continue;
        // The width is counted from the separator to the end of the line. A separator at 6 in a
        // 10-character line gives 4, so with width 8 four blanks go after the indicator.
        const int missing = width - int(lines[i].size() - tab);
        if (missing > 0)
            lines[i].insert(tab + 1 + AppOptions.ResultInd.size(), QString(missing, u' '));
    }
}

int resultsTabStop(const EditorInterface& editor, const QString& widestLine) {
    if (widestLine.isEmpty()) return AppOptions.ResultTabMinSize;
    // Pixels are turned into points and the margin is added: 200 pixels give 150 + 32 = 182,
    // raised to the option's minimum when below it.
    const int needed = roundHalfEven(editor.textWidth(widestLine) * pointsPerPixel) + tabStopMargin;
    return std::max(AppOptions.ResultTabMinSize, needed);
}

// Separator lines of a width in characters; a group or title line wider
// than that widens the separators below it.
void widenSeparators(QStringList& lines, const TVRowList& rows, int width) {
    const int count = std::min(int(lines.size()), rows.count());
    for (int i = 0; i < count; ++i) {
        const TVRow& row = rows.row(i);
        // A separator comment is redrawn as its first non-blank character repeated width times. A
        // wider group or title line widens only the separators after it.
        if (row.I_Kind == viComment && row.R_Value == 1) {
            const QString line = lines[i].trimmed();
            if (lines[i].size() != width && !line.isEmpty())
                lines[i] = QString(std::max(width, 0), line[0]);
        } else if ((row.I_Kind == viGroup || row.I_Kind == viTitle) && lines[i].size() > width) {
            width = int(lines[i].size());
        }
    }
}

} // namespace

void layoutResultsColumn(EditorInterface& editor, QStringList& lines, const TVRowList& rows,
                         const QString& widestLine) {
    int resultWidth = 0;
    int unitWidth = 0;
    for (int i = 0; i < rows.count(); ++i) {
        if (showsResultColumn(rows.row(i)))
            resultWidth = std::max(resultWidth, int(rows.text(i).size()));
        unitWidth = std::max(unitWidth, int(rows.row(i).R_Unit.size()));
    }
    if (AppOptions.ResultTabAlignRight) alignResultsRight(lines, rows, resultWidth);

    const int tabStop = resultsTabStop(editor, widestLine);
    if (editor.tabStops() != QList<int>{tabStop}) editor.setTabStop(tabStop, firstLineIndent);

    // At least 1, so the division below never divides by zero.
    const int charWidth = std::max(editor.textWidth(QStringLiteral("_")), 1);
    // Grows slowly with the longest unit: 3 characters give round(ln 6 + 2) = 4. Without units the
    // room is 0, and the log of zero is never taken.
    const int unitRoom = unitWidth == 0 ? 0 : roundHalfEven(std::log(2.0 * unitWidth) + 2);
    // The tab stop minus its margin, in characters: 182 points with 8-pixel characters give 150 /
    // 6 = 25.
    const int inputRoom = roundHalfEven((tabStop - tabStopMargin) / (charWidth * pointsPerPixel));
    widenSeparators(lines, rows, resultWidth + unitRoom + inputRoom);
}
