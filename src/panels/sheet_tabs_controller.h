#pragma once

#include <QString>
#include <vector>

class ClickLabel;
class QMenu;
class QPoint;
class QScrollArea;
class QWidget;
class SheetHost;
class SheetTab;

// The sheet tabs above the editor: one tab per sheet of the document, in a
// strip that scrolls sideways when the tabs do not fit, the "+" key that
// adds a sheet and the sheet menu of a right click. A click on a tab shows
// its sheet through the host; the shown sheet's tab is underlined and
// scrolled into view. The bar shows with ShowTabs when there is more than
// one sheet to show, or always with ShowSingleSheet.
class SheetTabsController {
public:
    // The bar is made a child of the page; the caller places it. The page's
    // top margin follows the bar's visibility.
    SheetTabsController(SheetHost& host, QWidget* page);

    QWidget* bar() const { return FBar; }
    QMenu* menu() const { return FMenu; }
    int count() const { return int(FTabs.size()); }
    QString tabName(int index) const;

    // Tabs made anew from the document's sheets; an unnamed sheet is named
    // "Sheet" and its number. Hidden sheets have italic tabs, shown only
    // with ShowHiddenPages.
    void rebuild();
    // The tab of the sheet underlined and scrolled into view (-1: none).
    void highlight(int index);
    // The tab's caption and width; the document is the caller's to change.
    void renameTab(int index, const QString& name);
    // A right click on a tab shows its sheet, then the sheet menu (-1: the
    // "+" key, which shows no sheet).
    void contextMenu(int index, const QPoint& globalPos);
    void updateVisibility();
    void applySkin();
    // Repaints the shown sheet's tab, whose underline follows its width.
    void repaintTab(int index);

private:
    int tabWidth(const QString& name) const;
    void scrollIntoView(int index);
    void buildMenu();

    SheetHost& FHost;
    QWidget* FPage;
    QWidget* FBar;
    QScrollArea* FScroll; // clips and scrolls FStrip
    QWidget* FStrip;
    QWidget* FBorder;
    ClickLabel* FNewSheet;
    QMenu* FMenu = nullptr;
    std::vector<SheetTab*> FTabs;
};
