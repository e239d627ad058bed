/*
 * Checks how ExchangeRates answers a rate for two currency codes and a day number from dated rates
 * files, a default file and today's file, and what it files in its cache. Rates between two codes
 * come from one file's dollar values, and answers, derived ones included, are cached under a key
 * of both codes and the day, which later calls and lookup() read. The fixture fixes today, stays
 * offline and fails on any download. The last tests turn a service's JSON answer into rate lines
 * and build its address.
 */
#include "core/money/exchange_rates.h"
#include "core/money/rates_service.h"
#include "core/settings/app_options.h"
#include "engine/host.h"
#include "support_files.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Days counted from 1899-12-30, the numbering rate() takes: 2024-01-10 gives 45301.
double dayNumber(int y, int m, int d) {
    return QDate(1899, 12, 30).daysTo(QDate(y, m, d));
}

// Rates of a service of the test's own, on 1 June 2024, read from local
// files only: the fetcher fails the test if a download is ever started. The
// program's options and rates are never touched.
class RatesFromFiles : public ::testing::Test {
protected:
    // Today is fixed at 2024-06-01, so the tests of today's and later days do not depend on the
    // clock; the fetcher flags the test and reports the download as failed.
    RatesFromFiles()
        : rates(
              options, [] { return QDate(2024, 6, 1); },
              [](const QString& address, const QString&) {
                  ADD_FAILURE() << "fetched " << address.toStdString();
                  return false;
              }) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        options.FolderLibrary = dir.path() + QStringLiteral("/");
        // Besides usable dollar values, the dated file holds a text value, a zero, a negative
        // value and a line without '=', which the DerivedRates cases expect to give no rate.
        writeTestFile(
            rates.folder() + "2024-01-10.vxlr",
            "USD|EUR=0.912345678\r\nUSD|GBP=0.7891\nUSD|JPY=147.25\nUSD|USD=1\nUSD|LBP=89500\n"
            "USD|TXT=abc\nUSD|ZER=0\nUSD|NEG=-1\ngarbage\n");
        writeTestFile(rates.folder() + "__default.vxlr", "USD|EUR=0.5\nUSD|GBP=0.25\n");
        rates.setOffline(true);
    }

    QTemporaryDir dir;
    TAppOptions options;
    // Declared after options because members are built in declaration order and the constructor
    // hands options to rates.
    ExchangeRates rates;
};

// Equal codes give 1 before any file is read, even for an unknown code on day 0, so nothing
// reaches the cache.
TEST_F(RatesFromFiles, TheSameCodeInAnyCaseIsOneWithoutTouchingTheCache) {
    EXPECT_EQ(rates.rate("eur", "EUR", dayNumber(2024, 1, 10)), 1);
    EXPECT_EQ(rates.rate("XYZ", "xyz", 0), 1);
    EXPECT_EQ(rates.cache().count(), 0);
}

struct RateCase {
    const char* from;
    const char* to;
    double rate;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.from << " to " << c.to;
}

class DerivedRates : public RatesFromFiles, public ::testing::WithParamInterface<RateCase> {};

TEST_P(DerivedRates, FollowFromTheDollarValues) {
    const RateCase& c = GetParam();
    EXPECT_DOUBLE_EQ(rates.rate(c.from, c.to, dayNumber(2024, 1, 10)), c.rate)
        << c.from << " to " << c.to;
}

// Worked example: GBP to EUR is 0.912345678 / 0.7891, about 1.1562; EXPECT_DOUBLE_EQ allows only a
// few units in the last place, so any rounding of the quotient would fail.
INSTANTIATE_TEST_SUITE_P(
    OnADatedFile, DerivedRates,
    ::testing::Values(
        // From the dollar: the file's value, not rounded.
        RateCase{"USD", "EUR", 0.912345678}, RateCase{"usd", "jpy", 147.25},
        // Everything else is the quotient of the two dollar values,
        // unrounded: a currency worth a fraction of a cent keeps its
        // rate (rounded to six decimals, LBP in EUR would be 0.00001).
        RateCase{"EUR", "USD", 1 / 0.912345678}, RateCase{"GBP", "EUR", 0.912345678 / 0.7891},
        RateCase{"JPY", "EUR", 0.912345678 / 147.25}, RateCase{"EUR", "JPY", 147.25 / 0.912345678},
        RateCase{"LBP", "EUR", 0.912345678 / 89500},
        // Unknown to the rate data, or not a usable rate: no rate.
        RateCase{"USD", "XYZ", 0}, RateCase{"XYZ", "EUR", 0}, RateCase{"USD", "TXT", 0},
        RateCase{"ZER", "EUR", 0}, RateCase{"NEG", "USD", 0}));

TEST_F(RatesFromFiles, DerivedRatesAreCachedUnderTheirKey) {
    double rate = 0;
    // lookup() answers only from the cache, so before any rate() call it finds nothing even for a
    // day with a file.
    EXPECT_FALSE(rates.lookup("EUR|USD|2024-01-10", rate)) << "nothing read yet";
    rates.rate("EUR", "USD", dayNumber(2024, 1, 10));
    ASSERT_TRUE(rates.cache().find("eur|usd|2024-01-10", rate));
    EXPECT_DOUBLE_EQ(rate, 1 / 0.912345678);
    // GBP to JPY was never asked for; it comes from the dollar values cached when the EUR/USD call
    // read the file: 147.25 / 0.7891, about 186.6.
    ASSERT_TRUE(rates.lookup("GBP|JPY|2024-01-10", rate))
        << "derived from the cached dollar values";
    EXPECT_DOUBLE_EQ(rate, 147.25 / 0.7891);

    rates.clear();
    EXPECT_EQ(rates.cache().count(), 0);
    EXPECT_FALSE(rates.lookup("EUR|USD|2024-01-10", rate));
}

// 2019-03-03 has no file of its own, so the default file answers, and its other values are cached
// under that day as well.
TEST_F(RatesFromFiles, DefaultRatesAreFiledUnderTheRequestedDay) {
    EXPECT_EQ(rates.rate("USD", "EUR", dayNumber(2019, 3, 3)), 0.5);
    double rate = 0;
    EXPECT_TRUE(rates.cache().find("USD|GBP|2019-03-03", rate));
    EXPECT_EQ(rate, 0.25);
    EXPECT_EQ(rates.rate("USD", "EUR", dayNumber(2024, 1, 10)), 0.912345678)
        << "a day with its own file still reads it";
}

TEST_F(RatesFromFiles, TodayAndLaterAreFiledUnderToday) {
    writeTestFile(rates.folder() + "2024-06-01.vxlr", "USD|EUR=0.8\n");
    // Day 0 and a day after the fixed today both read 2024-06-01.vxlr, and the later day is not
    // filed under its own key.
    EXPECT_EQ(rates.rate("USD", "EUR", 0), 0.8);
    EXPECT_EQ(rates.rate("USD", "EUR", dayNumber(2031, 12, 24)), 0.8);
    double rate = 0;
    EXPECT_FALSE(rates.cache().find("USD|EUR|2031-12-24", rate));
}

TEST_F(RatesFromFiles, WithoutAnyRatesFileEveryRateIsZero) {
    QFile::remove(rates.folder() + "__default.vxlr");
    // A day without rates of its own takes the nearest day's ...
    EXPECT_EQ(rates.rate("USD", "EUR", dayNumber(2019, 3, 3)), 0.912345678);
    // ... and with no rates file at all there is no rate.
    QFile::remove(rates.folder() + "2024-01-10.vxlr");
    // The cache still holds the 2019-03-03 rate taken from the nearest file; without clearing it
    // the next call would not notice that both files are gone.
    rates.clear();
    EXPECT_EQ(rates.rate("USD", "EUR", dayNumber(2019, 3, 3)), 0);
    EXPECT_EQ(rates.rate("EUR", "GBP", std::nan("")), 0);
}

TEST_F(RatesFromFiles, TheStatusLineShowsTheWorkAndIsClearedAfterwards) {
    struct StatusHost : HostInterface {
        QStringList shown;
        void showStatus(const QString& text) override { shown << text; }
    } status;
    setHost(&status);
    // The first call reads the file, shows the message and then clears the line; the second is
    // answered from the cache.
    rates.rate("USD", "EUR", dayNumber(2024, 1, 10));
    rates.rate("USD", "EUR", dayNumber(2024, 1, 10));
    // Reset before the local StatusHost goes out of scope, so no later call reaches a destroyed
    // host.
    setHost(nullptr);
    EXPECT_EQ(status.shown, QStringList({"Downloading exchange rates ...", ""}))
        << "a cached rate shows nothing";
}

// --- the service's answer ----------------------------------------------------

TEST(RatesAnswer, ReadsTheDollarObjectWhateverItsLayout) {
    const QByteArray answer = "{\n  \"date\": \"2024-03-06\",\n  \"usd\": {\n"
                              "    \"eur\" :  0.92167024,\n    \"1inch\": 2.1,\n"
                              "    \"btc\": 1.5e-05,\n    \"jpy\": 150,\n"
                              "    \"name\": \"x\",\n    \"zero\": 0,\n    \"a|b\": 3\n  }\n}\n";
    // Lines are upper-cased and sorted by code, 1.5e-05 is written as 0.000015, and the text
    // value, the zero and the code containing '|' are left out.
    EXPECT_EQ(ratesLinesFromAnswer(answer), QStringList({"USD|1INCH=2.1", "USD|BTC=0.000015",
                                                         "USD|EUR=0.92167024", "USD|JPY=150"}));
}

TEST(RatesAnswer, AnUnusableAnswerGivesNoLines) {
    const QByteArray valid = R"({"usd": {"eur": 0.9, "gbp": 0.8}})";
    const QByteArray oversized =
        R"({"pad": ")" + QByteArray(maxRatesAnswerSize, 'x') + R"(", "usd": {"eur": 0.9}})";
    // Cutting 8 bytes off the valid answer ends it inside the key "gbp"; the other cases lack a
    // usd object or hold an array or a string rate.
    for (const QByteArray& answer :
         {QByteArray(), QByteArray("<html>Not found</html>"), valid.left(valid.size() - 8),
          QByteArray(R"({"eur": {"usd": 1.1}})"), QByteArray(R"({"usd": [0.9]})"),
          QByteArray(R"({"usd": {"eur": "0.9"}})"), oversized})
        EXPECT_TRUE(ratesLinesFromAnswer(answer).isEmpty()) << answer.left(60).constData();
    EXPECT_EQ(ratesLinesFromAnswer(valid).size(), 2);
}

TEST(RatesAnswer, TheAddressPutsTheDayAfterTheBaseOrInItsPlaceholder) {
    // Without {date} the day goes after the base, here one that already ends in '/'; in both forms
    // /currencies/usd.json follows.
    EXPECT_EQ(ratesServiceAddress("https://rates.example/api/", "latest"),
              "https://rates.example/api/latest/currencies/usd.json");
    EXPECT_EQ(ratesServiceAddress("https://cdn.example/npm/rates@{date}/v1", "2024-03-06"),
              "https://cdn.example/npm/rates@2024-03-06/v1/currencies/usd.json");
}

} // namespace
