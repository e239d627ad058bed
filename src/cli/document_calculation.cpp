// Calculating a whole document as the window does, for the calculator and
// the dump of the command line.
#include "cli/document_calculation.h"

#include "core/base/text_lines_editor.h"
#include "core/calc/calc_today.h"
#include "core/calc/document.h"
#include "core/calc/recalc_document.h"
#include "core/calc/row_list.h"
#include "core/calc/used_files.h"
#include "core/lang/lang_consts.h"
#include "core/lang/lang_manager.h"
#include "core/money/curl_runner.h"
#include "core/money/exchange_rates.h"
#include "core/output/sheet_output.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <memory>
#include <vector>

namespace {

// Only checks that the file opens and is not above the size limit; nothing is read, and the file
// closes when it goes out of scope.
bool readableFile(const QString& fileName, QString& error) {
    const QFileInfo info(fileName);
    // A folder is checked before the open, so it gets its own message.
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
        // The limit is shown in whole megabytes, its byte count divided by 1024 times 1024.
        error = QStringLiteral("cannot read %1: larger than %2 MB")
                    .arg(fileName)
                    .arg(maxDocumentFileSize / (1024 * 1024));
        return false;
    }
    return true;
}

// Error texts and total captions follow the interface language of the
// settings (settings.lang); a language without files leaves them English
// and says so, so a typing error in the code does not pass unnoticed.
void loadInterfaceLanguage() {
    // The texts are reset to English first, so they stay English when no language code is set.
    ResetLangConsts();
    if (AppOptions.LangCode.isEmpty()) return;
    TLanguageManager& manager = LangManager();
    manager.SetFolder(AppOptions.FolderData + QStringLiteral("Langs"));
    manager.SetLanguageCode(AppOptions.LangCode);
    // A language that fails is reported on standard error but does not stop the calculation.
    if (!manager.LastError().isEmpty())
        QTextStream(stderr) << "vexal-calc: " << manager.LastError() << Qt::endl;
    // The language texts load only when the manager has kept a language code.
    if (!manager.LanguageCode().isEmpty()) manager.LoadLangConsts();
}

} // namespace

bool loadSettings(const CalcOptions& options, QString& error) {
    // This check and the data-folder check both return before any setting is loaded, so a bad
    // --ini or --data leaves the current settings unchanged.
    if (!options.settingsFile.isEmpty() && !readableFile(options.settingsFile, error)) return false;
    QString program = QCoreApplication::applicationFilePath();
    if (!options.dataFolder.isEmpty()) {
        if (!QFileInfo(options.dataFolder).isDir()) {
            error = QStringLiteral("no data folder %1").arg(options.dataFolder);
            return false;
        }
        // With --data, the program path passed on is a file named vexal-calc inside that folder
        // instead of the running program's path.
        program = QDir(options.dataFolder).absoluteFilePath(QStringLiteral("vexal-calc"));
    }
    loadReadOnlyAppOptions(program, options.settingsFile, options.overrides);
    // This has to follow loading the settings, because it reads LangCode and FolderData from them.
    loadInterfaceLanguage();
    // The calculation and the exchange rates both get the same --today value.
    setCalcToday(options.today);
    setRatesToday(options.today);
    setRatesOffline(options.offline);
    if (options.offline) CurlPath.clear();
    // Each --allow-host name is added in turn; without the option no host is added here.
    for (const QString& hostName : options.allowedHosts)
        allowDownloadHost(hostName);
    return true;
}

CalculatedDocument calculateDocument(TVDocument& doc, bool keepRows, bool keepLooks) {
    // One slot per sheet, filled by the callback; the editors hold each sheet's results until they
    // are collected below, and a slot left empty marks a sheet that was not calculated.
    std::vector<std::unique_ptr<TVCapturingEditor>> editors(size_t(doc.SheetsCount()));
    CalculatedDocument result;
    const int active = doc.ActiveSheetIndex();
    bool haveTotal = false;
    // The callback gets a sheet index and returns an editor built from that sheet's lines, which
    // keeps rows when keepRows is set and colours only when keepLooks passes the document.
    RecalcEachSheet(&doc, [&](int i) {
        // The status-bar total is the active sheet's, taken before the next
        // sheet is calculated.
        if (i > active && !haveTotal) {
            // Example: with three sheets and sheet 1 active, the total is taken when index 2
            // comes, after sheet 1 has been calculated.
            result.total = doc.CurrentTotal();
            result.totalRates = doc.CurrentTotalRates();
            haveTotal = true;
        }
        editors[size_t(i)] = std::make_unique<TVCapturingEditor>(doc.GetSheet(i)->lines(), keepRows,
                                                                 keepLooks ? &doc : nullptr, i);
        return editors[size_t(i)].get();
    });
    // When no index after the active sheet comes, for instance when the active sheet is the last
    // one, the total is taken once every sheet is done.
    if (!haveTotal) {
        result.total = doc.CurrentTotal();
        result.totalRates = doc.CurrentTotalRates();
    }
    const TVSheet* shownSheet = doc.GetSheet(active);
    // A plain-text or missing active sheet shows no total, so the total and its rates are emptied.
    if (!shownSheet || shownSheet->PlainText) {
        result.total.clear();
        result.totalRates = {};
    }
    for (int i = 0; i < doc.SheetsCount(); ++i) {
        TVSheet& sheet = *doc.GetSheet(i);
        // A sheet without an editor keeps its stored lines, with empty rows, colours and rate
        // notes.
        CalculatedSheet shown{doc.sheetName(i), sheet.HiddenFlag, sheet.lines(), {}, {}, {}};
        if (TVCapturingEditor* editor = editors[size_t(i)].get()) {
            // The results are written back into the document's sheet as well as into the returned
            // copy, so the document is changed by the calculation.
            sheet.setLines(editor->lines());
            shown.lines = editor->lines();
            shown.rows = std::move(editor->rows());
            shown.looks = std::move(editor->looks());
            shown.otherDayRates = std::move(editor->otherDayRates());
        }
        result.sheets.push_back(std::move(shown));
    }
    return result;
}
