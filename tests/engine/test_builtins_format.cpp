// FORMAT and FORMATF: picture patterns and printf-style patterns, with "."
// as the decimal separator and the user's thousands separator.
#include "engine/regional_format.h"
#include "engine/support_engine.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// One row: name is the test name, expr is evaluated, and expected is the exact text returned,
// errors included.
struct BuiltinsFormatCase {
    const char* name;
    const char* expr;
    const char* expected;
};

// Builds a regional format whose only change from the default is its thousands separator.
RegionalFormat withThousands(QChar sep) {
    RegionalFormat f;
    f.thousandSeparator = sep;
    return f;
}

class FormatBuiltins : public ::testing::TestWithParam<BuiltinsFormatCase> {
protected:
    // Fixes the default locale to US English so results do not depend on the machine. TearDown
    // restores the saved one.
    void SetUp() override {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
    // As a member, the scope is built with the fixture before SetUp and ends after TearDown,
    // keeping ',' as the thousands separator for every case.
    RegionalFormatScope scope{withThousands(QChar(','))};
};

// Shared body of every format case. The expression is printed on failure.
TEST_P(FormatBuiltins, Compute) {
    const BuiltinsFormatCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected)) << c.expr;
}

// 999999.6 rounds to 1000000 before grouping. 1.005 rounds to 1.01 by its written digits, although
// its binary value lies just below. -0.01 under '0.0' rounds to zero and so takes the third
// section. Sections are positive;negative;zero, and an empty negative section falls back to the
// first with a minus sign. In exponents E+ always shows the sign while E- shows only a minus, and
// 1234.5 under '00.0E+0' becomes 12.3E+2.
const BuiltinsFormatCase kPictures[] = {
    {"Decimals", "FORMAT('0.00', 3.14159)", "3.14"},
    {"Grouping", "FORMAT('#,##0.00', 1234567.891)", "1,234,567.89"},
    {"GroupingCarries", "FORMAT('#,##0', 999999.6)", "1,000,000"},
    {"LeadingZeros", "FORMAT('000', 7)", "007"},
    {"OptionalDigits", "FORMAT('0.##', 1)", "1"},
    {"OptionalIntegerDigits", "FORMAT('#.##', 0.5)", ".5"},
    {"ZeroUnderOptionalDigits", "FORMAT('#.##', 0)", "0"},
    {"HalvesAwayFromZero", "FORMAT('0', 2.5) @ FORMAT('0', -0.5)", "3-1"},
    {"RoundsTheDigitsAsWritten", "FORMAT('0.00', 1.005)", "1.01"},
    {"NegativeRoundedToZeroHasNoSign", "FORMAT('0.00', -0.001)", "0.00"},
    {"TinyValue", "FORMAT('0.000', 1E-20)", "0.000"},
    {"LiteralsBetweenDigits", "FORMAT('000-000', 123456)", "123-456"},
    {"QuotedLiteral", "FORMAT('\"$\"#,##0', -1234)", "-$1,234"},
    {"QuotedPlaceholder", "FORMAT('N''#''0', 5)", "N#5"},
    {"OtherCharactersStay", "FORMAT('0 %', 5)", "5 %"},
    {"NegativeSection", "FORMAT('0.00;(0.00)', -5)", "(5.00)"},
    {"ZeroSection", "FORMAT('0.00;(0.00);\"zero\"', 0)", "zero"},
    {"RoundedToZeroTakesZeroSection", "FORMAT('0.0;;\"nil\"', -0.01)", "nil"},
    {"EmptyNegativeSectionUsesFirst", "FORMAT('0.0;;x', -2)", "-2.0"},
    {"Scientific", "FORMAT('0.00E+00', 1234.5)", "1.23E+03"},
    {"ScientificSmall", "FORMAT('0.0e-0', 0.00012)", "1.2e-4"},
    {"ScientificPositiveExponentUnsigned", "FORMAT('0.0E-0', 12)", "1.2E1"},
    {"ScientificTwoIntegerDigits", "FORMAT('00.0E+0', 1234.5)", "12.3E+2"},
    {"ScientificZero", "FORMAT('0.00E+00', 0)", "0.00E+00"},
    {"ScientificCarry", "FORMAT('0.0E+0', 9.96)", "1.0E+1"},
    {"TooManyDigitsForFixed", "FORMAT('0', 1.23456789012346E18)", "1.23456789012346E18"},
    {"EmptyPatternIsGeneral", "FORMAT('', 1.5)", "1.5"},
    {"NumberMustBeANumber", "FORMAT('0', 'x')", "conversion: 'x' is not a valid number"},
};
INSTANTIATE_TEST_SUITE_P(Pictures, FormatBuiltins, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// Pastes the pattern into the expected message by string-literal concatenation, so its argument
// must be a literal.
#define INVALID(pattern) "conversion: Format '" pattern "' invalid or incompatible with argument"

// Only floating conversions that use the one number are accepted, and %0: names that argument and
// may repeat it. %n groups with the user's separator. Rounding is half away from zero, so 0.25 at
// one place gives 0.3 and -2.5 at none gives -3.
const BuiltinsFormatCase kPrintf[] = {
    {"Fixed", "FORMATF('%.2f', 3.14159)", "3.14"},
    {"FixedDefaultPrecision", "FORMATF('%f', 1)", "1.000000"},
    {"FixedRoundsHalfAway", "FORMATF('%.1f', 0.25) @ ' ' @ FORMATF('%.0f', -2.5)", "0.3 -3"},
    {"FixedRoundsTheDigitsAsWritten", "FORMATF('%.2f', 1.005)", "1.01"},
    {"NegativeRoundedToZeroHasNoSign", "FORMATF('%.2f', -0.001)", "0.00"},
    {"Exponent", "FORMATF('%e', 1234.5)", "1.234500e+03"},
    {"ExponentUpper", "FORMATF('%.2E', 1234.5)", "1.23E+03"},
    {"General", "FORMATF('%g', 1234.5)", "1234.5"},
    {"GeneralSmall", "FORMATF('%g', 0.00001)", "1e-05"},
    {"GeneralLarge", "FORMATF('%g', 100000) @ ' ' @ FORMATF('%G', 1E6)", "100000 1E+06"},
    {"GeneralPrecision", "FORMATF('%.3g', 1234.5) @ ' ' @ FORMATF('%.3g', 0.5)", "1.23e+03 0.5"},
    {"ExponentOfZero", "FORMATF('%e', 0)", "0.000000e+00"},
    {"Number", "FORMATF('%n', 1234567.891)", "1,234,567.89"},
    {"NumberNoDecimals", "FORMATF('%.0n', 1234567.891)", "1,234,568"},
    {"Money", "FORMATF('%m', -1234.5)", "-$1,234.50"},
    {"Width", "FORMATF('%8.2f|', 3.14159)", "    3.14|"},
    {"LeftJustified", "FORMATF('%-8.2f|', 3.14159)", "3.14    |"},
    {"ZeroPadded", "FORMATF('%08.2f', -3.14159)", "-0003.14"},
    {"PlusSign", "FORMATF('%+.1f', 2)", "+2.0"},
    {"SpaceForSign", "FORMATF('% .1f', 2)", " 2.0"},
    {"TextAround", "FORMATF('Total: %.2f EUR', 5)", "Total: 5.00 EUR"},
    {"Percent", "FORMATF('100%% of %.0f', 5)", "100% of 5"},
    {"SameArgumentTwice", "FORMATF('%0:.1f or %0:.3f', 2)", "2.0 or 2.000"},
    // anything that does not take exactly the one number
    {"Integer", "FORMATF('%d', 1)", INVALID("%d")},
    {"Text", "FORMATF('%s', 1)", INVALID("%s")},
    {"Pointer", "FORMATF('%p', 1)", INVALID("%p")},
    {"TwoArguments", "FORMATF('%f %f', 1)", INVALID("%f %f")},
    {"SecondArgument", "FORMATF('%1:f', 1)", INVALID("%1:f")},
    {"IndexThenNext", "FORMATF('%0:f %f', 1)", INVALID("%0:f %f")},
    {"NoConversion", "FORMATF('abc', 1)", INVALID("abc")},
    {"LonePercent", "FORMATF('%', 1)", INVALID("%")},
    {"StarWidth", "FORMATF('%*f', 1)", INVALID("%*f")},
    {"LengthModifier", "FORMATF('%lf', 1)", INVALID("%lf")},
    {"UnfinishedPrecision", "FORMATF('%.2', 1)", INVALID("%.2")},
    {"HugeWidth", "FORMATF('%10000f', 1)", INVALID("%10000f")},
};
INSTANTIATE_TEST_SUITE_P(Printf, FormatBuiltins, ::testing::ValuesIn(kPrintf),
                         [](const auto& info) { return std::string(info.param.name); });

// Each block has its own scope, which ends at the closing brace before the next one starts.
TEST(FormatThousands, TheUsersSeparatorUnlessItIsThePoint) {
    {
        RegionalFormatScope scope(withThousands(QChar(' ')));
        EXPECT_EQ(evaluate("FORMAT('#,##0.00', 1234567.891)"), "1 234 567.89");
        EXPECT_EQ(evaluate("FORMATF('%n', 1234567.891)"), "1 234 567.89");
    }
    {
        RegionalFormatScope scope(withThousands(QChar('.')));
        // '.' is already the decimal separator, so grouping falls back to ','.
        EXPECT_EQ(evaluate("FORMAT('#,##0.00', 1234.5)"), "1,234.50");
    }
    {
        // An empty separator turns grouping off.
        RegionalFormatScope scope(withThousands(QChar()));
        EXPECT_EQ(evaluate("FORMAT('#,##0.00', 1234.5)"), "1234.50");
    }
}

} // namespace
