#include "app/vexal_window.h"

#include "app/skin_colors.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStackedWidget>

namespace {

// A line as the sheet keeps it: without its result and trailing blanks.
QString inputOfLine(const QString& line, QChar resultChar) {
    QString input = line;
    const qsizetype at = input.indexOf(resultChar);
    if (at >= 0) input.truncate(at);
    qsizetype end = input.size();
    while (end > 0 && input[end - 1].isSpace()) --end;
    input.truncate(end);
    return input;
}

} // namespace

void TfrmVexal::StoreEditorToSheet() {
    TVSheet* sheet = FDocument->GetSheet(FDocument->ActiveSheetIndex());
    if (!sheet) return;
    QStringList inputs;
    for (const QString& line : reInput->lines()) inputs.append(inputOfLine(line, AppOptions.ResultChar));
    sheet->setLines(std::move(inputs));
    sheet->SelStart = reInput->selStart();
    sheet->SelLength = reInput->selLength();
    sheet->FirstVisibleLine = reInput->firstVisibleLine();
}

// Shows a sheet in the editor, or the home page for -1. Refused (false)
// while loading or while a recalculation is pending.
bool TfrmVexal::ShowPage(int index) {
    if (FLoading || tmrChange->isActive()) return false;
    FLoading = true;
    if (index >= -1 && SheetPageShown() && index != FDocument->ActiveSheetIndex())
        StoreEditorToSheet();
    const int count = FDocument->SheetsCount();
    if (!AppOptions.ShowHiddenPages) {
        const int step = index < FCurrentPage ? -1 : 1;
        while (index >= 0 && index < count && FDocument->GetSheet(index)->HiddenFlag) index += step;
    }
    index = std::clamp(index, -1, count - 1);
    FCurrentPage = index;
    if (index >= 0) {
        FRecalcMode = rmAllSheetsToCurrent;
        pPages->setCurrentWidget(pDocument);
        lbTotal->setEnabled(true);
        HighlightPage(index);
        detachEditorEvents();
        reInput->freeze();
        FUndoHistory->Paused = true;
        TVSheet* sheet = FDocument->GetSheet(index);
        FHighlighter->clearRows();
        reInput->setLines(sheet->lines());
        SetEditorZoom(AppOptions.Zoom);
        FDocument->SetActiveSheetIndex(index);
        FLoading = false;
        tmrChangeTimer(nullptr);
        reInput->unfreeze();
        attachEditorEvents();
        reInput->setSelection(sheet->SelStart, sheet->SelLength);
        reInput->scrollToLine(sheet->FirstVisibleLine);
        tmrSelectionTimer();
        tmrChange->stop();
        if (reInput->isVisible()) reInput->setFocus();
        FUndoHistory->Clear();
        FUndoHistory->AddStep(reInput->text(), sheet->SelStart, sheet->SelLength,
                              sheet->FirstVisibleLine);
        FUndoHistory->Paused = false;
    } else {
        pPages->setCurrentWidget(pHomePage);
        HighlightPage(-1);
        lbRowCol->setText(QStringLiteral("v") + FVersion);
        lbTotal->setText(FCopyright2);
    }
    updateEnabledActions();
    FLoading = false;
    return true;
}

// Tabs and dots made anew from the document's sheets.
void TfrmVexal::RebuildSheetTabs() {
    auto* layout = static_cast<QHBoxLayout*>(pTabs->layout());
    for (SheetTab* tab : FTabs) delete tab;
    FTabs.clear();
    for (PageDot* dot : FDots) delete dot;
    FDots.clear();
    for (int i = 0; i < FDocument->SheetsCount(); ++i) {
        QString name = FDocument->sheetName(i);
        if (name.isEmpty()) {
            name = tr("Sheet") + QStringLiteral(" %1").arg(i + 1);
            FDocument->Sheets()[size_t(i)].Name = name;
        }
        auto* tab = new SheetTab(name, pTabs);
        tab->setFixedWidth(2 * 26 + QFontMetrics(font()).horizontalAdvance(name));
        tab->Label->onClick = [this, tab](QMouseEvent*) {
            const auto at = std::find(FTabs.begin(), FTabs.end(), tab) - FTabs.begin();
            if (int(at) != FCurrentPage) ShowPage(int(at));
        };
        const bool visible = !FDocument->GetSheet(i)->HiddenFlag || AppOptions.ShowHiddenPages;
        tab->setVisible(visible);
        QFont labelFont = tab->Label->font();
        labelFont.setItalic(FDocument->GetSheet(i)->HiddenFlag);
        tab->Label->setFont(labelFont);
        layout->insertWidget(i, tab);
        FTabs.push_back(tab);

        auto* dot = new PageDot(pPageDots);
        dot->setToolTip(name);
        dot->setVisible(visible);
        dot->onClick = [this, dot] {
            const auto at = std::find(FDots.begin(), FDots.end(), dot) - FDots.begin();
            ShowPage(int(at));
        };
        static_cast<QHBoxLayout*>(pPageDots->layout())->insertWidget(2 + i, dot);
        FDots.push_back(dot);
    }
    UpdateTabBarVisibility();
    pPageDots->setVisible(AppOptions.ShowPageDots);
    HighlightPage(FCurrentPage);
}

void TfrmVexal::HighlightPage(int index) {
    const TAppSkin& s = AppOptions.Skin;
    const QColor background = toQColor(s.appBackground);
    shpHomeDot->setColor(toQColor(index < 0 || index >= int(FDots.size()) ? s.pageHot : s.pageNormal));
    for (size_t i = 0; i < FTabs.size(); ++i) {
        FTabs[i]->Label->setColors(background, toQColor(s.appFont), toQColor(s._tabHover),
                                   toQColor(s.hotFont));
        FTabs[i]->setActive(int(i) == index, toQColor(s.activeSheet));
        FDots[i]->setColor(toQColor(int(i) == index ? s.pageHot : s.pageNormal));
    }
}

// Appends a sheet without showing it.
int TfrmVexal::AddSheet(const QString& name) {
    const int index = FDocument->AddSheet();
    const QString sheetName =
        name.isEmpty() ? tr("Sheet") + QStringLiteral(" %1").arg(index - FDocument->HiddenSheetsCount() + 1)
                       : name;
    FDocument->Sheets()[size_t(index)].Name = sheetName;
    RebuildSheetTabs();
    SetModified(true);
    return index;
}

void TfrmVexal::UpdateTabBarVisibility() {
    const bool visible =
        AppOptions.ShowTabs &&
        (AppOptions.ShowSingleSheet || FDocument->VisibleSheetsCount(AppOptions.ShowHiddenPages) > 1);
    pTabBar->setVisible(visible);
    pDocument->layout()->setContentsMargins(26, visible ? 16 : 24, 0, 0);
}
