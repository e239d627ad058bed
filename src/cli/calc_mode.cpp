// vexal-calc [options] FILE: calculates every sheet of a document the way the
// window shows it and prints the result. The document is never written.
#include "cli/calc_options.h"
#include "cli/calc_output.h"
#include "cli/modes.h"
#include "core/app_options.h"
#include "core/calc_today.h"
#include "core/curl_runner.h"
#include "core/document.h"
#include "core/exchange_rates.h"
#include "core/recalc_document.h"
#include "core/row_list.h"
#include "core/text_lines_editor.h"
#include "core/used_files.h"
#include "engine/host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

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

// Nobody is there to ask whether a document may contact a host: it may not,
// and a note on standard error says how to allow it.
class CalcHost : public HostInterface {
public:
    explicit CalcHost(QTextStream& err) : FErr(err) {}
    bool allowHost(const QString& hostName, const QString& address) override {
        FErr << "vexal-calc: not downloading " << address << ": " << hostName
             << " is not an allowed host (allow it with --allow-host " << hostName << ")\n";
        FErr.flush();
        return false;
    }

private:
    QTextStream& FErr;
};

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
    if (file.size() > maxDocumentFileSize) {
        error = QStringLiteral("cannot read %1: larger than %2 MB")
                    .arg(fileName)
                    .arg(maxDocumentFileSize / (1024 * 1024));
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
    for (const QString& hostName : options.allowedHosts)
        allowDownloadHost(hostName);
    return true;
}

bool loadInput(const CalcOptions& options, TVDocument& doc, QString& error) {
    if (!options.lines.isEmpty()) {
        doc.GetSheet(0)->setLines(options.lines);
        return true;
    }
    if (options.inputFile == u"-") {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read standard input");
            return false;
        }
        doc.loadFromBytes(input.readAll());
        return true;
    }
    if (!readableFile(options.inputFile, error)) return false;
    doc.LoadFromFile(options.inputFile);
    // Used files are searched beside the document first.
    AppOptions._CurrentFileName = QFileInfo(options.inputFile).absoluteFilePath();
    return true;
}

// Each sheet in turn as the active sheet, the sheets before it calculated
// first, its results written back.
CalculatedDocument calculateDocument(TVDocument& doc, bool keepRows) {
    std::vector<std::unique_ptr<CapturingEditor>> editors(size_t(doc.SheetsCount()));
    CalculatedDocument result;
    bool haveTotal = false;
    RecalcEachSheet(&doc, [&](int i) {
        // The total shown is the first sheet's, taken before the next one.
        if (i > 0 && !haveTotal) {
            result.total = doc.CurrentTotal();
            haveTotal = true;
        }
        editors[size_t(i)] = std::make_unique<CapturingEditor>(doc.GetSheet(i)->lines(), keepRows);
        return editors[size_t(i)].get();
    });
    if (!haveTotal) result.total = doc.CurrentTotal();
    for (int i = 0; i < doc.SheetsCount(); ++i) {
        TVSheet& sheet = *doc.GetSheet(i);
        CalculatedSheet shown{doc.sheetName(i), sheet.HiddenFlag, sheet.lines(), {}};
        if (CapturingEditor* editor = editors[size_t(i)].get()) {
            sheet.setLines(editor->lines());
            shown.lines = editor->lines();
            shown.rows = std::move(editor->rows());
        }
        result.sheets.push_back(std::move(shown));
    }
    return result;
}

bool anyError(const CalculatedDocument& doc) {
    for (const CalculatedSheet& sheet : doc.sheets)
        for (const TVRow& row : sheet.rows)
            if (row.R_Kind == vrError) return true;
    return false;
}

} // namespace

int runCalcMode(const QStringList& args, QTextStream& out, QTextStream& err) {
    CalcOptions options;
    QString error;
    TVDocument doc;
    CalcHost calcHost(err);
    setHost(&calcHost);
    struct HostReset {
        ~HostReset() { setHost(nullptr); }
    } hostReset;
    if (!parseCalcOptions(args, options, error) || !loadSettings(options, error) ||
        !loadInput(options, doc, error)) {
        err << "vexal-calc: " << error << "\n";
        return 2;
    }
    // Rows are kept only for the JSON output and the error check.
    const bool keepRows = options.format == CalcOutputFormat::Json || options.strict;
    const CalculatedDocument calculated = calculateDocument(doc, keepRows);
    switch (options.format) {
    case CalcOutputFormat::Text:
        writeCalculatedText(calculated, out);
        break;
    case CalcOutputFormat::Json:
        writeCalculatedJson(calculated, out);
        break;
    case CalcOutputFormat::Csv:
        writeCalculatedCsv(calculated, out);
        break;
    }
    return options.strict && anyError(calculated) ? 1 : 0;
}
