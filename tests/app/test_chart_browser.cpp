// Chart pages drawn by headless Chromium with the chart library the build
// lays out: each page must report the datasets and values it drew and its
// picture must not be blank; a page of hostile labels must show them as
// text and run none of them.
#include "../core/qt_print.h"
#include "core/calc/document.h"
#include "core/money/exchange_rates.h"
#include "core/output/charts.h"
#include "core/settings/app_options.h"
#include "engine/date_time.h"
#include "engine/file_utils.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QString chromiumProgram() {
    for (const char* name : {"chromium", "chromium-browser"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
}

// What the browser made of a page: its document after the scripts ran and
// a picture of it.
struct DrawnPage {
    QString dom;
    QImage picture;
};

// The page loaded from its file in a browser of its own (a fresh profile,
// no network: every host name is unknown to it), given two seconds of page
// time for the scripts and the chart's animation.
DrawnPage drawInBrowser(const QString& pageFile, const QString& workFolder) {
    const QString program = chromiumProgram();
    EXPECT_FALSE(program.isEmpty()) << "chromium is missing; tools/deps.sh installs it";
    if (program.isEmpty()) return {};
    const QString picture = workFolder + QStringLiteral("/page.png");
    QProcess browser;
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    browser.start(program, {"--headless", "--no-sandbox", "--disable-gpu",
                            "--user-data-dir=" + workFolder + "/profile", "--no-first-run",
                            "--disable-background-networking", "--disable-component-update",
                            "--disable-sync", "--host-resolver-rules=MAP * ~NOTFOUND",
                            "--virtual-time-budget=2000", "--window-size=1000,700",
                            "--hide-scrollbars", "--screenshot=" + picture, "--dump-dom",
                            QUrl::fromLocalFile(pageFile).toString()});
    const bool ended = browser.waitForFinished(60000);
    EXPECT_TRUE(ended) << "chromium did not end";
    if (!ended) browser.kill();
    return {QString::fromUtf8(browser.readAllStandardOutput()), QImage(picture)};
}

QString bodyAttribute(const QString& dom, const QString& name) {
    const QRegularExpression body(QStringLiteral("<body[^>]*\\b") + name +
                                  QStringLiteral("=\"([^\"]*)\""));
    return body.match(dom).captured(1);
}

// A picture with a chart in it: a page of black and grey text on white
// has next to no coloured pixels, a chart a good number of them (even a
// single thin line).
bool hasDrawing(const QImage& image) {
    if (image.isNull()) return false;
    int coloured = 0;
    int samples = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            ++samples;
            if (QColor(image.pixel(x, y)).hsvSaturation() > 80) ++coloured;
        }
    return coloured > samples / 1000;
}

// The built template and library, pages written into a folder of the
// test's own.
class ChartBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        saved = AppOptions;
        ASSERT_TRUE(work.isValid());
        AppOptions.FolderExtras = QStringLiteral(VEXAL_BIN_DIR "/extras/");
        AppOptions.FolderTemp = work.filePath("temp/");
        AppOptions.ResultChar = QChar('\t');
        AppOptions.ResultInd = QStringLiteral("= ");
        AppOptions.RoundingKind = rkDecimal2;
        AppOptions.Charts_Curves = true;
        AppOptions.Charts_ValueLabels = true;
        ASSERT_TRUE(QFileInfo::exists(chartTemplateFolder() + "chart.umd.min.js"))
            << "the chart library is not in the build; tools/deps.sh runs npm ci in web/";
    }
    void TearDown() override { AppOptions = saved; }

    // shot: the name of the picture tools/screenshots.sh keeps, when it asks
    // for them (VEXAL_CHART_SHOTS names the folder).
    void expectDrawn(const TChartResult& result, int datasets, int points, const QString& shot) {
        ASSERT_EQ(result.Error, "");
        const DrawnPage page = drawInBrowser(result.PageFile, work.path());
        const QString shots = qEnvironmentVariable("VEXAL_CHART_SHOTS");
        if (!shots.isEmpty()) page.picture.save(shots + "/" + shot + ".png");
        EXPECT_EQ(bodyAttribute(page.dom, "data-drawn"), "1") << page.dom.left(2000).toStdString();
        EXPECT_EQ(bodyAttribute(page.dom, "data-datasets"), QString::number(datasets));
        EXPECT_EQ(bodyAttribute(page.dom, "data-points"), QString::number(points));
        EXPECT_TRUE(hasDrawing(page.picture))
            << "blank picture of " << result.PageFile.toStdString();
    }

    TAppOptions saved;
    QTemporaryDir work;
};

TEST_F(ChartBrowser, APieOfABlock) {
    expectDrawn(MakeDataChart(1,
                              {"# Costs", "Rent: 500\t= 500.00", "Food: 300\t= 300.00",
                               "Travel: 120\t= 120.00"},
                              1, "Budget", "Sheet 1", "Others"),
                1, 3, "chart-pie");
}

TEST_F(ChartBrowser, AStackedBarOfTwoSeries) {
    expectDrawn(MakeDataChart(8,
                              {"# 2023", "Jan: 10\t= 10.00", "Feb: 20\t= 20.00", "", "# 2024",
                               "Jan: 30\t= 30.00", "Feb: 40\t= 40.00"},
                              1, "Budget", "Sheet 1", "Others"),
                2, 4, "chart-stacked-bar");
}

TEST_F(ChartBrowser, ALinePlotOfAFunction) {
    TVDocument document;
    expectDrawn(MakePlotChart({"plot sin -3..3 0.5"}, 0, document, 0, "Budget", "Sheet 1"), 1, 13,
                "chart-plot");
}

TEST_F(ChartBrowser, ARateChartFromTheRatesFiles) {
    QTemporaryDir library;
    AppOptions.FolderLibrary = library.path() + "/";
    const QDate today(2026, 3, 10);
    ASSERT_TRUE(QDir().mkpath(ratesFolder()));
    for (int k = 0; k < 7; ++k)
        WriteTextFile(QStringLiteral("USD|EUR=%1\nUSD|GBP=0.75\n").arg(0.90 + k * 0.005),
                      ratesFolder() + today.addDays(-k).toString(Qt::ISODate) + ".vxlr");
    setRatesToday(today);
    setRatesOffline(true);
    ClearRatesCache();
    expectDrawn(MakeRateChart({"EUR/USD"}, "Budget", "Euro"), 1, 7, "chart-rates");
    ClearRatesCache();
    setRatesOffline(false);
    setRatesToday(QDate());
}

TEST_F(ChartBrowser, HostileLabelsAndTitlesShowAsTextAndRunNothing) {
    const QString attack =
        QStringLiteral("</script><script>document.body.setAttribute('data-pwned','1')</script>");
    const QStringList lines = {"# " + attack, "# '\"\\ <!-- " + attack,
                               "x\\'); document.title = ('pwned: 1\t= 1.00", attack + ": 2\t= 2.00",
                               "\"q\\\": 3\t= 3.00"};
    const TChartResult result = MakeDataChart(1, lines, 2, "<title>" + attack, "Sheet 1", "Others");
    ASSERT_EQ(result.Error, "");
    const DrawnPage page = drawInBrowser(result.PageFile, work.path());
    EXPECT_EQ(bodyAttribute(page.dom, "data-drawn"), "1") << page.dom.toStdString();
    EXPECT_EQ(bodyAttribute(page.dom, "data-points"), "3");
    EXPECT_EQ(bodyAttribute(page.dom, "data-pwned"), "") << page.dom.toStdString();
    EXPECT_FALSE(page.dom.contains("<title>pwned")) << page.dom.toStdString();
    // The labels stand in the data table as the lines have them.
    EXPECT_TRUE(page.dom.contains("<td>" + attack.toHtmlEscaped() + "</td>"))
        << page.dom.toStdString();
    EXPECT_TRUE(page.dom.contains("<td>x\\'); document.title = ('pwned</td>"))
        << page.dom.toStdString();
    EXPECT_TRUE(page.dom.contains("<td>\"q\\\"</td>"));
    EXPECT_TRUE(hasDrawing(page.picture));
}

TEST_F(ChartBrowser, WithoutTheLibraryThePageSaysSo) {
    // A template without the library beside it.
    const QString extras = work.filePath("extras/");
    CopyFiles(QStringLiteral(VEXAL_SOURCE_DIR "/data/extras/Chart.js"), "*.*", extras + "Chart.js",
              true, false);
    AppOptions.FolderExtras = extras;
    const TChartResult result =
        MakeDataChart(1, {"Rent: 500\t= 500.00", "Food: 300\t= 300.00"}, 0, "B", "S", "Others");
    const DrawnPage page = drawInBrowser(result.PageFile, work.path());
    EXPECT_EQ(bodyAttribute(page.dom, "data-drawn"), "0");
    EXPECT_TRUE(page.dom.contains("The chart library is missing")) << page.dom.toStdString();
}

} // namespace
