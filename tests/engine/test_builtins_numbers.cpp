// Built-ins on numbers: elementary functions and their domain errors,
// integer parts and rounding, reading texts as numbers, choosing by a
// condition, and the random generator.
#include "engine/support_engine.h"

#include <gtest/gtest.h>

namespace {

// One row: name is the test name, expr is evaluated, and expected is the exact text returned,
// errors included.
struct BuiltinsNumbersCase {
    const char* name;
    const char* expr;
    const char* expected;
};

class NumberBuiltins : public ::testing::TestWithParam<BuiltinsNumbersCase> {};

// Shared body of every number case. The expression is printed on failure.
TEST_P(NumberBuiltins, Compute) {
    const BuiltinsNumbersCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected)) << c.expr;
}

// Expected error texts. Out-of-domain arguments give the first, results too large give the second,
// and poles such as LOG(0), LG(0) and ATANH(1) give the division-by-zero text.
const char* const kBuiltinsNumbersInvalid = "arithmetic: Invalid floating-point operation";
const char* const kOverflow = "arithmetic: Floating-point overflow";
const char* const kPole = "arithmetic: Division by zero";

// Results show at most 15 significant digits, so pi appears as 3.14159265358979. INT(LG(1000))
// being 3 checks that the logarithm does not land just under 3. Numeric texts such as '2.25' are
// read as numbers, while 'x' is a conversion error.
const BuiltinsNumbersCase kElementary[] = {
    {"Sine", "SIN(0)", "0"},
    {"Cosine", "COS(0)", "1"},
    {"Tangent", "TAN(ATAN(0.5))", "0.5"},
    {"ArcTangentGivesPi", "ATAN(1) * 4", "3.14159265358979"},
    {"ArcSine", "ASIN(1) * 2", "3.14159265358979"},
    {"ArcCosine", "ACOS(1)", "0"},
    {"NaturalLogarithm", "LOG(EXP(2))", "2"},
    {"LnIsLog", "LN(1)", "0"},
    {"BaseTenLogarithmIsWhole", "INT(LG(1000))", "3"},
    {"SquareRoot", "SQRT(16)", "4"},
    {"SquareRootOfNumericText", "SQRT('2.25')", "1.5"},
    {"Hyperbolic", "COSH(0) + SINH(0) + TANH(0)", "1"},
    {"TanhSaturates", "TANH(1000)", "1"},
    {"InverseHyperbolic", "ASINH(0) + ACOSH(1)", "0"},
    {"InverseHyperbolicTangent", "ATANH(0.5)", "0.549306144334055"},
    {"ExpUnderflowsToZero", "EXP(-1000)", "0"},
    {"Absolute", "ABS(-3.5)", "3.5"},
    {"SignNegative", "SIGN(-7)", "-1"},
    {"SignPositive", "SIGN(0.001)", "1"},
    {"SignOfNegativeZero", "SIGN(-0)", "0"},
    // outside the domain or beyond the range: errors, never NAN or INF
    {"SquareRootOfNegative", "SQRT(-1)", kBuiltinsNumbersInvalid},
    {"LogOfZero", "LOG(0)", kPole},
    {"LogOfNegative", "LOG(-1)", kBuiltinsNumbersInvalid},
    {"LgOfZero", "LG(0)", kPole},
    {"ArcSineBeyondOne", "ASIN(2)", kBuiltinsNumbersInvalid},
    {"ArcCosineBeyondOne", "ACOS(-1.5)", kBuiltinsNumbersInvalid},
    {"AcoshBelowOne", "ACOSH(0.5)", kBuiltinsNumbersInvalid},
    {"AtanhOfOne", "ATANH(1)", kPole},
    {"AtanhBeyondOne", "ATANH(-2)", kBuiltinsNumbersInvalid},
    {"ExpOverflow", "EXP(1000)", kOverflow},
    {"CoshOverflow", "COSH(1000)", kOverflow},
    {"TextIsNoNumber", "SIN('x')", "conversion: 'x' is not a valid number"},
};
INSTANTIATE_TEST_SUITE_P(Elementary, NumberBuiltins, ::testing::ValuesIn(kElementary),
                         [](const auto& info) { return std::string(info.param.name); });

// INT and TRUNC cut toward zero, and ROUND goes half away from zero. Negative places work left of
// the point, so -1250 at -2 becomes -1300. ROUND(1.005, 2) gives 1.01 and TRUNC(0.29, 2) keeps
// 0.29, although in binary 1.005 lies just below its written value and 0.29 * 100 is just under
// 29. 1E20, 400 places and -400 places give unchanged, unchanged and 0.
const BuiltinsNumbersCase kRounding[] = {
    {"IntTowardZero", "INT(-2.5)", "-2"},
    {"IntPositive", "INT(2.99)", "2"},
    {"IntBeyond64Bits", "INT(1E20)", "1E20"},
    {"FracKeepsSign", "FRAC(-2.5)", "-0.5"},
    {"FracOfWhole", "FRAC(3)", "0"},
    {"RoundHalfUp", "ROUND(2.5)", "3"},
    {"RoundHalfAwayFromZero", "ROUND(-2.5)", "-3"},
    {"RoundBelowHalf", "ROUND(2.49)", "2"},
    {"RoundOneDecimal", "ROUND(1.25, 1)", "1.3"},
    {"RoundToHundreds", "ROUND(1234, -2)", "1200"},
    {"RoundUpToHundreds", "ROUND(-1250, -2)", "-1300"},
    {"RoundHalfAsWritten", "ROUND(1.005, 2)", "1.01"},
    {"RoundNegativeHalfAsWritten", "ROUND(-1.005, 2)", "-1.01"},
    {"RoundHugeValue", "ROUND(1E20)", "1E20"},
    {"RoundToManyDecimals", "ROUND(1.5, 400)", "1.5"},
    {"RoundToHugePlaces", "ROUND(123, -400)", "0"},
    {"TruncPositive", "TRUNC(1.99)", "1"},
    {"TruncNegative", "TRUNC(-1.99)", "-1"},
    {"TruncTwoDecimals", "TRUNC(1.2345, 2)", "1.23"},
    {"TruncKeepsWrittenDigits", "TRUNC(0.29, 2)", "0.29"},
    {"TruncKeepsWrittenDigitsNegative", "TRUNC(-0.29, 2)", "-0.29"},
    {"TruncToHundreds", "TRUNC(1299, -2)", "1200"},
    {"TruncToHundredsExactly", "TRUNC(1234, -2) = 1200", "1"},
    {"TruncHugeValue", "TRUNC(1E20)", "1E20"},
    {"TruncToManyDecimals", "TRUNC(1.5, 400)", "1.5"},
    {"TruncToHugePlaces", "TRUNC(123, -400)", "0"},
    {"DigitsMustBeANumber", "ROUND(1, 'x')", "conversion: 'x' is not a valid number"},
};
INSTANTIATE_TEST_SUITE_P(Rounding, NumberBuiltins, ::testing::ValuesIn(kRounding),
                         [](const auto& info) { return std::string(info.param.name); });

// HEX reads up to 64 bits as two's complement, so sixteen Fs give -1. Leading zeros do not count
// toward the limit, while seventeen significant digits are an error. IFF returns the chosen value
// as it is, keeping '007' as text, and gives 0 when the else value is missing. IFFEX turns only
// the chosen value into a number.
const BuiltinsNumbersCase kConversionAndChoice[] = {
    {"IsNumberOfNumericText", "ISNUMBER('12')", "1"},
    {"IsNumberWithBlanksAndExponent", "ISNUMBER(' 1e3 ')", "1"},
    {"IsNumberOfWord", "ISNUMBER('x')", "0"},
    {"IsNumberOfEmptyText", "ISNUMBER('')", "0"},
    {"IsNumberOfNumber", "ISNUMBER(5)", "1"},
    {"HexLowerCase", "HEX('ff')", "255"},
    {"HexWithBlanks", "HEX(' 1A ')", "26"},
    {"HexTopBitIsSign", "HEX('FFFFFFFFFFFFFFFF')", "-1"},
    {"HexLeadingZeros", "HEX('00000000000000000010')", "16"},
    {"HexBeyond64Bits", "HEX('10000000000000000')",
     "conversion: '10000000000000000' is not a valid hexadecimal number"},
    {"HexOfWord", "HEX('xyz')", "conversion: 'xyz' is not a valid hexadecimal number"},
    {"HexOfEmptyText", "HEX('')", "conversion: '' is not a valid hexadecimal number"},
    {"IffElse", "IFF(0, 'a', 'b')", "b"},
    {"IffThen", "IFF(1, 'a')", "a"},
    {"IffElseDefaultsToZero", "IFF(0, 'a')", "0"},
    {"IffKeepsTheText", "IFF(2, '007', 1) @ ''", "007"},
    {"IffConditionMustBeANumber", "IFF('x', 1, 2)", "conversion: 'x' is not a valid number"},
    {"IffExReadsTheChoiceAsNumber", "IFFEX(1, '2.50', 3)", "2.5"},
    {"IffExLeavesTheOtherUnread", "IFFEX(0, 'x', 3)", "3"},
    {"IffExChoiceMustBeANumber", "IFFEX(1, 'x', 3)", "conversion: 'x' is not a valid number"},
};
INSTANTIATE_TEST_SUITE_P(ConversionAndChoice, NumberBuiltins,
                         ::testing::ValuesIn(kConversionAndChoice),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberBuiltinUnits, IffAndAbsKeepTheUnitIffExDropsIt) {
    TFormulaEngine e;
    // A user function that returns its argument tagged with unit 'm'. resUnit then shows the unit
    // of the last computation.
    e.AddUserFunction("metres", 1,
                      [](TFormulaCalc& c) { return TCalcItem::number(c.TopN(), "m"); });
    EXPECT_EQ(e.ComputeStr("IFF(1, metres(2), 3)"), "2");
    EXPECT_EQ(e.Calc().resUnit, "m");
    EXPECT_EQ(e.ComputeStr("ABS(metres(-2))"), "2");
    EXPECT_EQ(e.Calc().resUnit, "m") << "the size of an amount is an amount";
    EXPECT_EQ(e.ComputeStr("IFFEX(1, metres(2), 3)"), "2");
    // IFFEX's conversion to a number drops the unit.
    EXPECT_EQ(e.Calc().resUnit, "");
}

TEST(RandomBuiltins, RndStaysBelowOneAndVaries) {
    TFormulaEngine e;
    // RANDOMIZE itself evaluates to 0.
    EXPECT_EQ(e.ComputeStr("RANDOMIZE"), "0");
    double lowest = 1, highest = 0;
    // ASSERT stops at the first draw outside [0, 1).
    for (int i = 0; i < 2000; ++i) {
        const double v = e.ComputeStrN("RND");
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 1);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Over 2000 draws the extremes must reach below 0.1 and above 0.9, which a generator stuck in
    // a narrow band would fail.
    EXPECT_LT(lowest, 0.1);
    EXPECT_GT(highest, 0.9);
}

} // namespace
