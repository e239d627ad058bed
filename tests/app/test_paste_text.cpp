/*
 * Checks that PreparePastedText turns clipboard text into what the calculator reads under the two
 * currency options. Each PasteCase gives the clipboard text, the values of UseCurrencies and
 * CheckPastedCurrSymb, and the expected result.
 */
#include "app/paste_text.h"
#include "core/settings/app_options.h"

#include <gtest/gtest.h>

namespace {

struct PasteCase {
    const char* name;
    const char16_t* clipboard;
    bool useCurrencies;
    bool checkSymbols;
    const char16_t* pasted;
};

class PasteText : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteText, BecomesWhatTheCalculatorReads) {
    const PasteCase& c = GetParam();
    // The options are reset to their defaults first, so the two fields set below are the only ones
    // that differ between cases.
    AppOptions = TAppOptions{};
    AppOptions.UseCurrencies = c.useCurrencies;
    AppOptions.CheckPastedCurrSymb = c.checkSymbols;
    EXPECT_EQ(PreparePastedText(QString::fromUtf16(c.clipboard)).toStdU16String(),
              std::u16string(c.pasted));
}

// With the symbol check on, the euro sign becomes the code "EUR" and "12,5" stays as written; with
// it off, the sign becomes a blank and the decimal comma turns into a point, giving "12.5" and two
// blanks.
const PasteCase cases[] = {
    {"SquareAndLeadingZeros", u"3\u00B2", true, true, u"3^2"},
    {"TrailingZeroDropsLeadingZerosStay", u"007.50", true, true, u"007.5"},
    {"EuroBecomesCodeAndNumberStays", u"12,5 \u20AC", true, true, u"12,5 EUR"},
    {"EuroBecomesBlankAndNumberIsRead", u"12,5 \u20AC", true, false, u"12.5  "},
    {"SymbolsStayWithBothOff", u"\u00A35", false, false, u"\u00A35"},
    {"DollarCodeWithoutBlank", u"$5 + 1", true, true, u"USD5 + 1"},
    {"GroupedNumberWithBlankGroups", u"1 000,50 + 2", true, true, u"1000.5 + 2"},
    {"TypographicSignsInText", u"a \u2013 b \u00D7 c \u00F7 d", true, true, u"a - b * c / d"},
    {"ColumnReadWithSeparatorOfLongestFraction", u"1,234.5\r\n2,5", true, true, u"1234.5\n25"},
    {"TabsBecomeBlanks", u"a\tb", true, true, u"a b"},
    {"TextWithLettersUntouched", u"rent 1,5", true, true, u"rent 1,5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PasteText, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
