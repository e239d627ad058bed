// Unit, currency and rates files that no writer of ours makes: a million
// lines in any order, values at the ends of the double range, broken
// encodings. Each loads in a time in proportion to its size and gives
// usable units, codes and rates.
#include "core/money/currency_library.h"
#include "core/money/exchange_rates.h"
#include "core/money/unit_library.h"
#include "core/settings/app_options.h"
#include "engine/unit_aliases.h"
#include "support_files.h"

#include <QDate>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class HostileLibrary : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AppOptions.FolderLibrary = dir.path() + "/";
        AppOptions.UseUnits = AppOptions.UseCurrencies = true;
        IgnoreList.clear();
        setRatesOffline(true);
        setRatesToday(QDate(2025, 1, 1));
        ClearRatesCache();
    }
    void TearDown() override {
        UnitInfos.clear();
        CurrencyCodes.clear();
        UnitAliases = defaultUnitAliases();
        ClearRatesCache();
        setRatesToday(QDate());
    }

    // The rate on the day whose rates file holds the text.
    double rate(const QByteArray& ratesFile, const char* from, const char* to) {
        writeTestFile(ratesFolder() + "2024-05-06.vxlr", ratesFile);
        ClearRatesCache();
        return GetExchangeRate(from, to, QDate(1899, 12, 30).daysTo(QDate(2024, 5, 6)));
    }

    QTemporaryDir dir;
};

// Numbers in shuffled order, so that every entry lands inside the list.
QByteArray shuffledLines(int count, const char* format) {
    QByteArray text;
    text.reserve(qsizetype(count) * 24);
    for (qint64 i = 0; i < count; ++i)
        text += QByteArray(format).replace("%1", QByteArray::number(i * 7919 % count)) + '\n';
    return text;
}

TEST_F(HostileLibrary, MillionLineUnitAndCurrencyFiles) {
    constexpr int count = 1000000;
    writeTestFile(dir.filePath("__units/many.vxlc"), "[root]\n" + shuffledLines(count, "u%1=2"));
    LoadUnits();
    ASSERT_EQ(UnitInfos.count(), count + 1);
    EXPECT_EQ(UnitInfos[UnitInfos.indexOf("u999999")].coef, 2);
    for (int i = 1; i < UnitInfos.count(); i += 9973)
        EXPECT_LT(UnitInfos[i - 1].id, UnitInfos[i].id);

    writeTestFile(dir.filePath("__currencies/many.vxlc"), shuffledLines(count, "C%1"));
    LoadCurrencies();
    ASSERT_EQ(CurrencyCodes.count(), count);
    EXPECT_TRUE(CurrencyCodes.contains("c123456"));
}

TEST_F(HostileLibrary, MillionLineRatesFile) {
    EXPECT_EQ(rate("USD|EUR=0.5\n" + shuffledLines(1000000, "USD|C%1=4"), "EUR", "C999999"), 8);
}

// Values that are no rate (past the ends of the double range, negative,
// zero) are not read, so no calculation meets an infinity, a NaN or a
// division by zero; the sane rates of the same file serve.
TEST_F(HostileLibrary, RatesOutsideTheSaneRangeAreNoRates) {
    const QByteArray file = "USD|BIG=1e308\nUSD|TINY=1e-300\nUSD|EUR=0.5\nUSD|SUB=5e-324\n"
                            "USD|NEG=-2\nUSD|ZERO=0\nUSD|VEB=85679508184.0193\n";
    for (const char* code : {"BIG", "TINY", "SUB", "NEG", "ZERO"}) {
        EXPECT_EQ(rate(file, "EUR", code), 0) << code;
        EXPECT_EQ(rate(file, code, "USD"), 0) << code;
    }
    EXPECT_EQ(rate(file, "EUR", "VEB"), 85679508184.0193 / 0.5);
}

// Broken UTF-16 and stray bytes cost the lines they touch, not the file.
TEST_F(HostileLibrary, BrokenEncodingsKeepTheGoodLines) {
    const QString text = QString("[m]\nkm=1000\nbad") + QChar(0xD800) + "=1\ncm=0.01\n";
    QByteArray utf16("\xFF\xFE");
    for (const QChar ch : text)
        utf16.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    writeTestFile(dir.filePath("__units/broken.vxlc"), utf16 + "\x41");
    const char aliases[] = "m/s=mps\n\xFF\xFE\x00=\x01\nm^2=m2\n";
    writeTestFile(dir.filePath("__units/__aliases.lst"), QByteArray(aliases, sizeof aliases - 1));
    LoadUnits();
    EXPECT_TRUE(UnitInfos.contains("km"));
    EXPECT_TRUE(UnitInfos.contains("cm"));
    EXPECT_EQ(unitAliasOf("m/s"), "mps");
    EXPECT_EQ(unitAliasOf("m^2"), "m2");

    EXPECT_EQ(rate("USD|EUR=0.5\n\xC3\x28|X=1\nUSD|CZK=\xFF"
                   "2\nUSD|GBP=0.25\r\n",
                   "EUR", "GBP"),
              0.5);
}

} // namespace
