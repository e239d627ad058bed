/*
 * Handles the two exchange-rate commands: replacing the rates stored in the document, and fetching
 * the latest rates, then recalculating every sheet and reporting the result in a message.
 */
#include "panels/rates_controller.h"

#include "core/base/core_info.h"
#include "core/calc/rates_refresh.h"
#include "core/money/exchange_rates.h"
#include "panels/sheet_host.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"

RatesController::RatesController(SheetHost& host) : FHost(host) {
}

void RatesController::showMessage(const QString& text, QMessageBox::Icon icon) {
    FHost.dialogs().message(icon, applicationTitle(), text, QMessageBox::Ok);
}

void RatesController::refreshStored() {
    if (FHost.shownSheet() < 0) return;
    FHost.flushRecalc();
    FHost.storeEditor();
    // The count of changed amounts is shown in the final message; the document is marked modified
    // whatever the count.
    const int changed = refreshStoredRates(FHost.document());
    FHost.recalculate(SheetHost::Recalc::All, false);
    FHost.setDocumentModified(true);
    showMessage(uiText(QStringLiteral("str_ratesRefreshed")).arg(changed),
                QMessageBox::Information);
}

void RatesController::updateLatest() {
    // A second call while one is running returns at once.
    if (FUpdating) return;
    FUpdating = true;
    FHost.showStatus(uiText(QStringLiteral("pg_downloadingexrates")));
    QString day, error;
    const bool ok = updateLatestRates(day, error);
    FUpdating = false;
    // The callback runs whether or not the download succeeded.
    if (onDownloadDone) onDownloadDone();
    if (!ok) {
        showMessage(uiText(QStringLiteral("str_ratesNotUpdated")).arg(error), QMessageBox::Warning);
        return;
    }
    if (FHost.shownSheet() >= 0) {
        const QString before = FHost.editorText();
        FHost.storeEditor();
        FHost.recalculate(SheetHost::Recalc::All, false);
        // The document is marked modified only when it already was or the recalculation changed
        // the editor's text.
        FHost.setDocumentModified(FHost.documentModified() || FHost.editorText() != before);
    }
    showMessage(uiText(QStringLiteral("str_ratesObtained")).arg(day), QMessageBox::Information);
}
