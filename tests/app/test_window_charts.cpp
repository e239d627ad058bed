// The chart commands of the window: its menus, the popup at the caret, the
// page each writes and opens, and the messages of plots that cannot be drawn.
#include "../core/qt_print.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "panels/chart_commands.h"
#include "support_window.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QUrl>

namespace {

// Runs a whole window. SetUp copies the built chart template into the test folder, so chart pages
// can be written from it.
class ChartsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The built template beside the test's program.
        CopyFiles(QStringLiteral(VEXAL_BIN_DIR "/extras/Chart.js"), "*.*",
                  folder.filePath("extras/Chart.js"), true, false);
    }

    // Answers the window's questions and keeps the pages it opens.
    void captureOutput() {
        // Opening an address only records it and reports success, so the test reads the written
        // page from its local file.
        window->dialogs().openUrl = [this](const QUrl& address) {
            opened << address;
            return true;
        };
        // Each message is kept and answered with Ok, so nothing waits for a click.
        window->dialogs().message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                           QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Ok;
        };
    }
    QString lastPage() const {
        // Gives an empty string when nothing was opened; otherwise the last page, decoded as
        // UTF-8.
        return opened.isEmpty() ? QString() : QString::fromUtf8(readPage(opened.last()));
    }
    static QByteArray readPage(const QUrl& address) {
        QFile file(address.toLocalFile());
        // A file that cannot be opened gives an empty array, so the content checks fail instead of
        // reading anything.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void caretTo(int line) {
        // The caret goes to the line's start with an empty selection, and the wait lets the window
        // finish reacting before a command runs.
        editor().setSelection(editor().lineStart(line), 0);
        ASSERT_TRUE(waitUntilIdle());
    }

    QList<QUrl> opened;
    QStringList messages;
};

QStringList itemNames(QMenu* menu) {
    QStringList names;
    for (QAction* item : menu->actions())
        names << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
    return names;
}

TEST_F(ChartsTest, TheChartMenusHoldTheSameKindsAndThePreferences) {
    startWithLines({"Rent: 500"});
    ChartCommands& charts = *window->Charts();
    const QStringList kinds = {"miChartPie",
                               "miChartDoughnut",
                               "-",
                               "miChartBar",
                               "miChartHorzBar",
                               "miChartStackedBar",
                               "miChartStackedHorz",
                               "-",
                               "miChartLine",
                               "miChartArea",
                               "miChartStackedArea",
                               "-",
                               "miChartRadar",
                               "miChartPolarArea"};
    EXPECT_EQ(itemNames(charts.pumCharts), kinds);
    // Only the first entries are compared; anything after the kinds is left out of this check.
    EXPECT_EQ(itemNames(charts.miCharts).mid(0, kinds.size()), kinds);
    EXPECT_EQ(window->action("acChartsPopup")->menu(), charts.pumCharts);
    EXPECT_TRUE(part<QMenu>("miTools")->actions().contains(charts.miCharts->menuAction()));

    AppOptions.Charts_Curves = true;
    AppOptions.Charts_ValueLabels = true;
    // Each preference item flips its option, so both options go from true to false.
    charts.miChartCurves->trigger();
    charts.miChartValueLabels->trigger();
    EXPECT_FALSE(AppOptions.Charts_Curves);
    EXPECT_FALSE(AppOptions.Charts_ValueLabels);
    EXPECT_EQ(charts.miChartValueLabels->text(), "Value labels ");
}

// The tour's totals: the groceries block, Ctrl+Shift+Enter, Pie.
TEST_F(ChartsTest, APieOfTheToursGroceriesFromThePopupAtTheCaret) {
    startWindow(folder.filePath("docs/samples/vexal.basic.vxlx"));
    captureOutput();
    // A value of -1 is left when the sample has no sheet named Totals.
    int totals = -1;
    for (int i = 0; i < window->Document().SheetsCount(); ++i)
        if (window->Document().sheetName(i) == "Totals") totals = i;
    ASSERT_GE(totals, 0);
    window->ShowPage(totals);
    ASSERT_TRUE(waitUntilIdle());
    caretTo(1); // Bread: 3.20
    // Ctrl+Shift+Enter on a data line opens the chart popup at the caret; the popup is hidden
    // again and Pie is chosen through its action.
    QTest::keyClick(&editor(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    ChartCommands& charts = *window->Charts();
    EXPECT_TRUE(waitFor([&] { return charts.pumCharts->isVisible(); }));
    charts.pumCharts->hide();
    window->findChild<QAction*>("miChartPie")->trigger();

    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(opened[0].toLocalFile().startsWith(AppOptions.FolderTemp))
        << opened[0].toString().toStdString();
    const QString page = lastPage();
    // The labels come from the names of the three grocery lines and the data from their values,
    // 3.2, 7.45 and 5.9. The chart title comes from the heading, and the page title joins the
    // document's base name with the sheet name.
    EXPECT_TRUE(page.contains("labels: ['Bread','Cheese','Fruit']")) << page.toStdString();
    EXPECT_TRUE(page.contains("data: [3.2,7.45,5.9]"));
    EXPECT_TRUE(page.contains("title: 'Groceries'"));
    EXPECT_TRUE(page.contains("<title>vexal.basic - Totals</title>"));
    EXPECT_TRUE(page.contains("type: 'pie'"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ChartsTest, AChartLineDrawsItsKindAndAPlotWithoutFunctionsSaysSo) {
    startWithLines({"# Fruit", "apples = 3", "pears = 5", "horizontalBar", "", "plot"});
    captureOutput();
    caretTo(3);
    window->action("acOpenFileAtCursor")->trigger();
    ASSERT_EQ(opened.size(), 1);
    const QString page = lastPage();
    EXPECT_TRUE(page.contains("type: 'horizontalBar'")) << page.toStdString();
    // Each named value becomes a dataset of its own.
    EXPECT_TRUE(page.contains("{label: 'apples', data: [3]}, {label: 'pears', data: [5]}"));
    // A single sheet: the program names the page, the document the chart.
    EXPECT_TRUE(page.contains("<title>Vexal - start</title>"));

    caretTo(5);
    // A bare plot names no function, so only the message appears and the count of opened pages
    // stays at one.
    window->Charts()->miChartPieClick(1);
    EXPECT_EQ(messages, QStringList({"Nothing to plot"}));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(ChartsTest, APlotOfADeclaredFunctionOpensItsPage) {
    // The plot samples half from 0 to 4 in steps of 1, which gives 0, 0.5, 1, 1.5 and 2.
    startWithLines({"half(x) = x / 2", "# Halves", "plot half 0..4 1"});
    captureOutput();
    caretTo(2);
    window->Charts()->ChartAtLine();
    ASSERT_EQ(opened.size(), 1) << messages.join(";").toStdString();
    const QString page = lastPage();
    EXPECT_TRUE(page.contains("label: 'half()'")) << page.toStdString();
    EXPECT_TRUE(page.contains("data: [0,0.5,1,1.5,2]"));
    EXPECT_TRUE(page.contains("title: ['Halves'],")) << "one line, no line break after it";
}

TEST_F(ChartsTest, TheHeadingAboveTheDataTitlesTheChartAndTheSheetNamesThePage) {
    // activeSheet=1 shows the second sheet, "Sheet 8". Its lines hold a plot two lines under "#
    // Waves", with a comment in between, and a pie under "# Costs", with a blank line in between.
    startWindow(writeDocument("waves.vxlx", "[~]\nactiveSheet=1\n\n[Intro]\n1\n\n[Sheet 8]\n"
                                            "# Waves\n// a sine:\nplot sin -1..1 1\n\n"
                                            "# Costs\n\nRent: 500\nFood: 300\npie\n"));
    ASSERT_TRUE(waitUntilIdle());
    captureOutput();
    caretTo(2);
    window->action("acOpenFileAtCursor")->trigger();
    caretTo(8);
    window->action("acOpenFileAtCursor")->trigger();
    ASSERT_EQ(opened.size(), 2) << messages.join(";").toStdString();
    for (const QUrl& address : opened) {
        const QString page = QString::fromUtf8(readPage(address));
        EXPECT_TRUE(page.contains("<title>waves - Sheet 8</title>")) << page.toStdString();
        // The sheet name goes into the page title, never into the chart title.
        EXPECT_FALSE(page.contains("title: ['Sheet 8'")) << page.toStdString();
    }
    EXPECT_TRUE(QString::fromUtf8(readPage(opened[0])).contains("title: ['Waves'],"));
    // The plot's title is written as an array, while the pie's title is a plain string.
    EXPECT_TRUE(QString::fromUtf8(readPage(opened[1])).contains("title: 'Costs',"));
}

} // namespace
