// Numbers typed the way results are shown: "×" and "÷", a leading ".",
// digits grouped by the thousands separator and amounts after a currency sign.
#include "core/settings/app_options.h"
#include "qt_print.h"
#include "support_binding.h"

namespace {

// One dollar is 0.8 EUR, 0.5 GBP and 150 JPY; the thousands separator is a
// blank.
class WrittenNumbers : public BindingTest, public ::testing::WithParamInterface<ExprCase> {
protected:
    // Each case runs with a blank as the thousands separator, so "1 000" reads as one thousand.
    void SetUp() override {
        BindingTest::SetUp();
        AppOptions.RegionalSettings.ThousandSeparator = QChar(u' ');
    }
};

TEST_P(WrittenNumbers, CalculateAsTheyRead) {
    QString unit, text;
    const double value = eval(QString::fromUtf8(GetParam().expr), &unit, &text);
    EXPECT_EQ(text, "");
    EXPECT_NEAR(value, GetParam().value, 1e-9);
    EXPECT_EQ(unit, QString::fromUtf8(GetParam().unit));
}

// 2 × 1 000 000.5 is 2000001: the grouped digits form one number before the product.
INSTANTIATE_TEST_SUITE_P(Signs, WrittenNumbers,
                         ::testing::Values(ExprCase{"5 × 3", 15, ""}, ExprCase{"10 ÷ 4", 2.5, ""},
                                           ExprCase{".5 + .25", 0.75, ""},
                                           ExprCase{"1 000 + 1", 1001, ""},
                                           ExprCase{"2 × 1 000 000.5", 2000001, ""},
                                           ExprCase{"max(1, 2)", 2, ""}));

// A currency sign before digits gives the amount in that currency, so €20 in USD is 20 / 0.8 = 25.
// $1F has no currency reading and is the hexadecimal 31.
INSTANTIATE_TEST_SUITE_P(CurrencySigns, WrittenNumbers,
                         ::testing::Values(ExprCase{"$20", 20, "USD"}, ExprCase{"€20", 20, "EUR"},
                                           ExprCase{"£5", 5, "GBP"}, ExprCase{"¥100", 100, "JPY"},
                                           ExprCase{"€20 in USD", 25, "USD"},
                                           ExprCase{"$1 000 * 2", 2000, "USD"},
                                           ExprCase{"$1F", 31, ""}));

TEST_F(BindingTest, ADollarIsHexadecimalWithoutCurrencies) {
    AppOptions.UseCurrencies = false;
    // With currencies off, $ starts a hexadecimal number (0x20 = 32) and the euro sign is an
    // illegal character.
    EXPECT_EQ(eval("$20"), 32);
    EXPECT_EQ(failure("€20"), "!ILG");
}

TEST_F(BindingTest, ACommaGroupsOnlyOutsideArguments) {
    AppOptions.RegionalSettings.ThousandSeparator = QChar(u',');
    EXPECT_EQ(eval("1,000 + 1"), 1001);
    // Inside a call the comma separates arguments, so max gets 1, 000 and 2 and returns 2, not
    // 1000.
    EXPECT_EQ(eval("max(1,000, 2)"), 2);
}

} // namespace
