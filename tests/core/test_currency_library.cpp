/*
 * Tests how LoadCurrencies reads currency codes from the files in the "__currencies" folder into
 * the global CurrencyCodes list. Each test writes code files into a fresh temporary folder that
 * SetUp makes the library folder. It then calls LoadCurrencies and checks the list. SetUp also
 * turns UseCurrencies on and empties IgnoreList, and TearDown empties CurrencyCodes, so no test
 * sees another's codes or settings.
 */
#include "core/money/currency_library.h"
#include "core/settings/app_options.h"
#include "support_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CurrencyLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AppOptions.FolderLibrary = dir.path() + QStringLiteral("/");
        AppOptions.UseCurrencies = true;
        IgnoreList.clear();
    }
    void TearDown() override { CurrencyCodes.clear(); }

    void writeCodes(const QString& name, const QByteArray& text) {
        writeTestFile(dir.path() + QStringLiteral("/__currencies/") + name, text);
    }

    QTemporaryDir dir;
};

TEST_F(CurrencyLibrary, CodesAreSortedAndCompareWithoutRegardToCase) {
    // Only ".vxlc" files count, so "XYZ" from notes.txt is left out; the blank line is skipped and
    // "  GBP " is trimmed.
    writeCodes("a.vxlc", "USD\nEUR\n\n  GBP \n");
    writeCodes("b.vxlc", "eur\nCZK\n");
    writeCodes("notes.txt", "XYZ\n");
    LoadCurrencies();

    // EUR and eur are one code and appear once, in b.vxlc's spelling. Sorting ignores case, so
    // "eur" falls between CZK and GBP, at index 1.
    EXPECT_EQ(CurrencyCodes.codes(), QStringList({"CZK", "eur", "GBP", "USD"}));
    EXPECT_EQ(CurrencyCodes.indexOf("EUR"), 1);
    EXPECT_TRUE(CurrencyCodes.contains("usd"));
    EXPECT_FALSE(CurrencyCodes.contains("XYZ"));
}

TEST_F(CurrencyLibrary, AFileInTheIgnoreListContributesNothing) {
    writeCodes("iso.vxlc", "EUR\n");
    writeCodes("crypto.vxlc", "BTC\n");
    // The entry names the file as "currencies/crypto", without the underscores or the extension,
    // and that is enough to skip crypto.vxlc.
    IgnoreList << "currencies/crypto";
    LoadCurrencies();

    EXPECT_EQ(CurrencyCodes.codes(), QStringList({"EUR"}));
}

TEST_F(CurrencyLibrary, WithCurrenciesOffTheListIsEmpty) {
    writeCodes("iso.vxlc", "EUR\n");
    LoadCurrencies();
    ASSERT_EQ(CurrencyCodes.count(), 1);

    // Loading again with currencies off must drop the code loaded a moment ago, not keep the old
    // list.
    AppOptions.UseCurrencies = false;
    LoadCurrencies();
    EXPECT_TRUE(CurrencyCodes.isEmpty());
}

} // namespace
