#include "app/vexal_window.h"
#include "core/base/text_lines.h"
#include "panels/completion_controller.h"
#include "panels/sheet_tabs_controller.h"
#include "panels/skin_colors.h"
#include "panels/status_bar_controller.h"
#include "panels/ui_texts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>

void TfrmVexal::StoreEditorToSheet() {
    TVSheet* sheet = FDocument->GetSheet(FDocument->ActiveSheetIndex());
    if (!sheet) return;
    QStringList inputs;
    for (const QString& line : reInput->lines())
        inputs.append(lineInput(line, AppOptions.ResultChar));
    sheet->setLines(std::move(inputs));
    sheet->SelStart = reInput->selStart();
    sheet->SelLength = reInput->selLength();
    sheet->FirstVisibleLine = reInput->firstVisibleLine();
}

// Shows a sheet in the editor, or the home page for -1. Refused (false)
// while loading or while a recalculation is pending. Going right onto a
// hidden sheet shows the next visible one to its right, going left the
// next one to its left; passing the first sheet leads to the home page,
// passing the last shows the last sheet even when it is hidden.
bool TfrmVexal::ShowPage(int index) {
    if (FRecalc->loading() || FRecalc->isPending()) return false;
    if (FCompletion) FCompletion->hide(false);
    FRecalc->setLoading(true);
    if (index >= -1 && SheetPageShown() && index != FDocument->ActiveSheetIndex())
        StoreEditorToSheet();
    const int count = FDocument->SheetsCount();
    if (!AppOptions.ShowHiddenPages) {
        const int step = index < FCurrentPage ? -1 : 1;
        while (index >= 0 && index < count && FDocument->GetSheet(index)->HiddenFlag)
            index += step;
    }
    index = std::clamp(index, -1, count - 1);
    FCurrentPage = index;
    // A switch still waiting for its turn only loads the text; the one that
    // finally runs does the rest.
    const bool delayed = tmrDelayedChange->isActive();
    if (index >= 0) {
        FRecalc->setMode(rmAllSheetsToCurrent);
        pPages->setCurrentWidget(pDocument);
        HighlightPage(index);
        detachEditorEvents();
        reInput->freeze();
        FUndoHistory->Paused = true;
        TVSheet* sheet = FDocument->GetSheet(index);
        FHighlighter->clearRows();
        reInput->setLines(sheet->lines());
        SetEditorZoom(AppOptions.Zoom);
        FDocument->SetActiveSheetIndex(index);
        if (!delayed) {
            FRecalc->setLoading(false);
            FRecalc->runNow(false);
        }
        reInput->unfreeze();
        attachEditorEvents();
        if (!delayed) {
            reInput->setSelection(sheet->SelStart, sheet->SelLength);
            reInput->scrollToLine(sheet->FirstVisibleLine);
            tmrSelectionTimer();
            FRecalc->cancel();
            if (reInput->isVisible()) reInput->setFocus();
            FUndoHistory->Clear();
            FUndoHistory->AddStep(reInput->text(), sheet->SelStart, sheet->SelLength,
                                  sheet->FirstVisibleLine);
            FUndoHistory->Paused = false;
            if (!FModified) markSaved();
        }
    } else {
        pPages->setCurrentWidget(pHomePage);
        HighlightPage(-1);
        FStatus->showHome(FVersion, FCopyright2);
        pHomePage->refresh();
        pHomePage->focusList();
    }
    if (!delayed) {
        updateEnabledActions();
        FStatus->updateRefDate();
    }
    FRecalc->setLoading(false);
    return true;
}

// Ctrl+Tab and Ctrl+Shift+Tab. From a switch still waiting, the step goes
// on from its target. Past the last sheet comes the home page, or with
// SkipHomePageFromTab the first visible sheet; going back from the first
// visible sheet likewise, and from the home page to the last visible sheet.
void TfrmVexal::switchPageByTab(bool forward) {
    int start = FCurrentPage;
    if (tmrDelayedChange->isActive()) {
        start = tmrDelayedChange->property("tag").toInt();
        tmrDelayedChange->stop();
    }
    const int count = FDocument->SheetsCount();
    const auto shown = [this](int i) {
        return AppOptions.ShowHiddenPages || !FDocument->GetSheet(i)->HiddenFlag;
    };
    const auto lastShown = [&] {
        for (int i = count - 1; i >= 0; --i)
            if (shown(i)) return i;
        return -1;
    };
    int target = -1;
    if (forward) {
        target = start + 1;
        while (target < count && !shown(target))
            ++target;
        if (target >= count) {
            target = -1;
            if (AppOptions.SkipHomePageFromTab)
                for (int i = 0; i < count && target < 0; ++i)
                    if (shown(i)) target = i;
        }
    } else if (start < 0) {
        target = lastShown();
    } else {
        target = start - 1;
        while (target >= 0 && !shown(target))
            --target;
        if (target < 0 && AppOptions.SkipHomePageFromTab) target = lastShown();
    }
    tmrDelayedChange->setProperty("tag", target);
    if (!ShowPage(target)) tmrDelayedChange->start();
}

// Tabs and dots made anew from the document's sheets; an unnamed sheet is
// named "Sheet" and its number.
void TfrmVexal::RebuildSheetTabs() {
    FSheetTabs->rebuild();
    auto* dotLayout = static_cast<QHBoxLayout*>(pPageDots->layout());
    for (PageDot* dot : FDots) {
        dotLayout->removeWidget(dot);
        dot->hide();
        dot->deleteLater();
    }
    FDots.clear();
    for (int i = 0; i < FDocument->SheetsCount(); ++i) {
        const QString name = FDocument->sheetName(i);
        auto* dot = new PageDot(pPageDots);
        dot->setToolTip(name);
        dot->setVisible(!FDocument->GetSheet(i)->HiddenFlag || AppOptions.ShowHiddenPages);
        dot->onClick = [this, dot] {
            ShowPage(int(std::find(FDots.begin(), FDots.end(), dot) - FDots.begin()));
        };
        dot->onHover = [this, dot](bool entered) { dotHover(dot, entered); };
        dotLayout->insertWidget(2 + i, dot);
        FDots.push_back(dot);
    }
    UpdatePageDotsVisibility();
    HighlightPage(FCurrentPage);
    updateSheetCommands();
}

// The shown page's dot in pageHot, its tab underlined.
void TfrmVexal::HighlightPage(int index) {
    const TAppSkin& s = AppOptions.Skin;
    const bool sheet = index >= 0 && index < int(FDots.size());
    shpHomeDot->setColor(toQColor(sheet ? s.pageNormal : s.pageHot));
    for (size_t i = 0; i < FDots.size(); ++i)
        FDots[i]->setColor(toQColor(int(i) == index ? s.pageHot : s.pageNormal));
    FSheetTabs->highlight(index);
}

// A hovered dot other than the shown one takes pageHot + 1, so that the
// shown dot stays the one whose colour is exactly pageHot.
void TfrmVexal::dotHover(PageDot* dot, bool entered) {
    const TAppSkin& s = AppOptions.Skin;
    if (dot->color() == toQColor(s.pageHot)) return;
    dot->setColor(toQColor(entered ? TColor(s.pageHot + 1) : s.pageNormal));
}

// Appends a sheet without showing it.
int TfrmVexal::AddSheet(const QString& name) {
    const int index = FDocument->AddSheet();
    const QString sheetName =
        name.isEmpty() ? uiText(QStringLiteral("str_sheet")) +
                             QStringLiteral(" %1").arg(index - FDocument->HiddenSheetsCount() + 1)
                       : name;
    FDocument->Sheets()[size_t(index)].Name = sheetName;
    RebuildSheetTabs();
    SetModified(true);
    return index;
}

// Inserts a sheet before the sheet at the index (appends outside the
// sheets) without showing it.
int TfrmVexal::InsertSheetAt(int index, const QString& name) {
    if (index < 0 || index > FDocument->SheetsCount()) return AddSheet(name);
    FDocument->InsertSheet(index);
    FDocument->Sheets()[size_t(index)].Name =
        name.isEmpty() ? uiText(QStringLiteral("str_sheet")) +
                             QStringLiteral(" %1").arg(FDocument->SheetsCount())
                       : name;
    if (FDocument->ActiveSheetIndex() >= index)
        FDocument->SetActiveSheetIndex(FDocument->ActiveSheetIndex() + 1);
    if (FCurrentPage >= index) ++FCurrentPage;
    RebuildSheetTabs();
    SetModified(true);
    return index;
}

void TfrmVexal::DeleteSheetAt(int index) {
    if (index < 0 || index >= FDocument->SheetsCount()) return;
    FDocument->DeleteSheet(index);
    FDocument->Cache().Clear();
    if (FDocument->ActiveSheetIndex() > index)
        FDocument->SetActiveSheetIndex(FDocument->ActiveSheetIndex() - 1);
    RebuildSheetTabs();
    SetModified(true);
}

void TfrmVexal::UpdatePageDotsVisibility() {
    pPageDots->setVisible(AppOptions.ShowPageDots);
}
