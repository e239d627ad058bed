#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "panels/sheet_tabs_controller.h"
#include "panels/ui_texts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Ctrl+Tab and Ctrl+Shift+Tab belong to the window whatever control has
// the focus, so they are taken before any control sees them. Alt with a
// digit of a page that does not exist does nothing: it would otherwise
// reach the editor and type the digit.
class PageKeyFilter : public QObject {
public:
    PageKeyFilter(TfrmVexal* window, std::function<void(bool)> onSwitch)
        : QObject(window), FWindow(window), FSwitch(std::move(onSwitch)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        if (static_cast<QWidget*>(watched)->window() != FWindow) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::AltModifier && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9)
            return !FWindow->action(QStringLiteral("acPage%1").arg(key->key() - Qt::Key_0))
                        ->isEnabled();
        if (!(mods & Qt::ControlModifier)) return false;
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
        const bool back = key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        FSwitch(!back);
        return true;
    }

private:
    TfrmVexal* FWindow;
    std::function<void(bool)> FSwitch;
};

} // namespace

void TfrmVexal::createSheetCommands() {
    shpHomeDot->onClick = [this] { ShowPage(-1); };
    shpHomeDot->onHover = [this](bool entered) { dotHover(shpHomeDot, entered); };
    qApp->installEventFilter(
        new PageKeyFilter(this, [this](bool forward) { switchPageByTab(forward); }));
}

void TfrmVexal::updateSheetCommands() {
    FActions.refresh();
    const bool sheetShown = SheetPageShown();
    const TVSheet* active = FDocument->GetSheet(FCurrentPage);
    const bool activeHidden = sheetShown && active && active->HiddenFlag;
    action("acHomePage")->setChecked(!sheetShown);
    action("miMarkSheetHidden")->setChecked(activeHidden);
    action("miShowHiddenSheets")->setChecked(AppOptions.ShowHiddenPages);
    for (int k = 1; k <= 9; ++k) {
        QAction* page = action(QStringLiteral("acPage%1").arg(k));
        const bool exists = k <= FDocument->SheetsCount();
        page->setText(QStringLiteral("%1. ").arg(k) + FDocument->sheetName(k - 1));
        page->setChecked(exists && sheetShown && FDocument->ActiveSheetIndex() == k - 1);
    }
}

void TfrmVexal::acAddSheetExecute() {
    ShowPage(AddSheet(QString()));
}

// Deletes the shown sheet without asking and shows the one now at its
// place, or the last one.
void TfrmVexal::acDelSheetExecute() {
    recalculateNow();
    updateSheetCommands();
    const int p = FCurrentPage;
    if (p < 0 || !action("acDelSheet")->isEnabled()) return;
    DeleteSheetAt(p);
    ShowPage(std::min(p, FDocument->SheetsCount() - 1));
}

void TfrmVexal::acRenameSheetExecute() {
    updateSheetCommands();
    const int p = FCurrentPage;
    if (p < 0 || p >= FSheetTabs->count() || !action("acRenameSheet")->isEnabled()) return;
    bool ok = false;
    const QString name =
        Dialogs.input(applicationTitle(), action("acRenameSheet")->statusTip() + QLatin1Char(':'),
                      FSheetTabs->tabName(p), ok);
    if (!ok) return;
    // Any text is taken, an empty one too: the next rebuild names it.
    FSheetTabs->renameTab(p, name);
    FDocument->Sheets()[size_t(p)].Name = name;
    FDots[size_t(p)]->setToolTip(name);
    SetModified(true);
    updateSheetCommands();
}

// A copy of the shown sheet, with its current text, right after it; the
// shown page stays.
void TfrmVexal::acDuplicateSheetExecute() {
    updateSheetCommands();
    const int p = FCurrentPage;
    if (p < 0 || !action("acDuplicateSheet")->isEnabled()) return;
    const QString copy = uiText(QStringLiteral("str_acopy"));
    QString name = FDocument->sheetName(p);
    if (!name.contains(copy, Qt::CaseSensitive))
        name += QStringLiteral(" (") + copy + QLatin1Char(')');
    StoreEditorToSheet();
    const int index = InsertSheetAt(p + 1, name);
    FDocument->GetSheet(index)->Assign(*FDocument->GetSheet(p));
    RebuildSheetTabs();
}

// Exchanges the shown sheet with its neighbour, hidden or not; the moved
// sheet stays shown with its edits. Like deleting and hiding, it first runs
// a calculation still pending from typing, so that the page switch it ends
// with is never put off.
void TfrmVexal::moveSheet(int delta) {
    recalculateNow();
    updateSheetCommands();
    const int p = FCurrentPage;
    const int q = p + delta;
    if (p < 0 || q < 0 || q >= FDocument->SheetsCount() || !action("acMoveLeft")->isEnabled())
        return;
    StoreEditorToSheet();
    std::swap(FDocument->Sheets()[size_t(p)], FDocument->Sheets()[size_t(q)]);
    SetModified(true);
    BeginRedrawLock();
    RebuildSheetTabs();
    FDocument->SetActiveSheetIndex(q);
    ShowPage(q);
    EndRedrawLock();
}

void TfrmVexal::miMarkSheetHiddenClick() {
    recalculateNow();
    const int p = FCurrentPage;
    TVSheet* sheet = FDocument->GetSheet(p);
    if (!sheet) return;
    sheet->HiddenFlag = !sheet->HiddenFlag;
    SetModified(true);
    StoreEditorToSheet();
    RebuildSheetTabs();
    ShowPage(p);
}

void TfrmVexal::miShowHiddenSheetsClick() {
    recalculateNow();
    AppOptions.ShowHiddenPages = !AppOptions.ShowHiddenPages;
    if (SheetPageShown()) StoreEditorToSheet();
    RebuildSheetTabs();
    ShowPage(FCurrentPage);
}

// Alt+1 ... Alt+9: a hidden sheet is reached by showing hidden sheets first.
void TfrmVexal::acPageExecute(int k) {
    const TVSheet* sheet = FDocument->GetSheet(k - 1);
    if (!sheet) return;
    if (sheet->HiddenFlag && !AppOptions.ShowHiddenPages) miShowHiddenSheetsClick();
    ShowPage(k - 1);
}
