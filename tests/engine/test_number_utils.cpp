/*
 * Checks the number readers under chosen regional separators. ReadFloatFlexible accepts either '.'
 * or ',' as the decimal separator, takes thousands groups of three digits, and reports which
 * decimal separator it settled on. TryReadFloat and ReadFloatDef must agree with it. IsNumberText
 * only screens characters. Each test installs its format through a RegionalFormatScope.
 */
#include "engine/number_utils.h"
#include "engine/regional_format.h"

#include <gtest/gtest.h>

namespace {

// Sets only the two separators of a default-built RegionalFormat.
RegionalFormat withSeparators(QChar decimal, QChar thousands) {
    RegionalFormat f;
    f.decimalSeparator = decimal;
    f.thousandSeparator = thousands;
    return f;
}

const RegionalFormat dotFormat = withSeparators(QChar('.'), QChar(','));
const RegionalFormat commaFormat = withSeparators(QChar(','), QChar('.'));

struct FloatCase {
    const char* name;
    RegionalFormat format;
    const char* text;
    bool ok;
    double value;
    // The decimal separator expected to be reported; 0 where the read must fail.
    char decSep;
};

class ReadFloatFlexibleTest : public testing::TestWithParam<FloatCase> {};

TEST_P(ReadFloatFlexibleTest, Reads) {
    const FloatCase& c = GetParam();
    RegionalFormatScope scope(c.format);
    // -99 marks value as untouched; it is compared only when the read succeeds.
    double value = -99;
    QChar decSep;
    ASSERT_EQ(ReadFloatFlexible(QString::fromUtf8(c.text), value, decSep), c.ok) << c.text;
    if (c.ok) {
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        EXPECT_EQ(decSep, QChar(c.decSep)) << c.text;
    }
}

// A single separator is decimal, so '1,234' is 1.234, while repeated equal separators mark groups,
// as in '1,234,567'. When two kinds mix, the last one is decimal. Every group after the first must
// have three digits, so '12,34,5' and '1,234,56' fail. Without a decimal part, the reported
// separator is '.' under dotFormat and ',' under commaFormat.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadFloatFlexibleTest,
    testing::Values(FloatCase{"Plain", dotFormat, "12.5", true, 12.5, '.'},
                    FloatCase{"Signed", dotFormat, " -12.5e2 ", true, -1250, '.'},
                    FloatCase{"CommaDecimal", dotFormat, "12,5", true, 12.5, ','},
                    FloatCase{"GroupedDotDecimal", dotFormat, "1,234.56", true, 1234.56, '.'},
                    FloatCase{"GroupedCommaDecimal", dotFormat, "1.234,56", true, 1234.56, ','},
                    FloatCase{"BlankGroupedComma", dotFormat, "1 234,56", true, 1234.56, ','},
                    FloatCase{"CommaGroups", dotFormat, "1,234,567", true, 1234567, '.'},
                    FloatCase{"DotGroups", dotFormat, "1.234.567", true, 1234567, '.'},
                    FloatCase{"MixedGroups", dotFormat, "-1 234.567.890", true, -1234567890, '.'},
                    FloatCase{"SingleSeparatorIsDecimal", dotFormat, "1,234", true, 1.234, ','},
                    FloatCase{"BlanksOnly", dotFormat, "1 234 567", true, 1234567, '.'},
                    FloatCase{"BadGroups", dotFormat, "12,34,5", false, 0, 0},
                    FloatCase{"ShortLastGroup", dotFormat, "1,234,56", false, 0, 0},
                    FloatCase{"UnevenGroups", dotFormat, "1,23,456", false, 0, 0},
                    FloatCase{"Letters", dotFormat, "12 EUR", false, 0, 0},
                    FloatCase{"Empty", dotFormat, "", false, 0, 0},
                    FloatCase{"SignOnly", dotFormat, "-", false, 0, 0},
                    FloatCase{"SeparatorOnly", dotFormat, ",", false, 0, 0},
                    FloatCase{"DanglingExponent", dotFormat, "1E", false, 0, 0},
                    FloatCase{"Overflow", dotFormat, "1e999", false, 0, 0},
                    FloatCase{"RegionalComma", commaFormat, "12,5", true, 12.5, ','},
                    FloatCase{"RegionalCommaDot", commaFormat, "12.5", true, 12.5, '.'},
                    FloatCase{"RegionalGroups", commaFormat, "1.234.567", true, 1234567, ','},
                    FloatCase{"RegionalGroupedDecimal", commaFormat, "1.234,5", true, 1234.5, ','}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadFloatFlexible, TryReadFloatAndReadFloatDefAgree) {
    RegionalFormatScope scope(dotFormat);
    double value = 0;
    // Both helpers read '1.234,5' as 1234.5, like ReadFloatFlexible. ReadFloatDef returns its
    // default -1 for a text that is not a number.
    EXPECT_TRUE(TryReadFloat("1.234,5", value));
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_DOUBLE_EQ(ReadFloatDef("1.234,5", -1), 1234.5);
    EXPECT_DOUBLE_EQ(ReadFloatDef("kg", -1), -1);
}

TEST(IsNumberText, AcceptsNumberCharactersAndRegionalSeparators) {
    // Both separators are set to non-ASCII characters, which IsNumberText must accept. It checks
    // characters only, so the empty text passes and the apostrophe, which is no separator here,
    // fails.
    RegionalFormat f = withSeparators(QChar(0x066B), QChar(0x00A0));
    RegionalFormatScope scope(f);
    EXPECT_TRUE(IsNumberText(""));
    EXPECT_TRUE(IsNumberText(" +1,234.5e-3"));
    EXPECT_TRUE(IsNumberText(QString::fromUtf8("1\u00A0234\u066B5")));
    EXPECT_FALSE(IsNumberText("12x"));
    EXPECT_FALSE(IsNumberText("1'234"));
}

} // namespace
