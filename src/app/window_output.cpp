// Export and Print: the sheets are calculated as the command-line
// calculator calculates them and written by the same writers, so the window
// and a script make the same files.
#include "app/recalc_scheduler.h"
#include "app/vexal_window.h"
#include "core/core_info.h"
#include "core/document.h"
#include "core/export_file.h"
#include "core/print_page.h"
#include "core/skin.h"
#include "engine/file_utils.h"
#include "panels/ui_texts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

namespace {}

namespace {

// The hourglass and a status text while a file is written; the previous
// ones come back on every path.
class BusyStatus {
public:
    BusyStatus(QLabel* label, const QString& text) : FLabel(label), FPrevious(label->text()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FLabel->setText(text);
    }
    ~BusyStatus() {
        FLabel->setText(FPrevious);
        QApplication::restoreOverrideCursor();
    }

private:
    QLabel* FLabel;
    QString FPrevious;
};

std::vector<const TVOutputSheet*> visibleSheets(const std::vector<TVOutputSheet>& sheets) {
    std::vector<const TVOutputSheet*> shown;
    for (const TVOutputSheet& sheet : sheets)
        if (!sheet.hidden) shown.push_back(&sheet);
    return shown;
}

// The settings of the writers, with the display texts of the total keywords.
TVOutputSettings outputSettings(const TAppSkin& skin) {
    TVOutputSettings settings = TVOutputSettings::fromOptions(skin);
    for (int kind = 1; kind < int(settings.totalTexts.size()); ++kind)
        settings.totalTexts[size_t(kind)] =
            uiText(QStringLiteral("str_totals_%1").arg(kind), settings.totalTexts[size_t(kind)]);
    return settings;
}

} // namespace

QString TfrmVexal::outputBaseName() const {
    return ::outputBaseName(FFileName, FProposedFileName, applicationTitle());
}

std::vector<TVOutputSheet> TfrmVexal::calculateOutputSheets() {
    flushRecalc();
    StoreEditorToSheet();
    std::vector<TVOutputSheet> sheets = CalculateOutputSheets(*FDocument);
    // The calculation went through every sheet: the shown one is calculated
    // again, so its variables and colours are its own.
    FRecalc->setMode(rmAllSheetsToCurrent);
    FRecalc->runNow(false);
    return sheets;
}

void TfrmVexal::acExportExecute(bool all) {
    if (!SheetPageShown()) return;
    const int visible = FDocument->VisibleSheetsCount(false);
    QString base = outputBaseName();
    if (!all && (AppOptions.ShowSingleSheet || visible > 1))
        base += QStringLiteral(" - ") + FDocument->sheetName(FCurrentPage);
    const QString folder = saveStartFolder(FFileName);
    const QString target = Dialogs.saveFileName(uiText(QStringLiteral("str_export")),
                                                folder + base + QStringLiteral(".html"),
                                                uiText(QStringLiteral("ff_export")));
    if (target.isEmpty()) return;
    BusyStatus busy(lbRowCol, uiText(QStringLiteral("pg_exporting")));
    const std::vector<TVOutputSheet> sheets = calculateOutputSheets();
    TVExportJob job;
    if (all) {
        for (const TVOutputSheet& sheet : sheets)
            job.sheets.push_back(&sheet);
        job.multiSheet = isMultiSheet(job.sheets);
    } else if (FCurrentPage >= 0 && FCurrentPage < int(sheets.size())) {
        job.sheets.push_back(&sheets[size_t(FCurrentPage)]);
    }
    job.allSheets = all;
    job.title = QFileInfo(target).completeBaseName();
    // Pages and rich text take the colours of the skin for printing.
    TAppSkin skin = AppOptions.Skin;
    const TExportFormat format = ExportFormatOf(target);
    if ((format == TExportFormat::Html || format == TExportFormat::Pdf ||
         format == TExportFormat::Rtf) &&
        AppOptions.printSkin != AppOptions.Skin.Name)
        SelectSkin(skin, AppOptions.printSkin);
    QString written;
    QString error;
    if (!WriteExportFile(target, job, outputSettings(skin), written, error)) {
        showMessage(uiText(QStringLiteral("msg_cannotwritefile")) + QStringLiteral("\n\n") + error,
                    QMessageBox::Critical);
        return;
    }
    Dialogs.openUrl(QUrl::fromLocalFile(written));
}

void TfrmVexal::acPrintExecute(bool all) {
    if (!SheetPageShown()) return;
    const QString base = outputBaseName();
    QString pdfTarget;
    if (AppOptions.PrintToPDF) {
        const QString folder = saveStartFolder(FFileName);
        pdfTarget = Dialogs.saveFileName(uiText(QStringLiteral("str_print")),
                                         folder + base + QStringLiteral(".pdf"),
                                         uiText(QStringLiteral("ff_pdf")));
        if (pdfTarget.isEmpty()) return;
    }
    BusyStatus busy(lbRowCol, uiText(QStringLiteral("pg_printing")));
    const std::vector<TVOutputSheet> sheets = calculateOutputSheets();
    QString title = base;
    std::vector<const TVOutputSheet*> printed;
    if (all) {
        printed = visibleSheets(sheets);
    } else if (FCurrentPage >= 0 && FCurrentPage < int(sheets.size())) {
        // The sheet on the screen, even one shown while hidden sheets are.
        printed.push_back(&sheets[size_t(FCurrentPage)]);
        if (AppOptions.ShowSingleSheet || visibleSheets(sheets).size() > 1)
            title += QStringLiteral(" - ") + FDocument->sheetName(FCurrentPage);
    }
    const TVOutputSettings settings = outputSettings(AppOptions.Skin);
    const QString rows = PrintRows(printed, all && printed.size() > 1, settings);
    const QString page = PrintPage(ReadPrintTemplate(AppOptions.FolderSkins, AppOptions.printSkin),
                                   title, rows, settings);
    const QString pageFile =
        UniqueFileName(AppOptions.FolderTemp, QStringLiteral("prn"), QStringLiteral(".html"));
    QString written;
    QString error;
    if (pageFile.isEmpty() || !WritePrintFile(page, pageFile, pdfTarget, written, error)) {
        showMessage(uiText(QStringLiteral("msg_cannotwritefile")) + QStringLiteral("\n\n") +
                        (error.isEmpty() ? AppOptions.FolderTemp : error),
                    QMessageBox::Critical);
        return;
    }
    Dialogs.openUrl(QUrl::fromLocalFile(written));
}
