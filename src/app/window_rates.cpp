// Exchange rates on purpose: the rates kept with the document replaced by
// the current ones, and the latest rates fetched now.
#include "app/input_editor.h"
#include "app/vexal_window.h"
#include "core/calc/rates_refresh.h"
#include "core/money/exchange_rates.h"
#include "panels/ui_texts.h"

// Edit > Refresh stored rates: the document's rates become those the rates
// files give now; the message counts the amounts that changed.
void TfrmVexal::acRefreshRatesExecute() {
    if (!SheetPageShown()) return;
    recalculateNow();
    StoreEditorToSheet();
    const int changed = refreshStoredRates(*FDocument);
    FRecalc->setMode(rmAllSheets);
    FRecalc->runNow(false);
    SetModified(true);
    showMessage(uiText(QStringLiteral("str_ratesRefreshed")).arg(changed));
}

// Edit > Update exchange rates: the latest rates fetched now. The window
// goes on while curl runs; the calculation then reads the new files.
void TfrmVexal::acUpdateRatesExecute() {
    if (FUpdatingRates) return;
    FUpdatingRates = true;
    showStatus(uiText(QStringLiteral("pg_downloadingexrates")));
    QString day, error;
    const bool ok = updateLatestRates(day, error);
    FUpdatingRates = false;
    showCaretStatus();
    if (!ok) {
        showMessage(uiText(QStringLiteral("str_ratesNotUpdated")).arg(error), QMessageBox::Warning);
        return;
    }
    if (SheetPageShown()) {
        const QString before = reInput->text();
        FRecalc->setMode(rmAllSheets);
        StoreEditorToSheet();
        FRecalc->runNow(false);
        SetModified(FModified || reInput->text() != before);
    }
    showMessage(uiText(QStringLiteral("str_ratesObtained")).arg(day));
}
