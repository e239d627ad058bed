// Calculating a whole document as the window does, for the calculator and
// the dump of the command line.
#include "cli/document_calculation.h"

#include "core/app_options.h"
#include "core/calc_today.h"
#include "core/curl_runner.h"
#include "core/document.h"
#include "core/exchange_rates.h"
#include "core/recalc_document.h"
#include "core/row_list.h"
#include "core/text_lines_editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The editor of one sheet, keeping the rows its calculation hands over when
// they are wanted.
class CapturingEditor : public TextLinesEditor {
public:
    CapturingEditor(const QStringList& lines, bool keepRows)
        : TextLinesEditor(lines), FKeepRows(keepRows) {}
    void rowsCalculated(const TVRowList& rows) override {
        FRows.clear();
        if (!FKeepRows) return;
        FRows.reserve(size_t(rows.count()));
        for (int i = 0; i < rows.count(); ++i)
            FRows.push_back(rows.row(i));
    }
    std::vector<TVRow>& rows() { return FRows; }

private:
    bool FKeepRows;
    std::vector<TVRow> FRows;
};

} // namespace

bool readableFile(const QString& fileName, QString& error) {
    const QFileInfo info(fileName);
    if (info.isDir()) {
        error = QStringLiteral("cannot read %1: it is a folder").arg(fileName);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool loadSettings(const CalcOptions& options, QString& error) {
    if (!options.settingsFile.isEmpty() && !readableFile(options.settingsFile, error)) return false;
    QString program = QCoreApplication::applicationFilePath();
    if (!options.dataFolder.isEmpty()) {
        if (!QFileInfo(options.dataFolder).isDir()) {
            error = QStringLiteral("no data folder %1").arg(options.dataFolder);
            return false;
        }
        program = QDir(options.dataFolder).absoluteFilePath(QStringLiteral("vexal-calc"));
    }
    loadReadOnlyAppOptions(program, options.settingsFile, options.overrides);
    setCalcToday(options.today);
    setRatesToday(options.today);
    setRatesOffline(options.offline);
    if (options.offline) CurlPath.clear();
    return true;
}

CalculatedDocument calculateDocument(TVDocument& doc, bool keepRows) {
    CalculatedDocument result;
    const int active = doc.ActiveSheetIndex();
    for (int i = 0; i < doc.SheetsCount(); ++i) {
        TVSheet& sheet = *doc.GetSheet(i);
        CalculatedSheet shown{doc.sheetName(i), sheet.HiddenFlag, sheet.lines(), {}};
        if (!sheet.PlainText) {
            CapturingEditor editor(sheet.lines(), keepRows);
            doc.Cache().Clear();
            RecalcDocument(&doc, &editor, rmAllSheetsToCurrent, i);
            sheet.setLines(editor.lines());
            shown.lines = editor.lines();
            shown.rows = std::move(editor.rows());
        }
        if (i == active) result.total = sheet.PlainText ? QString() : doc.CurrentTotal();
        result.sheets.push_back(std::move(shown));
    }
    return result;
}
