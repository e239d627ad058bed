// Exchange rates fetched with the real curl from a service on 127.0.0.1.
#include "core/app_options.h"
#include "core/curl_runner.h"
#include "core/exchange_rates.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

double dayNumber(const QDate& day) {
    return QDate(1899, 12, 30).daysTo(day);
}

const QByteArray answer2025 = "{\n  \"date\": \"2025-01-02\",\n  \"usd\": {\n"
                              "    \"eur\": 0.9,\n    \"gbp\": 0.8\n  }\n}\n";
const QByteArray answerLatest = R"({"date": "2026-03-09", "usd": {"eur": 0.95, "gbp": 0.85}})";

class RatesDownload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        served = new QTemporaryDir;
        writeTestFile(served->filePath("2025-01-02/currencies/usd.json"), answer2025);
        writeTestFile(served->filePath("latest/currencies/usd.json"), answerLatest);
        writeTestFile(served->filePath("api@2025-01-03/v1/currencies/usd.json"), answer2025);
        writeTestFile(served->filePath("2025-02-01/currencies/usd.json"), "{\"usd\": {\"eur\"");
        writeTestFile(served->filePath("2025-02-02/currencies/usd.json"), "<html>moved</html>");
        writeTestFile(served->filePath("2025-02-03/currencies/usd.json"),
                      R"({"usd": {"eur": "0.9"}})");
        writeTestFile(served->filePath("2025-02-04/currencies/usd.json"),
                      R"({"pad": ")" + QByteArray(2 * 1024 * 1024, 'x') +
                          R"(", "usd": {"eur": 0.9}})");
        server = new TestHttpServer(served->path());
    }
    static void TearDownTestSuite() {
        delete server;
        delete served;
    }
    void SetUp() override {
        ASSERT_TRUE(server->isRunning()) << "python3 could not start the test server";
        ASSERT_TRUE(library.isValid());
        AppOptions.FolderLibrary = library.path() + QStringLiteral("/");
        AppOptions.RatesBaseUrl = server->baseUrl();
        writeTestFile(ratesFolder() + "__default.vxlr", "USD|EUR=0.5\nUSD|GBP=0.25\n");
        CurlPath = QStringLiteral("curl");
        setRatesToday(today);
        setRatesOffline(false);
        ClearRatesCache();
        requestsBefore = int(server->requests().size());
    }
    void TearDown() override {
        ClearRatesCache();
        setRatesToday(QDate());
    }

    QStringList newRequests() { return server->requests().mid(requestsBefore); }
    QStringList ratesFiles() const {
        return QDir(ratesFolder()).entryList(QDir::Files, QDir::Name);
    }

    static inline QTemporaryDir* served = nullptr;
    static inline TestHttpServer* server = nullptr;
    const QDate today{2026, 3, 10};
    QTemporaryDir library;
    int requestsBefore = 0;
};

TEST_F(RatesDownload, APastDayIsFetchedIntoItsDatedFile) {
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2025, 1, 2})), 0.9);
    EXPECT_EQ(newRequests(), QStringList({"/2025-01-02/currencies/usd.json"}));
    EXPECT_EQ(ratesFiles(), QStringList({"2025-01-02.vxlr", "__default.vxlr"}));
    EXPECT_EQ(readTestFile(ratesFolder() + "2025-01-02.vxlr"), "USD|EUR=0.9\nUSD|GBP=0.8\n");

    // Once written, the file serves without asking again.
    ClearRatesCache();
    EXPECT_EQ(GetExchangeRate("GBP", "usd", dayNumber({2025, 1, 2})), 1.25);
    EXPECT_EQ(newRequests().size(), 1);
}

TEST_F(RatesDownload, TodayAndLaterAskForTheLatestRatesAndFileThemUnderToday) {
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2027, 5, 1})), 0.95);
    EXPECT_EQ(GetExchangeRate("USD", "GBP", 0), 0.85);
    EXPECT_EQ(newRequests(), QStringList({"/latest/currencies/usd.json"}));
    EXPECT_EQ(ratesFiles(), QStringList({"2026-03-10.vxlr", "__default.vxlr"}));

    // A new day asks again.
    ClearRatesCache();
    setRatesToday(today.addDays(1));
    EXPECT_EQ(GetExchangeRate("USD", "EUR", 0), 0.95);
    EXPECT_EQ(newRequests().size(), 2);
    EXPECT_TRUE(QFileInfo::exists(ratesFolder() + "2026-03-11.vxlr"));
}

TEST_F(RatesDownload, ADayTheServiceDoesNotHaveFallsBackToTheDefaultRates) {
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2024, 5, 5})), 0.5);
    EXPECT_EQ(newRequests(), QStringList({"/2024-05-05/currencies/usd.json"}));
    EXPECT_EQ(ratesFiles(), QStringList({"__default.vxlr"}));

    // A code the rates lack does not ask the service again for that day ...
    EXPECT_EQ(GetExchangeRate("USD", "XYZ", dayNumber({2024, 5, 5})), 0);
    EXPECT_EQ(newRequests().size(), 1);
    // ... until the rates are cleared.
    ClearRatesCache();
    EXPECT_EQ(GetExchangeRate("USD", "XYZ", dayNumber({2024, 5, 5})), 0);
    EXPECT_EQ(newRequests().size(), 2);
}

TEST_F(RatesDownload, AnAnswerThatIsNotWholeRatesWritesNothing) {
    for (const QDate day :
         {QDate(2025, 2, 1), QDate(2025, 2, 2), QDate(2025, 2, 3), QDate(2025, 2, 4)}) {
        EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber(day)), 0.5)
            << day.toString().toStdString();
    }
    EXPECT_EQ(newRequests().size(), 4);
    EXPECT_EQ(ratesFiles(), QStringList({"__default.vxlr"}));
}

// A transfer cut short and an answer of 100 MB, from a real server: the
// default rates serve, and nothing is left in the rates folder.
TEST_F(RatesDownload, ACutOrHugeTransferFallsBackToTheDefaultRates) {
    for (const char* path : {"cut/", "huge/"}) {
        SCOPED_TRACE(path);
        ClearRatesCache();
        AppOptions.RatesBaseUrl = server->baseUrl() + path;
        EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2025, 1, 2})), 0.5);
        EXPECT_EQ(newRequests().last(), "/" + QString(path) + "2025-01-02/currencies/usd.json");
        EXPECT_EQ(ratesFiles(), QStringList({"__default.vxlr"}));
    }
}

TEST_F(RatesDownload, TheBaseAddressMayHoldTheDayInItsMiddle) {
    AppOptions.RatesBaseUrl = server->baseUrl() + "api@{date}/v1";
    EXPECT_EQ(GetExchangeRate("USD", "GBP", dayNumber({2025, 1, 3})), 0.8);
    EXPECT_EQ(newRequests(), QStringList({"/api@2025-01-03/v1/currencies/usd.json"}));
}

TEST_F(RatesDownload, NothingIsFetchedOfflineOrBeforeTheServiceBegan) {
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2020, 11, 21})), 0.5);
    setRatesOffline(true);
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2025, 1, 2})), 0.5);
    EXPECT_EQ(GetExchangeRate("USD", "EUR", 0), 0.5);
    setRatesOffline(false);
    EXPECT_TRUE(newRequests().isEmpty());
    EXPECT_EQ(ratesFiles(), QStringList({"__default.vxlr"}));
}

} // namespace
