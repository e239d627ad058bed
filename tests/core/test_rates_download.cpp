// Exchange rates fetched with the real curl from a service on 127.0.0.1.
#include "core/money/curl_runner.h"
#include "core/money/exchange_rates.h"
#include "core/money/stored_rates.h"
#include "core/settings/app_options.h"
#include "engine/engine_errors.h"
#include "engine/work_budget.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>

namespace {

double dayNumber(const QDate& day) {
    return QDate(1899, 12, 30).daysTo(day);
}

const QByteArray answer2025 = "{\n  \"date\": \"2025-01-02\",\n  \"usd\": {\n"
                              "    \"eur\": 0.9,\n    \"gbp\": 0.8\n  }\n}\n";
const QByteArray answerLatest = R"({"date": "2026-03-09", "usd": {"eur": 0.95, "gbp": 0.85}})";

class RatesDownload : public ServedFolderTest<RatesDownload> {
public:
    static void fillServedFolder(ServedFolder& served) {
        served.serve("2025-01-02/currencies/usd.json", answer2025);
        served.serve("latest/currencies/usd.json", answerLatest);
        served.serve("api@2025-01-03/v1/currencies/usd.json", answer2025);
        served.serve("2025-02-01/currencies/usd.json", "{\"usd\": {\"eur\"");
        served.serve("2025-02-02/currencies/usd.json", "<html>moved</html>");
        served.serve("2025-02-03/currencies/usd.json", R"({"usd": {"eur": "0.9"}})");
        served.serve("2025-02-04/currencies/usd.json",
                     R"({"pad": ")" + QByteArray(9 * 1024 * 1024, 'x') +
                         R"(", "usd": {"eur": 0.9, "gbp": 0.8}})");
        // Answers that are whole JSON but no day's rates: a rate past the
        // double range's ends, negative, zero or not a number, or too few
        // of the known currencies.
        const char* hostile[] = {
            R"({"usd": {"eur": 1e308, "gbp": 0.8}})", R"({"usd": {"eur": 4.9e-324, "gbp": 0.8}})",
            R"({"usd": {"eur": -0.9, "gbp": 0.8}})",  R"({"usd": {"eur": 0, "gbp": 0.8}})",
            R"({"usd": {"eur": null, "gbp": 0.8}})",  R"({"usd": {"eur": 0.9, "xyz": 0.8}})",
        };
        for (int i = 0; i < int(std::size(hostile)); ++i)
            served.serve(QString("2025-03-%1/currencies/usd.json").arg(i + 10), hostile[i]);
    }

protected:
    void SetUp() override {
        ServedFolderTest::SetUp();
        if (HasFatalFailure()) return;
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
        AppOptions.FolderUserLibrary.clear();
    }

    QStringList newRequests() { return server->requests().mid(requestsBefore); }
    QStringList ratesFiles() const {
        return QDir(ratesFolder()).entryList(QDir::Files, QDir::Name);
    }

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
    QList<QDate> days{QDate(2025, 2, 1), QDate(2025, 2, 2), QDate(2025, 2, 3), QDate(2025, 2, 4)};
    for (int i = 0; i < 6; ++i)
        days << QDate(2025, 3, 10 + i);
    for (const QDate& day : days) {
        EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber(day)), 0.5)
            << day.toString().toStdString();
    }
    EXPECT_EQ(newRequests().size(), days.size());
    EXPECT_EQ(ratesFiles(), QStringList({"__default.vxlr"}));
}

// A code a day's rates lack takes the rate of the nearest day that has it,
// and last the default rates; a code no rates have gives no rate.
TEST_F(RatesDownload, AMissingCodeFallsBackToTheNearestDayWithIt) {
    setRatesOffline(true);
    writeTestFile(ratesFolder() + "2025-01-10.vxlr", "USD|EUR=0.9\n");
    writeTestFile(ratesFolder() + "2025-01-07.vxlr", "USD|EUR=0.8\nUSD|CHF=0.7\n");
    writeTestFile(ratesFolder() + "2025-01-14.vxlr", "USD|EUR=0.8\nUSD|CHF=0.6\n");
    writeTestFile(ratesFolder() + "2025-01-20.vxlr", "USD|EUR=0.8\nUSD|CHF=0.5\n");
    const double day = dayNumber({2025, 1, 10});
    EXPECT_EQ(GetExchangeRate("USD", "EUR", day), 0.9);
    EXPECT_EQ(GetExchangeRate("USD", "CHF", day), 0.7);
    EXPECT_EQ(GetExchangeRate("EUR", "CHF", day), 0.7 / 0.9);
    EXPECT_EQ(GetExchangeRate("USD", "GBP", day), 0.25);
    EXPECT_EQ(GetExchangeRate("USD", "XYZ", day), 0);
}

// A link planted at a day's rates file, pointing outside: the download
// replaces the link and nothing outside is written.
TEST_F(RatesDownload, ALinkInTheRatesFolderIsReplacedNotWrittenThrough) {
    const QString outside = library.filePath("outside.txt");
    ASSERT_TRUE(QFile::link(outside, ratesFolder() + "2025-01-02.vxlr"));
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2025, 1, 2})), 0.9);
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo(ratesFolder() + "2025-01-02.vxlr").isSymLink());
    EXPECT_EQ(readTestFile(ratesFolder() + "2025-01-02.vxlr"), "USD|EUR=0.9\nUSD|GBP=0.8\n");
}

// A transfer cut short, an answer of 100 MB with or without its length
// given, and one without end, from a real server: the default rates serve,
// and nothing is left in the rates folder.
TEST_F(RatesDownload, ACutOrHugeTransferFallsBackToTheDefaultRates) {
    for (const char* path : {"cut/", "huge/", "big/", "endless/", "to-localhost/"}) {
        SCOPED_TRACE(path);
        ClearRatesCache();
        AppOptions.RatesBaseUrl = server->baseUrl() + path;
        EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2025, 1, 2})), 0.5);
        EXPECT_EQ(newRequests().last(), "/" + QString(path) + "2025-01-02/currencies/usd.json");
        EXPECT_EQ(ratesFiles(), QStringList({"__default.vxlr"}));
    }
}

// A document naming many days starts a few downloads per run of
// calculations; the other days have no rate in that run, and the next run
// goes on with the next few.
TEST_F(RatesDownload, ARunDownloadsAFewDaysAtMost) {
    for (int day = 1; day <= 10; ++day)
        writeTestFile(
            served->filePath(QString("2024-06-%1/currencies/usd.json").arg(day, 2, 10, QChar('0'))),
            answer2025);
    const auto convertAll = [] {
        QStringList failed;
        for (int day = 1; day <= 10; ++day) {
            try {
                requireExchangeRate("USD", "EUR", dayNumber({2024, 6, day}));
            } catch (const VexalError& e) {
                failed << QString::number(day) + ": " + e.message();
            }
        }
        return failed;
    };
    {
        const WorkBudgetRun run(0);
        EXPECT_EQ(convertAll().size(), 6);
    }
    EXPECT_EQ(newRequests().size(), 4);
    {
        const WorkBudgetRun run(0);
        const QStringList failed = convertAll();
        EXPECT_EQ(failed.size(), 2);
        EXPECT_EQ(failed.value(0), "9: !ERR: No exchange rate for EUR");
    }
    EXPECT_EQ(newRequests().size(), 8);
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

// A conversion names the rates it used; fetching the latest rates on
// purpose adds the day's file, and the default rates no longer serve.
TEST_F(RatesDownload, UpdatingFetchesTheLatestRatesAndClearsTheMark) {
    setRatesOffline(true);
    TVDocRates rates;
    EXPECT_EQ(requireExchangeRate("USD", "EUR", 0, &rates), 0.5);
    EXPECT_EQ(rates.lineUse().Source, TRatesSource::DefaultRates);
    EXPECT_TRUE(rates.lineUse().otherDay());

    QString day, error;
    ASSERT_TRUE(updateLatestRates(day, error)) << error.toStdString();
    EXPECT_EQ(day, "2026-03-09");
    EXPECT_EQ(newRequests(), QStringList({"/latest/currencies/usd.json"}));
    EXPECT_EQ(ratesFiles(), QStringList({"2026-03-09.vxlr", "2026-03-10.vxlr", "__default.vxlr"}));

    rates.lineUse() = {};
    EXPECT_EQ(requireExchangeRate("USD", "EUR", 0, &rates), 0.95);
    EXPECT_EQ(rates.lineUse().Source, TRatesSource::DatedFile);
    EXPECT_EQ(rates.lineUse().Date, "2026-03-10");
    EXPECT_FALSE(rates.lineUse().otherDay());

    // A day fetched while calculating says it was downloaded.
    setRatesOffline(false);
    rates.lineUse() = {};
    EXPECT_EQ(requireExchangeRate("GBP", "EUR", dayNumber({2025, 1, 2}), &rates), 0.9 / 0.8);
    EXPECT_EQ(rates.lineUse().Source, TRatesSource::Download);
    EXPECT_FALSE(rates.lineUse().otherDay());
}

TEST_F(RatesDownload, AFailedUpdateSaysWhyAndKeepsTheFiles) {
    writeTestFile(ratesFolder() + "2026-03-10.vxlr", "USD|EUR=0.7\n");
    QString day, error;
    for (const char* path : {"missing/", "cut/", "to-localhost/"}) {
        AppOptions.RatesBaseUrl = server->baseUrl() + path;
        EXPECT_FALSE(updateLatestRates(day, error));
        EXPECT_FALSE(error.isEmpty());
    }
    CurlPath = library.filePath("no-curl");
    EXPECT_FALSE(updateLatestRates(day, error));
    EXPECT_EQ(error, "the curl program is missing");
    EXPECT_EQ(readTestFile(ratesFolder() + "2026-03-10.vxlr"), "USD|EUR=0.7\n");
    EXPECT_EQ(ratesFiles(), QStringList({"2026-03-10.vxlr", "__default.vxlr"}));
}

// An installed copy ships rates files it cannot change: the user's rates
// folder stands before them, and every download lands there.
TEST_F(RatesDownload, TheUsersRatesComeFirstAndDownloadsGoThere) {
    const QString shipped = ratesFolder();
    QTemporaryDir userData;
    AppOptions.FolderUserLibrary = userData.path() + "/vexal/library/";
    const QString user = ratesFolder();
    ASSERT_EQ(user, AppOptions.FolderUserLibrary + "__currencies/exchange-rates/");
    const auto files = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    };
    setRatesOffline(true);
    writeTestFile(shipped + "2024-01-10.vxlr", "USD|EUR=0.7\n");
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2024, 1, 10})), 0.7);
    writeTestFile(user + "2024-01-10.vxlr", "USD|EUR=0.6\n");
    ClearRatesCache();
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2024, 1, 10})), 0.6);

    // The nearest day with a code is sought in both folders.
    writeTestFile(shipped + "2024-01-04.vxlr", "USD|CHF=0.9\n");
    writeTestFile(user + "2024-01-07.vxlr", "USD|CHF=0.8\n");
    EXPECT_EQ(GetExchangeRate("USD", "CHF", dayNumber({2024, 1, 3})), 0.9);
    EXPECT_EQ(GetExchangeRate("USD", "CHF", dayNumber({2024, 1, 8})), 0.8);

    // A day found nowhere, and the latest rates fetched on purpose, are
    // written into the user's folder, which the first download creates.
    setRatesOffline(false);
    QDir(user).removeRecursively();
    writeTestFile(shipped + "2026-03-10.vxlr", "USD|EUR=0.7\n");
    EXPECT_EQ(GetExchangeRate("USD", "EUR", dayNumber({2025, 1, 2})), 0.9);
    QString day, error;
    ASSERT_TRUE(updateLatestRates(day, error)) << error.toStdString();
    EXPECT_EQ(GetExchangeRate("USD", "EUR", 0), 0.95);
    EXPECT_EQ(files(user), QStringList({"2025-01-02.vxlr", "2026-03-09.vxlr", "2026-03-10.vxlr"}));
    EXPECT_EQ(files(shipped), QStringList({"2024-01-04.vxlr", "2024-01-10.vxlr", "2026-03-10.vxlr",
                                           "__default.vxlr"}));
}

} // namespace
