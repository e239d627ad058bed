/*
 * Recalculates document sheets. The mode and the active sheet pick a range, which is clamped to
 * the sheet count, and the caches of that range are reset. The sheets are then calculated in order
 * into one shared row list. Only the active sheet goes through the editor and gets results, a
 * total and a results-column layout. A RecalcFinish guard restores the editor on every exit.
 * RecalcEachSheet runs that editor path once for every sheet.
 */
#include "core/calc/recalc_document.h"

#include "core/base/editor_interface.h"
#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/calc/results_column.h"
#include "core/calc/row_list.h"
#include "core/calc/sheet_calculation.h"
#include "core/calc/totals.h"
#include "core/settings/result_format.h"
#include "engine/work_budget.h"

#include <algorithm>
#include <utility>

namespace {

struct SheetRange {
    int first = 0;
    int last = -1;
};

SheetRange sheetRange(TRecalcMode mode, int active, int count) {
    SheetRange range{active, active};
    if (mode == rmAllSheetsToCurrent) {
        range.first = 0;
    } else if (mode == rmAllSheets) {
        range.first = 0;
        range.last = count - 1;
    }
    // The last sheet is clamped to the count. With rmActive, active 5 and 3 sheets, first is 5 and
    // last is 2, so no sheet is calculated; with no sheets last is -1.
    range.last = std::min(std::max(range.last, range.first), count - 1);
    return range;
}

void clearCaches(TVDocument& doc, const SheetRange& range) {
    for (int i = range.first; i <= range.last; ++i)
        doc.GetSheet(i)->Cache.Clear();
    // Sheets before range.last keep their declared values but lose their computed flags; the
    // range's own sheets were emptied just above.
    for (int i = 0; i < range.last; ++i)
        doc.GetSheet(i)->Cache.ClearComputedFlags();
    doc.Cache().ClearComputedFlags();
}

// Puts the editor back where the user was, and gives the formulas of the
// calculation back, also when the calculation fails.
class RecalcFinish {
public:
    // The state is taken at construction, and calculateActiveSheet updates its caret column
    // through state(). The restore therefore puts the caret after any blanks inserted before it.
    explicit RecalcFinish(EditorInterface& editor) : FEditor(editor), FState(editor.state()) {}
    // Runs on every exit from the enclosing scope, an exception from the calculation included.
    ~RecalcFinish() {
        if (FormulaPool) FormulaPool->ClearUpToOne();
        FEditor.restoreState(FState);
    }
    EditorState& state() { return FState; }

private:
    EditorInterface& FEditor;
    EditorState FState;
};

// The names of the "[name]" lines among the calculated lines.
QStringList headerNames(const QStringList& lines, const TVRowList& rows) {
    QStringList names;
    for (int i = 0; i < rows.count() && i < lines.size(); ++i) {
        if (rows.row(i).I_Kind != viSheet) continue;
        const QString s = lines[i].trimmed();
        // Drops the first and last character of the trimmed line: "[Food]" gives "Food".
        names.append(s.mid(1, s.size() - 2));
    }
    return names;
}

int defaultRunSeconds = 2;

// The editor's lines with their results, unless the user changed them while
// the calculation let the window process its events: then they are left as
// the user made them (false), for the next calculation.
bool calculateActiveSheet(TVDocument& doc, EditorInterface& editor, int index, TVRowList& rows,
                          EditorState& state, QStringList& headers) {
    const quint64 eventRounds = hostEventRounds();
    QStringList lines = editor.lines();
    // The user's text before the calculation. CalculateSheet strips results from lines and may
    // rewrite them, and both the interruption test and the header names need this original.
    const QStringList input = lines;
    SheetHeaderNames.clear();
    QString widest;
    int caretColumn = state.CaretColumn;
    int caretLine = state.CaretLine;
    CalculateSheet(&doc, index, lines, rows, true, false, true, widest, caretColumn, caretLine);
    // Only the column comes back, because operator spacing moves the caret along its own line;
    // CalculateSheet leaves the caret line unchanged.
    state.CaretColumn = caretColumn;
    doc.SetCurrentTotal(statusBarTotal(doc, rows, index));
    // Both tests are needed. Events processed without any edit still let the results be written.
    if (hostEventRounds() != eventRounds && editor.lines() != input) return false;
    layoutResultsColumn(editor, lines, rows, widest);
    editor.setLines(lines);
    editor.rowsCalculated(rows);
    headers = headerNames(input, rows);
    return true;
}

} // namespace

QString statusBarTotal(TVDocument& doc, const TVRowList& rows, int sheetIndex) {
    const TTotalIdent kind = doc.ShowTotal();
    doc.SetCurrentTotalRates({});
    if (kind == tiNone || size_t(kind) >= TotalIdentNames.size()) return {};
    QString unit;
    QString error;
    // Emptied so that only this total's conversions are recorded; they are then moved out and
    // emptied again.
    doc.Rates().lineUse() = {};
    const double value = ComputeTotal(TotalIdentNames[kind], unit, error, &rows, doc.PeriodStart(),
                                      0, &doc, sheetIndex);
    doc.SetCurrentTotalRates(std::exchange(doc.Rates().lineUse(), {}));
    if (!error.isEmpty()) return error;
    QString text;
    // A percentage unit is folded into the number: 15 with unit % shows as 15% with no separate
    // unit.
    if (unit == u"%") {
        text = FormatResultTrim(value, AppOptions.RoundingKind) + u'%';
        unit.clear();
    } else {
        text = FormatResult(value, AppOptions.RoundingKind);
    }
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

void setDefaultDocumentRunSeconds(int seconds) {
    defaultRunSeconds = seconds;
}

int documentRunMilliseconds() {
    // A limit of zero or less falls back to the default; the default 2 gives 2000 milliseconds.
    const int seconds = AppOptions.CalcTimeLimit > 0 ? AppOptions.CalcTimeLimit : defaultRunSeconds;
    return seconds * 1000;
}

RecalcResult RecalcDocument(TVDocument* ADoc, EditorInterface* AEditor, TRecalcMode AMode,
                            int AActiveSheet) {
    RecalcResult result;
    if (!ADoc || !AEditor) return result;
    const WorkBudgetRun run(documentRunMilliseconds());
    const int active = std::max(AActiveSheet, 0);
    const SheetRange range = sheetRange(AMode, active, ADoc->SheetsCount());
    clearCaches(*ADoc, range);
    RecalcFinish finish(*AEditor);
    ensureFormulaPool();
    // One row list serves every sheet, and CalculateSheet clears it at the start of each.
    TVRowList rows;
    for (int i = range.first; i <= range.last; ++i) {
        TVSheet& sheet = *ADoc->GetSheet(i);
        if (sheet.PlainText) continue;
        if (i == active) {
            result.Interrupted = !calculateActiveSheet(*ADoc, *AEditor, i, rows, finish.state(),
                                                       result.SheetHeaders);
        } else {
            QString widest;
            int caretColumn = 0;
            int caretLine = 0;
            // The sheet itself is the line list here, so its lines lose any result part. They are
            // calculated without results written back and without tracking the widest line.
            CalculateSheet(ADoc, i, sheet, rows, false, false, false, widest, caretColumn,
                           caretLine);
        }
    }
    return result;
}

void RecalcEachSheet(TVDocument* ADoc, const std::function<EditorInterface*(int)>& editorFor) {
    if (!ADoc || ADoc->SheetsCount() == 0) return;
    const WorkBudgetRun run(documentRunMilliseconds());
    // RecalcDocument leaves this to its caller; here the document cache is cleared first.
    ADoc->Cache().Clear();
    clearCaches(*ADoc, {0, ADoc->SheetsCount() - 1});
    ensureFormulaPool();
    TVRowList rows;
    for (int i = 0; i < ADoc->SheetsCount(); ++i) {
        if (ADoc->GetSheet(i)->PlainText) continue;
        EditorInterface* editor = editorFor(i);
        if (!editor) continue;
        RecalcFinish finish(*editor);
        QStringList headers;
        // The interruption flag and the header names are discarded; an interrupted editor keeps
        // the user's text.
        calculateActiveSheet(*ADoc, *editor, i, rows, finish.state(), headers);
    }
}
