/*
 * Checks how FormatResult turns a double into display text for each rounding kind, and how
 * FormatResultTrim and FormatDate read the global AppOptions. Each parameterized case sets the
 * decimal separator, the thousands separator and scientific notation from its own fields in SetUp.
 * TearDown then restores the saved copy, so no case leaks settings into another test.
 */
#include "core/settings/result_format.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Most cases group thousands with a space and use no scientific notation, so only the cases that
// differ set the last two fields.
struct FormatCase {
    const char* name;
    double x;
    TRoundingKind kind;
    const char* expected;
    bool eNotation = false;
    bool thousands = true;
};

class ResultFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override {
        saved = AppOptions;
        AppOptions.RegionalSettings.DecimalSeparator = '.';
        // A default QChar means no grouping at all, as "1234567.00" in the noThousandsSeparator
        // case shows.
        AppOptions.RegionalSettings.ThousandSeparator = GetParam().thousands ? QChar(' ') : QChar();
        AppOptions.ENotation = GetParam().eNotation;
    }
    void TearDown() override { AppOptions = saved; }
    TAppOptions saved;
};

TEST_P(ResultFormat, Formats) {
    EXPECT_EQ(FormatResult(GetParam().x, GetParam().kind), QString::fromUtf8(GetParam().expected));
}

const FormatCase formatCases[] = {
    {"decimals2", 1234.5, rkDecimal2, "1 234.50"},
    {"noRounding", 1234.5, rkNoRounding, "1 234.5"},
    {"integers", 1234.5, rkIntegers, "1 235"},
    {"negativeHalfAwayFromZero", -2.5, rkIntegers, "-3"},
    {"thousandsHalfEvenDown", 2500, rkThousands, "2"},
    {"thousandsHalfEvenUp", 3500, rkThousands, "4"},
    {"thousandsGrouped", 1234567, rkThousands, "1 235"},
    {"millions", 2500000, rkMillions, "2"},
    {"billions", 7.6e9, rkBillions, "8"},
    {"floatNoise", 0.1 + 0.2, rkNoRounding, "0.3"},
    {"twelveDecimalsAtMost", 1.0 / 3.0, rkNoRounding, "0.333333333333"},
    {"decimalHalfOfShownValue", 1.005, rkDecimal2, "1.01"},
    {"carryIntoNewDigit", 999.996, rkDecimal2, "1 000.00"},
    {"tinyNegativeShowsNoSign", -0.001, rkDecimal2, "0.00"},
    {"negativeGrouped", -1234567.891, rkDecimal1, "-1 234 567.9"},
    {"scientific", 12345.678, rkNoRounding, "1.2345678E+4", true},
    {"scientificWhole", 12345, rkNoRounding, "1E+4", true},
    {"scientificSmall", 0.00012, rkNoRounding, "1.2E-4", true},
    {"scientificOnlyWithoutRounding", 12345.678, rkDecimal1, "12 345.7", true},
    {"noThousandsSeparator", 1234567, rkDecimal2, "1234567.00", false, false},
    {"zero", 0, rkDecimal2, "0.00"},
    {"nan", std::nan(""), rkDecimal2, "NAN"},
    {"huge", 1.5e20, rkDecimal2, "1.5E+20"},
};

// The generator turns each case's name into the test name, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ResultFormat, ::testing::ValuesIn(formatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// There is no fixture, so the options are saved and restored by hand. 20 loses its decimals, but
// 12.5 keeps both of them.
TEST(ResultFormatTrim, WholeNumbersLoseTheirDecimals) {
    const TAppOptions saved = AppOptions;
    AppOptions.RegionalSettings.ThousandSeparator = QChar(' ');
    EXPECT_EQ(FormatResultTrim(20, rkDecimal2), "20");
    EXPECT_EQ(FormatResultTrim(12.5, rkDecimal2), "12.50");
    EXPECT_EQ(FormatResultTrim(1234567, rkDecimal2), "1 234 567");
    AppOptions = saved;
}

TEST(ResultFormatDate, UsesTheShortDateFormat) {
    const TAppOptions saved = AppOptions;
    AppOptions.RegionalSettings.ShortDateFormat = "dd.MM.yyyy";
    // A zero date value yields empty text rather than a date.
    EXPECT_EQ(FormatDate(0), "");
    EXPECT_EQ(FormatDate(46372.75), "16.12.2026"); // the time of day is ignored
    AppOptions = saved;
}

} // namespace
