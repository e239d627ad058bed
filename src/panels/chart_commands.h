#pragma once

#include <QString>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class SheetHost;

// The chart commands: the chart menus (the popup pumCharts, which is also
// the editor popup's "Chart", and Tools > Charts with its preferences), the
// chart of a menu item or of the chart line at the caret, and the popup at
// the caret. A chart is a page written into the temporary folder and opened
// in the browser; a plot that cannot be drawn says why in a message box.
class ChartCommands {
public:
    ChartCommands(SheetHost& host, QWidget* parent);

    // The popup of chart kinds.
    QMenu* pumCharts = nullptr;
    // Tools > Charts: the kinds and the Preferences submenu.
    QMenu* miCharts = nullptr;
    QAction* miChartValueLabels = nullptr;
    QAction* miChartCurves = nullptr;

    // The chart of the kind (1..11 of ChartKindNames) for the block at the
    // caret, or the plot when the caret's line is a "plot" line.
    void miChartPieClick(int kind);
    // The chart the caret's chart line names (bar for any other line).
    void ChartAtLine();
    // Opens pumCharts below the caret (forEditor), else at the mouse.
    void ShowChartsMenu(bool forEditor);
    // Toggles value labels or curves.
    void miChartCurvesClick(bool valueLabels);

private:
    void addKindItems(QMenu* menu);
    // Draws the chart of kind (0: the caret's chart line decides).
    void drawChart(int kind, bool atLine);

    SheetHost& FHost;
    QWidget* FParent;
    std::vector<QAction*> FKindItems;
};
