// Chart pages from editor lines: the blocks and series collected, the data
// and plot charts built from them, and the page written from the template.
#include "core/output/chart_data.h"
#include "core/output/charts.h"
#include "core/settings/app_options.h"
#include "qt_print.h"
#include "support_binding.h"
#include "support_files.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Options the charts read, set for one test and restored after it.
class ChartOptions : public ::testing::Test {
protected:
    // Sets the result separator to a tab and the indicator to "= ", which matches the "Rent:
    // 500\t= 500.00" form that every case line uses, so the chart code can find each result.
    // Curves off and value labels on pin the options the expectations depend on. TearDown restores
    // the whole saved copy, so no test leaks options into the next.
    void SetUp() override {
        saved = AppOptions;
        AppOptions.ResultChar = QChar('\t');
        AppOptions.ResultInd = QStringLiteral("= ");
        AppOptions.RoundingKind = rkDecimal2;
        AppOptions.Charts_Curves = false;
        AppOptions.Charts_ValueLabels = true;
    }
    void TearDown() override { AppOptions = saved; }
    TAppOptions saved;
};

// One table row holds the editor lines, the caret's line index, the chart kind and every page
// field expected. In these rows kind 1 gives a pie, or a bar when there is only one value. Kind 2
// gives a doughnut, kind 4 a line, and kind 3 a bar unless a series keyword sets the kind.
struct DataChartCase {
    const char* name;
    QStringList lines;
    int caret;
    int kind; // of ChartKindNames
    const char* type;
    const char* labels;
    const char* datasets;
    const char* chartTitle;
    bool titleAsArray;
    bool legendReversed;
    bool timeScale;
};

// Lets GoogleTest name a failing row by its name alone, instead of dumping the struct's lines and
// pointers.
void PrintTo(const DataChartCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row runs with the options from ChartOptions already set. In the multi-series rows each
// dataset gets an order counting down and the legend is reversed. A single series of bars instead
// becomes one blank label with a dataset per value.
class DataCharts : public ChartOptions, public ::testing::WithParamInterface<DataChartCase> {};

// Builds the page in one call, with document "Budget", sheet "Sheet 2" and "Others" as the label
// for summed unlabelled values, then checks each field. No row of a data chart asks for an
// automatic y scale.
TEST_P(DataCharts, CarryTheBlocksLabelsValuesAndTitles) {
    const DataChartCase& c = GetParam();
    const TChartPage page = buildDataChart(c.kind, c.lines, c.caret, "Budget", "Sheet 2", "Others");
    EXPECT_EQ(page.ChartType, c.type);
    EXPECT_EQ(page.Labels, c.labels);
    EXPECT_EQ(page.Datasets, c.datasets);
    EXPECT_EQ(page.ChartTitle, c.chartTitle);
    EXPECT_EQ(page.TitleAsArray, c.titleAsArray);
    EXPECT_EQ(page.LegendReversed, c.legendReversed);
    EXPECT_EQ(page.TimeScale, c.timeScale);
    EXPECT_FALSE(page.YAutoScale);
}

// Two titled blocks carry the same labels, the second written "feb", and a block after an empty
// line is labelled "Mar". With the caret in the 2024 block, the 2023 block joins as a second
// series, so labels match without regard to case. The Mar block, whose labels differ, stays out.
const QStringList twoYears = {"# 2023",        "Jan: 10\t= 10.00", "Feb: 20\t= 20.00", "",
                              "# 2024",        "Jan: 30\t= 30.00", "feb: 40\t= 40.00", "",
                              "Mar: 1\t= 1.00"};

// Unlabelled lines are numbered #1 to #3, and the comment line is skipped. Unlabelled values among
// labelled ones add up to one "Others" slice at the place of the first: 50 + 10 = 60. Total lines
// such as "sum" and "subtotal" are left out. A label written as "rent = 800" counts, "1 234.5"
// reads as 1234.5, and a line whose result is an error drops out. ISO dates as labels switch on
// the time scale. A keyword line under a series turns it into a filled line.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataCharts,
    ::testing::Values(
        DataChartCase{"CostsPie",
                      {"# Costs", "Rent: 500\t= 500.00", "Food: 300\t= 300.00"},
                      1,
                      1,
                      "pie",
                      "['Rent','Food']",
                      "[{label: 'Costs', lineTension: 0, data: [500,300]}]",
                      "Costs",
                      false,
                      false,
                      false},
        DataChartCase{"TwoSeriesInOrderWithTheLegendReversed", twoYears, 5, 3, "bar",
                      "['Jan','feb']",
                      "[{order: 2, label: '2023', lineTension: 0, data: [10,20]}, "
                      "{order: 1, label: '2024', lineTension: 0, data: [30,40]}]",
                      "Sheet 2", true, true, false},
        DataChartCase{"UnlabelledLinesAreNumbered",
                      {"1 + 2\t= 3.00", "4\t= 4.00", "// not charted", "5 * 2\t= 10.00"},
                      0,
                      2,
                      "doughnut",
                      "['#1','#2','#3']",
                      "[{label: '', lineTension: 0, data: [3,4,10]}]",
                      "Sheet 2",
                      false,
                      false,
                      false},
        DataChartCase{"UnlabelledValuesAddUpToOthers",
                      {"20 + 30\t= 50.00", "Rent: 500\t= 500.00", "10\t= 10.00", "Food: 5\t= 5.00"},
                      1,
                      1,
                      "pie",
                      "['Rent','Others','Food']",
                      "[{label: '', lineTension: 0, data: [500,60,5]}]",
                      "Sheet 2",
                      false,
                      false,
                      false},
        DataChartCase{"AUnitAfterTheResultCountsAndATotalIsSkipped",
                      {"Apples: 12.5 kg\t= 12.50 kg", "Pears: 2 kg\t= 2.00 kg", "sum\t= 14.50 kg"},
                      0,
                      4,
                      "line",
                      "['Apples','Pears']",
                      "[{label: '', lineTension: 0, data: [12.5,2]}]",
                      "Sheet 2",
                      true,
                      false,
                      false},
        DataChartCase{
            "OneSeriesOfBarsIsABarPerLabel",
            {"rent = 800 EUR\t= 800.00 EUR", "food = 1 234.5\t= 1 234.50", "Net 10%: x\t= !ERR: x"},
            0,
            3,
            "bar",
            "[' ']",
            "[{label: 'rent', lineTension: 0, data: [800]}, "
            "{label: 'food', lineTension: 0, data: [1234.5]}]",
            "Sheet 2",
            true,
            false,
            false},
        DataChartCase{"DatesMakeATimeAxis",
                      {"2024-01-31: 5\t= 5.00", "2024-02-29: 7\t= 7.00"},
                      0,
                      3,
                      "bar",
                      "['2024-01-31','2024-02-29']",
                      "[{label: '', lineTension: 0, data: [5,7]}]",
                      "Sheet 2",
                      true,
                      false,
                      true},
        DataChartCase{"TitledBlocksWithoutAnEmptyLineBetween",
                      {"# Groceries", "Bread: 3.20\t= 3.20", "Cheese: 7.45\t= 7.45",
                       "subtotal\t= 10.65", "# Drinks", "Juice: 4.10\t= 4.10",
                       "Coffee: 8.95\t= 8.95", "subtotal\t= 13.05", "pie"},
                      1,
                      1,
                      "pie",
                      "['Bread','Cheese']",
                      "[{label: 'Groceries', lineTension: 0, data: [3.2,7.45]}]",
                      "Groceries",
                      false,
                      false,
                      false},
        DataChartCase{"AChartLineEndsTheBlockAboveIt",
                      {"# Groceries", "Bread: 3.20\t= 3.20", "# Drinks", "Juice: 4.10\t= 4.10",
                       "Coffee: 8.95\t= 8.95", "pie"},
                      5,
                      1,
                      "pie",
                      "['Juice','Coffee']",
                      "[{label: 'Drinks', lineTension: 0, data: [4.1,8.95]}]",
                      "Drinks",
                      false,
                      false,
                      false},
        DataChartCase{"OneValueIsABar",
                      {"Rent: 500\t= 500.00"},
                      0,
                      1,
                      "bar",
                      "[' ']",
                      "[{label: 'Rent', lineTension: 0, data: [500]}]",
                      "Sheet 2",
                      true,
                      false,
                      false},
        DataChartCase{"NoBlockGivesAnEmptyChart",
                      {"", "just text", ""},
                      1,
                      1,
                      "pie",
                      "[]",
                      "[]",
                      "Sheet 2",
                      false,
                      false,
                      false},
        DataChartCase{"TheHeadingAboveAnUntitledBlockTitlesIt",
                      {"# Costs", "// per month", "", "Rent: 500\t= 500.00", "Food: 300\t= 300.00"},
                      3,
                      1,
                      "pie",
                      "['Rent','Food']",
                      "[{label: '', lineTension: 0, data: [500,300]}]",
                      "Costs",
                      false,
                      false,
                      false},
        DataChartCase{
            "TheHeadingAboveSeriesTitlesThem",
            QStringList({"# Old", "x: 1\t= 1.00", "", "# Sales", "# by month", "", "text"}) +
                twoYears,
            12, 3, "bar", "['Jan','feb']",
            "[{order: 2, label: '2023', lineTension: 0, data: [10,20]}, "
            "{order: 1, label: '2024', lineTension: 0, data: [30,40]}]",
            "Sales", true, true, false},
        DataChartCase{"ASeriesKeywordSetsItsKind",
                      {"# A", "x: 1\t= 1.00", "y: 2\t= 2.00", "area", "", "# B", "x: 3\t= 3.00",
                       "y: 4\t= 4.00"},
                      1,
                      3,
                      "area",
                      "['x','y']",
                      "[{order: 2, label: 'A', type: 'line', fill: true, lineTension: 0, data: "
                      "[1,2]}, {order: 1, label: 'B', lineTension: 0, data: [3,4]}]",
                      "Sheet 2",
                      true,
                      true,
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same block comes back whichever line holds the caret, the title or a value line. It starts
// at its first heading and takes the next headings as subtitle lines joined by CRLF. It ends at
// index 6 because the heading "# Next" starts another block. The value "x: 9" above the empty line
// is not part of it.
TEST_F(ChartOptions, ABlockHasTitleAndSubtitleAndStopsAtTheNextTitledBlock) {
    const QStringList lines = {"x: 9\t= 9.00", "",         "# Costs",
                               "# per month",  "# in EUR", "a: 1\t= 1.00",
                               "b: 2\t= 2.00", "# Next",   "c: 3\t= 3.00"};
    // Index 2 is the title line, and 5 and 6 are value lines; the message names the caret that
    // failed.
    for (int caret : {2, 5, 6}) {
        const TChartBlock block = CollectChartBlock(lines, caret);
        EXPECT_TRUE(block.Found);
        EXPECT_EQ(block.Title, "Costs");
        EXPECT_EQ(block.SubTitle, "per month\r\nin EUR");
        EXPECT_EQ(block.First, 2);
        EXPECT_EQ(block.Last, 6) << "caret " << caret;
        EXPECT_EQ(block.Labels, QStringList({"a", "b"}));
    }
}

// The caret is in the 2024 block, whose values are Jan and an unlabelled 40. The 2023 block holds
// only Jan, so it does not join, and just one series is kept, with the values 30 and 40.
TEST_F(ChartOptions, SeriesWithOtherLabelsOrAnUnlabelledValueStandAlone) {
    const QStringList lines = {"# 2023", "Jan: 10\t= 10.00", "",
                               "# 2024", "Jan: 30\t= 30.00", "40\t= 40.00"};
    const TChartSeriesData data = CollectChartSeries(lines, 4);
    EXPECT_EQ(data.Series.size(), 1u);
    EXPECT_EQ(data.Values, QList<double>({30, 40}));
}

// When a heading titles the chart, either right above the values or above an empty line, the
// sheet's name moves into the page title as "Budget - Sheet 2". Without a heading the sheet's name
// becomes the chart title and the page title is the document name only.
TEST_F(ChartOptions, ThePageTitleNamesTheSheetWhenAHeadingTitlesTheChart) {
    const TChartPage page =
        buildDataChart(1, {"# Costs", "Rent: 500\t= 500.00"}, 1, "Budget", "Sheet 2", "Others");
    EXPECT_EQ(page.Title, "Budget - Sheet 2");
    const TChartPage above =
        buildDataChart(1, {"# Costs", "", "Rent: 500\t= 500.00"}, 2, "Budget", "Sheet 2", "Others");
    EXPECT_EQ(above.Title, "Budget - Sheet 2");
    const TChartPage untitled =
        buildDataChart(1, {"Rent: 500\t= 500.00"}, 0, "Budget", "Sheet 2", "Others");
    EXPECT_EQ(untitled.Title, "Budget");
}

// Both sides are upper-cased, and the split is at the last separator among slash, dash, backslash
// and colon, so "a/b:c" gives A/B and C. Text after the first space is not part of the pair: the
// dash in "sin -3..3" lies in the range and finds nothing. An empty side on either end means no
// pair.
TEST(SplitCurrencyPair, SplitsAtTheLastSeparator) {
    struct {
        const char* text;
        bool found;
        const char* from;
        const char* to;
    } cases[] = {{"EUR/USD year", true, "EUR", "USD"},
                 {"eur-usd", true, "EUR", "USD"},
                 {"gbp\\chf", true, "GBP", "CHF"},
                 {"a/b:c 1..2", true, "A/B", "C"},
                 {"sin -3..3", false, "", ""},
                 {"EUR/", false, "", ""},
                 {"/USD", false, "", ""}};
    for (const auto& c : cases) {
        QString from, to;
        EXPECT_EQ(SplitCurrencyPair(c.text, from, to), c.found) << c.text;
        // On failure the outputs are not checked, since the cases set no expectation for them.
        if (c.found) {
            EXPECT_EQ(from + "|" + to, QString(c.from) + "|" + c.to) << c.text;
        }
    }
}

// Plots evaluate in a document with the real units and functions.
class PlotCharts : public BindingTest {
protected:
    // BindingTest supplies the document with the real units and functions. Only the rounding is
    // pinned here, to two places, and it is restored before the base fixture tears down.
    void SetUp() override {
        BindingTest::SetUp();
        savedRounding = AppOptions.RoundingKind;
        AppOptions.RoundingKind = rkDecimal2;
    }
    void TearDown() override {
        AppOptions.RoundingKind = savedRounding;
        BindingTest::TearDown();
    }
    TRoundingKind savedRounding = rkDecimal2;
};

// Counts the items of a chart array text by its commas. For example, "['-1.00','0.00']" has one
// comma, so 2, and "[]" gives 0. This only works for arrays whose items hold no comma, such as the
// number labels here.
qsizetype arrayLength(const QString& array) {
    return array == "[]" ? 0 : array.count(',') + 1;
}

// From -3 to 3 by 0.5 is (3 - -3) / 0.5 = 12 steps, so 13 points with both ends included. The
// first value is sin(-3), about -0.14112. With no range the plot spans -5..5 in 500 steps of 0.02,
// giving 501 points.
TEST_F(PlotCharts, ARangeAndStepGiveTheirPointsAndTheDefaultIsFiveHundredSteps) {
    const TChartBuild ranged =
        buildPlotChart({"plot sin -3..3 0.5"}, 0, doc, 0, "Budget", "Sheet 2");
    ASSERT_EQ(ranged.Error, "");
    EXPECT_EQ(arrayLength(ranged.Page.Labels), 13);
    EXPECT_TRUE(ranged.Page.Labels.startsWith("['-3.00','-2.50',"))
        << ranged.Page.Labels.toStdString();
    EXPECT_TRUE(ranged.Page.Labels.endsWith(",'3.00']"));
    EXPECT_TRUE(ranged.Page.Datasets.startsWith(
        "[{label: 'sin()', lineTension: 0, pointRadius:0, pointHitRadius:6, data: [-0.14112"))
        << ranged.Page.Datasets.left(120).toStdString();
    EXPECT_EQ(ranged.Page.ChartType, "line");
    EXPECT_TRUE(ranged.Page.YAutoScale);
    EXPECT_TRUE(ranged.Page.TitleAsArray);

    const TChartBuild whole = buildPlotChart({"plot sin"}, 0, doc, 0, "Budget", "Sheet 2");
    ASSERT_EQ(whole.Error, "");
    EXPECT_EQ(arrayLength(whole.Page.Labels), 501);
    EXPECT_TRUE(whole.Page.Labels.startsWith("['-5.00',"));
    EXPECT_TRUE(whole.Page.Labels.endsWith(",'5.00']"));
}

// With the caret on a plot line, the neighbouring plot lines join one chart. The x axis covers the
// union of the given ranges, 0..2 and -1..1, so -1..2, using the one step given, 1, for four
// labels; parab yields 1,0,1,4 there. "plot cos" has no range and does not widen the axis to the
// default -5..5.
TEST_F(PlotCharts, PlotLinesAroundTheCaretShareTheWidestRangeAndTheTitleAboveThem) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.add("parab(x) = x * x");
    const QStringList lines = {"# Squares and sines", "plot parab 0..2 1", "plot sin -1..1",
                               "plot cos", "text"};
    const TChartBuild build = buildPlotChart(lines, 2, doc, 0, "Budget", "Sheet 2");
    ASSERT_EQ(build.Error, "");
    EXPECT_EQ(build.Page.ChartTitle, "Squares and sines");
    EXPECT_EQ(build.Page.Title, "Budget - Sheet 2");
    EXPECT_EQ(build.Page.Labels, "['-1.00','0.00','1.00','2.00']");
    EXPECT_TRUE(build.Page.Datasets.contains("label: 'parab()'") &&
                build.Page.Datasets.contains("data: [1,0,1,4]"))
        << build.Page.Datasets.toStdString();
    EXPECT_TRUE(build.Page.Datasets.contains("label: 'cos()'"));
}

// The nearest heading above titles the plot even across a comment and an empty line, so "Waves"
// wins; the heading right after it does not change the title, and "# Old" sits farther up. Without
// any heading the sheet name titles the chart and the page title keeps the document name only.
TEST_F(PlotCharts, TheNearestHeadingAboveTitlesAPlotElseTheSheetsName) {
    const QStringList lines = {"# Old",      "", "# Waves",         "# of all kinds",
                               "// a sine:", "", "plot sin -1..1 1"};
    const TChartBuild titled = buildPlotChart(lines, 6, doc, 0, "Budget", "Sheet 8");
    ASSERT_EQ(titled.Error, "");
    EXPECT_EQ(titled.Page.ChartTitle, "Waves");
    EXPECT_EQ(titled.Page.Title, "Budget - Sheet 8");
    const TChartBuild untitled =
        buildPlotChart({"// a sine:", "plot sin -1..1 1"}, 1, doc, 0, "Budget", "Sheet 8");
    ASSERT_EQ(untitled.Error, "");
    EXPECT_EQ(untitled.Page.ChartTitle, "Sheet 8");
    EXPECT_EQ(untitled.Page.Title, "Budget");
}

// recip fails at x = 0, which becomes a null gap between -1 and 1. A function that does not exist
// fails at every point; past one gap a second failure ends the plot, and the error carries the
// message starting with "!". A bare "plot" followed only by a calculation leaves nothing to plot.
TEST_F(PlotCharts, OneFailedPointIsAGapAndTheSecondEndsThePlot) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.add("recip(x) = 1 / x");
    const TChartBuild gap = buildPlotChart({"plot recip -1..1 1"}, 0, doc, 0, "B", "S");
    ASSERT_EQ(gap.Error, "");
    EXPECT_TRUE(gap.Page.Datasets.contains("data: [-1,null,1]")) << gap.Page.Datasets.toStdString();

    const TChartBuild failed = buildPlotChart({"plot nosuchfunction"}, 0, doc, 0, "B", "S");
    EXPECT_TRUE(failed.Error.startsWith("!")) << failed.Error.toStdString();
    EXPECT_EQ(buildPlotChart({"plot", "1 + 1"}, 0, doc, 0, "B", "S").Error, "Nothing to plot");
}

// None of these inputs may give an error, and each must give between 2 and 10001 labels, so every
// walk has a bounded number of points. The inputs are a reversed range, a negative or zero step,
// an empty range, a range of about 2e600 steps, and unparsable bounds.
TEST_F(PlotCharts, RangesThatCannotBeWalkedStillEnd) {
    for (const char* line : {"plot sin 3..-3", "plot sin -3..3 -1", "plot sin -3..3 0",
                             "plot sin 1..1", "plot sin -1e300..1e300 1e-300", "plot sin x..y z"}) {
        const TChartBuild build = buildPlotChart({line}, 0, doc, 0, "B", "S");
        EXPECT_EQ(build.Error, "") << line;
        EXPECT_GE(arrayLength(build.Page.Labels), 2) << line;
        EXPECT_LE(arrayLength(build.Page.Labels), 10001) << line;
    }
}

TEST(ChartText, EscapesEveryTextForItsPlaceInThePage) {
    EXPECT_EQ(chartJsText("it's a \\ \"q\""), "it\\'s a \\\\ \\\"q\\\"");
    EXPECT_EQ(chartJsText("</script><b>&"), "\\x3C/script\\x3E\\x3Cb\\x3E\\x26");
    EXPECT_EQ(chartJsText(QString("a\r\nb\tc") + QChar(0x2028) + QChar(0x2029) + QChar(0x7F)),
              "a\\x0D\\x0Ab\\x09c\\u2028\\u2029\\x7F");
    EXPECT_EQ(chartHtmlText("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(chartTitleValue("Tom's", false), "'Tom\\'s'");
    // A title is one line, whatever line breaks it came with.
    EXPECT_EQ(chartTitleValue("Costs", true), "['Costs']");
    EXPECT_EQ(chartTitleValue(" Sheet 8\r\n", true), "['Sheet 8']");
    EXPECT_EQ(chartTitleValue(QString("Costs\nper") + QChar(0x2028) + "month", false),
              "'Costs per month'");
    EXPECT_EQ(chartTitleValue("", true), "''");
    EXPECT_EQ(chartTitleValue("\r\n", true), "''");
    EXPECT_EQ(chartNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(chartNumber(-2.5), "-2.5");
}

// A palette may be a comma list or a bracketed list with either kind of quote, and a bare
// six-digit hex value gains its "#". Each entry that is not a colour is dropped, so only "#fff"
// survives from the mixed text. When nothing survives the value is empty and the page's own
// palette is left as it is.
TEST(ChartText, ThePaletteTakesOnlyColours) {
    struct {
        const char* palette;
        const char* value;
    } cases[] = {
        {"", ""},
        {"#82AAFF,#C3E88D", "ec_pal = ['#82AAFF', '#C3E88D'].concat(ec_pal);"},
        {"['#1f6fb2', 'teal', \"rgb(1, 2, 3)\"]",
         "ec_pal = ['#1f6fb2', 'teal', 'rgb(1, 2, 3)'].concat(ec_pal);"},
        {"1F6FB2", "ec_pal = ['#1F6FB2'].concat(ec_pal);"},
        {"'];alert(1);//, #fff", "ec_pal = ['#fff'].concat(ec_pal);"},
        {"alert(document.cookie)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chartPaletteValue(c.palette), c.value) << c.palette;
}

// A template of the test's own in a program folder of the test's own.
class ChartPages : public ChartOptions {
protected:
    // chartTemplateFolder() follows FolderExtras, so the template written here lives in the test's
    // own folder. The template starts with a UTF-8 byte order mark, which the written page drops.
    // Its placeholders mix cases, {Chart-Title} and {chart-sub-title}, and both are filled.
    // {korvantis} receives the page's Decimals, and {unknown} stays untouched.
    void SetUp() override {
        ChartOptions::SetUp();
        ASSERT_TRUE(folder.isValid());
        AppOptions.FolderExtras = folder.filePath("extras/");
        AppOptions.FolderTemp = folder.filePath("temp/");
        AppOptions.LangCode = "de";
        AppOptions.Skin.chartPal = "#112233";
        writeTestFile(chartTemplateFolder() + "__default.html",
                      "\xEF\xBB\xBF<title>{TITLE}</title>{lang}|{Chart-Title}|{chart-sub-title}|"
                      "{chart-type}|{time-scale}|{korvantis}|{palette}|{labels}|{datasets}|"
                      "{val-lbls}|{legend-rev}|{y-auto-scale}|{unknown}");
        writeTestFile(chartTemplateFolder() + "script.chart.js", "// draws");
        writeTestFile(chartTemplateFolder() + "chart.umd.min.js", "// library");
    }
    QTemporaryDir folder;
};

// Placeholder text inside the values stays as written, {labels} in the chart title and {datasets}
// in the subtitle, so the template is filled in one pass. The page title is HTML-escaped and the
// subtitle JS-escaped. Unset fields give "bar" and false, while value labels come out true from
// ChartOptions. The first file is chart.html and the next chart1.html, and the library lands in
// FolderTemp's Chart.js folder.
TEST_F(ChartPages, FillTheTemplateInOnePassUnderTheFirstFreeName) {
    TChartPage page;
    page.Title = "Costs & <more>";
    page.ChartTitle = "{labels}";
    page.TitleAsArray = true;
    page.SubTitle = "per month\r\n{datasets}";
    page.Labels = "['a']";
    page.Datasets = "[{label: 'x', data: [1]}]";
    page.Decimals = 2;
    const QString first = WriteChartPage(page);
    EXPECT_EQ(QFileInfo(first).fileName(), "chart.html");
    EXPECT_EQ(readTestFile(first),
              "<title>Costs &amp; &lt;more&gt;</title>de|['{labels}']|"
              "per month\\x0D\\x0A{datasets}|bar|false|2|ec_pal = ['#112233'].concat(ec_pal);|"
              "['a']|[{label: 'x', data: [1]}]|true|false|false|{unknown}");
    EXPECT_EQ(QFileInfo(WriteChartPage(page)).fileName(), "chart1.html");
    EXPECT_TRUE(QFileInfo::exists(AppOptions.FolderTemp + "Chart.js/chart.umd.min.js"));

    // The template's files are copied once, while the copy is there.
    writeTestFile(chartTemplateFolder() + "chart.umd.min.js", "// newer");
    // Rewriting the page does not refresh the copy: a library already in the temporary folder is
    // kept, so the old text remains.
    WriteChartPage(page);
    EXPECT_EQ(readTestFile(AppOptions.FolderTemp + "Chart.js/chart.umd.min.js"), "// library");
}

// With FolderExtras pointing nowhere there is no template. A fallback page reports the missing
// library, with its title still escaped, and no library folder is made in FolderTemp.
TEST_F(ChartPages, WithoutTheTemplateThePageSaysTheLibraryIsMissing) {
    AppOptions.FolderExtras = folder.filePath("nowhere/");
    TChartPage page;
    page.Title = "<Budget>";
    const QString file = WriteChartPage(page);
    const QByteArray text = readTestFile(file);
    EXPECT_TRUE(text.contains("The chart library is missing")) << text.constData();
    EXPECT_TRUE(text.contains("&lt;Budget&gt;"));
    EXPECT_FALSE(QFileInfo::exists(AppOptions.FolderTemp + "Chart.js"));
}

// MakeDataChart builds the chart, writes its page and returns the file name. When the temporary
// folder cannot be written, here a path under /proc, it returns an empty file name with an error
// instead.
TEST_F(ChartPages, ADataChartIsWrittenAndNamesItsPage) {
    const TChartResult result =
        MakeDataChart(1, {"# Costs", "Rent: 500\t= 500.00"}, 1, "Budget", "Sheet 2", "Others");
    EXPECT_EQ(result.Error, "");
    EXPECT_TRUE(
        readTestFile(result.PageFile).contains("{label: 'Rent', lineTension: 0, data: [500]}"));
    AppOptions.FolderTemp = "/proc/no/such/folder/";
    const TChartResult failed =
        MakeDataChart(1, {"# Costs", "Rent: 500\t= 500.00"}, 1, "Budget", "Sheet 2", "Others");
    EXPECT_EQ(failed.PageFile, "");
    EXPECT_NE(failed.Error, "");
}

} // namespace
