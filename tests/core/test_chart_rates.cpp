// Exchange-rate charts of "plot" lines, with the rates the store fetches
// with the real curl from a service on 127.0.0.1.
#include "core/calc/document.h"
#include "core/money/curl_runner.h"
#include "core/money/exchange_rates.h"
#include "core/output/charts.h"
#include "core/settings/app_options.h"
#include "qt_print.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate today{2026, 3, 10};

// The dollar is worth 0.80 EUR on the first day of the chart, 0.01 more on
// each month after it, and 0.95 EUR on the latest day.
QByteArray answer(double eur) {
    return QStringLiteral(R"({"usd": {"eur": %1, "gbp": 0.75}})").arg(eur).toUtf8();
}

class RateCharts : public ServedFolderTest<RateCharts> {
public:
    static void fillServedFolder(ServedFolder& served) {
        for (int k = 0; k < 12; ++k)
            served.serve(QDate(2025, 3, 11).addMonths(k).toString(Qt::ISODate) +
                             "/currencies/usd.json",
                         answer(0.80 + k * 0.01));
        served.serve("latest/currencies/usd.json", answer(0.95));
    }

protected:
    void SetUp() override {
        ServedFolderTest::SetUp();
        if (HasFatalFailure()) return;
        saved = AppOptions;
        AppOptions.FolderLibrary = library.path() + QStringLiteral("/");
        AppOptions.RatesBaseUrl = server->baseUrl();
        AppOptions.RoundingKind = rkDecimal2;
        writeTestFile(ratesFolder() + "__default.vxlr", "USD|EUR=0.5\nUSD|GBP=0.25\n");
        CurlPath = QStringLiteral("curl");
        setRatesToday(today);
        setRatesOffline(false);
        ClearRatesCache();
    }
    void TearDown() override {
        ClearRatesCache();
        setRatesToday(QDate());
        AppOptions = saved;
    }

    QTemporaryDir library;
    TAppOptions saved;
    TVDocument doc;
};

TEST_F(RateCharts, AYearStepsByMonthWithTheRatesOfEachDay) {
    const TChartBuild build =
        buildPlotChart({"# Euro", "plot EUR/USD year"}, 1, doc, 0, "Budget", "Sheet 1");
    ASSERT_EQ(build.Error, "");
    const TChartPage& page = build.Page;
    EXPECT_EQ(page.ChartType, "area");
    EXPECT_TRUE(page.TimeScale);
    EXPECT_EQ(page.ChartTitle, "Euro");
    EXPECT_EQ(page.Decimals, 3); // two places are too few for rates
    EXPECT_EQ(page.Labels, "['2025-03-11','2025-04-11','2025-05-11','2025-06-11','2025-07-11',"
                           "'2025-08-11','2025-09-11','2025-10-11','2025-11-11','2025-12-11',"
                           "'2026-01-11','2026-02-11','2026-03-10']");
    EXPECT_TRUE(page.Datasets.startsWith("[{label: 'EUR/USD', lineTension: 0, pointRadius:0, "
                                         "pointHitRadius:6, data: [1.25,1.23456790123457,"))
        << page.Datasets.toStdString();
    EXPECT_TRUE(page.Datasets.endsWith(",1.05263157894737]}]")) << page.Datasets.toStdString();
    const QStringList requests = server->requests();
    EXPECT_TRUE(requests.contains("/2025-03-11/currencies/usd.json"));
    EXPECT_TRUE(requests.contains("/latest/currencies/usd.json"));
}

TEST_F(RateCharts, SeveralPairsAreLinesAndADayWithoutARateIsAGap) {
    // Dates before the service's first day are never fetched; the default
    // rates lack the franc.
    const TChartBuild build =
        buildPlotChart({"plot EUR/USD 2019-01-01..2019-01-03", "plot sin", "plot GBP-CHF"}, 0, doc,
                       0, "Budget", "Sheet 1");
    ASSERT_EQ(build.Error, "");
    EXPECT_EQ(build.Page.ChartType, "line");
    // The widest range: from 2019-01-01 to today, over three years: by year.
    EXPECT_TRUE(build.Page.Labels.startsWith("['2019-01-01','2020-01-01',"))
        << build.Page.Labels.toStdString();
    EXPECT_TRUE(build.Page.Labels.endsWith("'2026-01-01','2026-03-10']"));
    EXPECT_TRUE(build.Page.Datasets.contains("{label: 'EUR/USD'"));
    EXPECT_TRUE(build.Page.Datasets.contains("{label: 'GBP/CHF', lineTension: 0, pointRadius:0, "
                                             "pointHitRadius:6, data: [null,"))
        << build.Page.Datasets.toStdString();
    EXPECT_FALSE(build.Page.Datasets.contains("sin"));
}

} // namespace
