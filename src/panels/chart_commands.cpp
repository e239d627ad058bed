/*
 * Builds the chart menus and turns their commands into charts. One set of kind actions, made once
 * from the kind table, goes into both the popup and Tools > Charts. Drawing flushes pending
 * recalculation, reads the editor text and the caret's line, and then plots or draws a data chart.
 * It opens the resulting page or shows the error, and the preference checks are resynced from the
 * options each time Tools > Charts is about to show.
 */
#include "panels/chart_commands.h"

#include "core/base/core_info.h"
#include "core/base/keywords.h"
#include "core/base/text_lines.h"
#include "core/calc/document.h"
#include "core/output/charts.h"
#include "core/settings/app_options.h"
#include "panels/named_items.h"
#include "panels/sheet_host.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QUrl>

namespace {

// This is the kind StrToChartKind gives for a plot line; such a line goes to MakePlotChart instead
// of a data chart.
constexpr int plotKind = 12;

// The menu items: id and kind, a null id standing for a separator.
struct KindItem {
    const char* id;
    int kind;
};
// This table sets the order of both menus. Each null id is a separator and gets no action, so
// addKindItems walks the table in step with FKindItems.
const KindItem kindItems[] = {
    {"miChartPie", 1},
    {"miChartDoughnut", 2},
    {nullptr, 0},
    {"miChartBar", 3},
    {"miChartHorzBar", 10},
    {"miChartStackedBar", 8},
    {"miChartStackedHorz", 11},
    {nullptr, 0},
    {"miChartLine", 4},
    {"miChartArea", 5},
    {"miChartStackedArea", 9},
    {nullptr, 0},
    {"miChartRadar", 6},
    {"miChartPolarArea", 7},
};

// The hourglass while the data are collected and rates fetched.
class WaitCursor {
public:
    // The destructor restores the cursor, so it comes back on every way out of the block,
    // including an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

ChartCommands::ChartCommands(SheetHost& host, QWidget* parent) : FHost(host), FParent(parent) {
    pumCharts = newMenu(QStringLiteral("pumCharts"), parent);
    for (const KindItem& item : kindItems) {
        if (!item.id) continue;
        auto* action = new QAction(captionOf(QString::fromLatin1(item.id)), parent);
        action->setObjectName(QString::fromLatin1(item.id));
        action->setData(item.kind);
        QObject::connect(action, &QAction::triggered, parent,
                         [this, kind = item.kind] { miChartPieClick(kind); });
        FKindItems.push_back(action);
    }
    addKindItems(pumCharts);

    miCharts = newMenu(QStringLiteral("miCharts"), parent);
    addKindItems(miCharts);
    miCharts->addSeparator();
    QMenu* preferences = addSubmenu(miCharts, QStringLiteral("miChartPrefs"));
    miChartValueLabels = addCheckItem(preferences, QStringLiteral("miChartValueLabels"));
    miChartCurves = addCheckItem(preferences, QStringLiteral("miChartCurves"));
    QObject::connect(miChartValueLabels, &QAction::triggered, parent,
                     [this] { miChartCurvesClick(true); });
    QObject::connect(miChartCurves, &QAction::triggered, parent,
                     [this] { miChartCurvesClick(false); });
    QObject::connect(miCharts, &QMenu::aboutToShow, parent, [this] {
        miChartValueLabels->setChecked(AppOptions.Charts_ValueLabels);
        miChartCurves->setChecked(AppOptions.Charts_Curves);
    });
}

void ChartCommands::addKindItems(QMenu* menu) {
    // next counts only the items with an id, which matches the order in which the constructor
    // pushed the actions.
    size_t next = 0;
    for (const KindItem& item : kindItems) {
        if (item.id)
            menu->addAction(FKindItems[next++]);
        else
            menu->addSeparator();
    }
}

void ChartCommands::miChartPieClick(int kind) {
    drawChart(kind, false);
}

void ChartCommands::ChartAtLine() {
    drawChart(0, true);
}

void ChartCommands::ShowChartsMenu(bool forEditor) {
    if (FHost.shownSheet() < 0) return;
    pumCharts->popup(forEditor ? FHost.caretMenuPosition() : QCursor::pos());
}

void ChartCommands::miChartCurvesClick(bool valueLabels) {
    // The flag is toggled in the options and the check mark follows it.
    bool& option = valueLabels ? AppOptions.Charts_ValueLabels : AppOptions.Charts_Curves;
    option = !option;
    (valueLabels ? miChartValueLabels : miChartCurves)->setChecked(option);
}

void ChartCommands::drawChart(int kind, bool atLine) {
    const int sheet = FHost.shownSheet();
    if (sheet < 0) return;
    // The results must be those of the text as it stands.
    FHost.flushRecalc();
    const QString text = FHost.editorText();
    const QStringList lines = splitTextLines(text);
    const int caret = int(QStringView(text).left(FHost.selectionStart()).count(u'\n'));
    const QString caretLine = caret < lines.size() ? lines[caret] : QString();

    TVDocument& document = FHost.document();
    QString documentName = FHost.documentName();
    if (documentName.isEmpty()) documentName = applicationTitle();
    QString title = applicationTitle();
    QString chartTitle = documentName;
    // With more than one visible sheet, or a single sheet shown on its own, the window title is
    // the document name and the chart title is the sheet name; otherwise they are the application
    // title and the document name.
    if (AppOptions.ShowSingleSheet || document.VisibleSheetsCount(AppOptions.ShowHiddenPages) > 1) {
        title = documentName;
        chartTitle = document.sheetName(sheet);
    }

    TChartResult result;
    {
        const WaitCursor wait;
        const int lineKind = StrToChartKind(lineInput(caretLine, AppOptions.ResultChar).trimmed());
        if (lineKind == plotKind) {
            result = MakePlotChart(lines, caret, document, sheet, title, chartTitle);
        } else {
            // From the chart line, a kind named there wins, and otherwise bar (3) is drawn. From a
            // menu, a kind of 0 or less falls back to pie (1).
            if (atLine)
                kind = lineKind > 0 ? lineKind : 3;
            else if (kind <= 0)
                kind = 1;
            result = MakeDataChart(kind, lines, caret, title, chartTitle,
                                   uiText(QStringLiteral("str_chart_others")));
        }
    }
    // An error text means no page was written, so nothing is opened.
    if (!result.Error.isEmpty()) {
        FHost.dialogs().message(QMessageBox::Warning, applicationTitle(), result.Error,
                                QMessageBox::Ok);
        return;
    }
    FHost.dialogs().openUrl(QUrl::fromLocalFile(result.PageFile));
}
