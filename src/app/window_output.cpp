// Export and Print: the sheets are calculated as the command-line
// calculator calculates them, planned by the same plan and written by the
// same writers, so the window and a script make the same files.
#include "app/recalc_scheduler.h"
#include "app/vexal_window.h"
#include "core/core_info.h"
#include "core/document.h"
#include "core/export_file.h"
#include "core/output_plan.h"
#include "engine/file_utils.h"
#include "panels/status_bar_controller.h"
#include "panels/ui_texts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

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
    QString base = outputBaseName();
    if (!all)
        base = sheetOutputName(base, FDocument->sheetName(FCurrentPage),
                               FDocument->VisibleSheetsCount(false));
    const QString folder = saveStartFolder(FFileName);
    const QString target = Dialogs.saveFileName(uiText(QStringLiteral("str_export")),
                                                folder + base + QStringLiteral(".html"),
                                                uiText(QStringLiteral("ff_export")));
    if (target.isEmpty()) return;
    BusyStatus busy(FStatus->messageLabel(), uiText(QStringLiteral("pg_exporting")));
    const std::vector<TVOutputSheet> sheets = calculateOutputSheets();
    const TVExportPlan plan = planExport(sheets, {all, FCurrentPage}, target);
    QString written;
    QString error;
    if (!WriteExportFile(target, plan.job, plan.settings, written, error)) {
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
    BusyStatus busy(FStatus->messageLabel(), uiText(QStringLiteral("pg_printing")));
    const std::vector<TVOutputSheet> sheets = calculateOutputSheets();
    const QString page = printPlanPage(planPrint(sheets, {all, FCurrentPage}, base));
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
