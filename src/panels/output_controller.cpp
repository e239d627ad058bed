/*
 * Exports or prints the shown sheet or every sheet: a target is chosen first, the sheets are
 * calculated through the host, and the page or file is written while a busy status shows. Success
 * opens the written file through the dialogs; a write failure shows the error in a message box.
 */
#include "panels/output_controller.h"

#include "core/base/core_info.h"
#include "core/calc/document.h"
#include "core/output/export_file.h"
#include "core/output/output_plan.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "panels/sheet_host.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QUrl>

namespace {

// The hourglass and a status text while a file is written; the previous
// ones come back on every path.
class BusyStatus {
public:
    // The label's previous text is saved so the destructor can restore it.
    BusyStatus(QLabel* label, const QString& text) : FLabel(label), FPrevious(label->text()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FLabel->setText(text);
    }
    // Runs when the object leaves scope, including the early returns after a failed write.
    ~BusyStatus() {
        FLabel->setText(FPrevious);
        QApplication::restoreOverrideCursor();
    }

private:
    QLabel* FLabel;
    QString FPrevious;
};

} // namespace

OutputController::OutputController(SheetHost& host, QLabel* statusLabel)
    : FHost(host), FStatus(statusLabel) {
}

// The document's name, or the program's for a document without one.
QString OutputController::baseName() const {
    const QString name = FHost.documentName();
    return name.isEmpty() ? applicationTitle() : name;
}

void OutputController::showWriteFailure(const QString& error) {
    FHost.dialogs().message(QMessageBox::Critical, applicationTitle(),
                            uiText(QStringLiteral("msg_cannotwritefile")) + QStringLiteral("\n\n") +
                                error,
                            QMessageBox::Ok);
}

std::vector<TVOutputSheet> OutputController::calculateSheets() {
    // A pending recalculation is run and the editor's text stored first, so the output sees the
    // document as edited.
    FHost.flushRecalc();
    FHost.storeEditor();
    std::vector<TVOutputSheet> sheets = CalculateOutputSheets(FHost.document());
    // Recalculating up to the shown sheet afterwards, not counted as an edit, returns the shown
    // sheet to its own state.
    FHost.recalculate(SheetHost::Recalc::UpToShown, false);
    return sheets;
}

void OutputController::exportSheets(bool all) {
    const int shown = FHost.shownSheet();
    // Nothing happens while the home page is shown.
    if (shown < 0) return;
    const TVDocument& document = FHost.document();
    QString base = baseName();
    if (!all)
        base = sheetOutputName(base, document.sheetName(shown), document.VisibleSheetsCount(false));
    const QString folder = saveStartFolder(FHost.fileName());
    const QString target = FHost.dialogs().saveFileName(uiText(QStringLiteral("str_export")),
                                                        folder + base + QStringLiteral(".html"),
                                                        uiText(QStringLiteral("ff_export")));
    // A cancelled save dialog writes nothing.
    if (target.isEmpty()) return;
    BusyStatus busy(FStatus, uiText(QStringLiteral("pg_exporting")));
    const std::vector<TVOutputSheet> sheets = calculateSheets();
    const TVExportPlan plan = planExport(sheets, {all, FHost.shownSheet()}, target);
    QString written;
    QString error;
    if (!WriteExportFile(target, plan.job, plan.settings, written, error)) {
        showWriteFailure(error);
        return;
    }
    FHost.dialogs().openUrl(QUrl::fromLocalFile(written));
}

void OutputController::print(bool all) {
    if (FHost.shownSheet() < 0) return;
    const QString base = baseName();
    QString pdfTarget;
    // When printing goes to PDF, the file is asked for before any work starts; cancelling ends the
    // print.
    if (AppOptions.PrintToPDF) {
        const QString folder = saveStartFolder(FHost.fileName());
        pdfTarget = FHost.dialogs().saveFileName(uiText(QStringLiteral("str_print")),
                                                 folder + base + QStringLiteral(".pdf"),
                                                 uiText(QStringLiteral("ff_pdf")));
        if (pdfTarget.isEmpty()) return;
    }
    BusyStatus busy(FStatus, uiText(QStringLiteral("pg_printing")));
    const std::vector<TVOutputSheet> sheets = calculateSheets();
    const QString page = printPlanPage(planPrint(sheets, {all, FHost.shownSheet()}, base));
    // The print page is first written to a new file in the temporary folder.
    const QString pageFile =
        UniqueFileName(AppOptions.FolderTemp, QStringLiteral("prn"), QStringLiteral(".html"));
    QString written;
    QString error;
    if (pageFile.isEmpty() || !WritePrintFile(page, pageFile, pdfTarget, written, error)) {
        // When no file name could be made, or the writer gives no error text, the temporary folder
        // is shown as the failure.
        showWriteFailure(error.isEmpty() ? AppOptions.FolderTemp : error);
        return;
    }
    FHost.dialogs().openUrl(QUrl::fromLocalFile(written));
}
