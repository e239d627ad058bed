// The operators of the value stack: numbers, texts, tolerance, integer
// operations, arithmetic faults and the unit rules.
#include "engine/engine_errors.h"
#include "engine/support_engine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Each case pairs an expression with evaluate's text: either the result, or an error message after
// its kind, such as 'conversion:', 'arithmetic:' or 'mask:'.
struct OperatorsCase {
    const char* name;
    const char* expr;
    const char* expected;
};

class Operators : public ::testing::TestWithParam<OperatorsCase> {};

TEST_P(Operators, Compute) {
    const OperatorsCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected)) << c.expr;
}

// '-2^2' is -(2^2) = -4, and 2^3^2 is (2^3)^2 = 64. '3 = 1 OR 2' is 3 = (1 OR 2), which gives 0.
// Equality allows a small tolerance: 0.1 + 0.2 = 0.3, but 1 and 1.000000001 differ. MOD keeps the
// dividend's sign. DIV truncates its operands and the quotient toward zero. Values outside the
// 64-bit range become its minimum, and shifts use the count modulo 64. Results keep 15 significant
// digits and switch to E notation below 1E-4.
const OperatorsCase kOperatorsCases[] = {
    // precedence and associativity
    {"PowerBeforeNegation", "-2^2", "-4"},
    {"PowerLeftAssociative", "2^3^2", "64"},
    {"ProductBeforeSum", "1 + 2 * 3", "7"},
    {"ComparisonBindsLoosest", "3 = 1 OR 2", "0"},
    {"OrBeforeComparison", "1 = 1 OR 0", "1"},
    {"TightBeforeProduct", "12 / 2 \xC3\x9A 3", "2"},
    // numbers and texts
    {"NumericTexts", "'1' + '2'", "3"},
    {"TextPlusNumber", "'a' + 1", "a1"},
    {"ConcatTexts", "'1' @ '2'", "12"},
    {"ConcatNumbers", "1.5 @ 2", "1.52"},
    {"TextMinus", "'a' - 1", "conversion: 'a' is not a valid number"},
    {"EmptyTextIsNoNumber", "'' - 1", "conversion: '' is not a valid number"},
    {"TextWithBlanksAndExponent", "' 2e1 ' * 2", "40"},
    {"TextNanIsNoNumber", "'NAN' * 1", "conversion: 'NAN' is not a valid number"},
    // formatting of results
    {"SmallPlain", "0.0001", "0.0001"},
    {"SmallScientific", "0.00001", "1E-5"},
    {"LargePlain", "123456789012345", "123456789012345"},
    {"LargeScientific", "1.5E20", "1.5E20"},
    {"FifteenDigits", "1/3", "0.333333333333333"},
    {"NegativeZeroIsZero", "-0", "0"},
    // comparisons
    {"ToleranceEqual", "0.1 + 0.2 = 0.3", "1"},
    {"BeyondTolerance", "1 = 1.000000001", "0"},
    {"ToleranceNotEqual", "0.1 + 0.2 <> 0.3", "0"},
    {"LessWithinTolerance", "1 < 1 + 1E-13", "0"},
    {"LessEqualWithinTolerance", "1 + 1E-13 <= 1", "1"},
    {"Greater", "2 > 1", "1"},
    {"GreaterEqual", "1 >= 2", "0"},
    {"TextOrder", "'abc' < 'abd'", "1"},
    {"TextOrderByCodeUnit", "'a' < 'B'", "0"},
    {"NanTextHasNoOrder", "'NAN' < 'x'", "0"},
    {"NanTextHasNoOrderRight", "'x' > 'NAN'", "0"},
    {"NanTextEqualsItself", "'NAN' = 'NAN'", "1"},
    {"NumericTextsCompareAsNumbers", "'10' < '9'", "0"},
    {"TextsCaseSensitiveByDefault", "'a' = 'A'", "0"},
    // integer operations
    {"ModSignOfDividend", "7 MOD -3", "1"},
    {"ModNegativeDividend", "-7 MOD 3", "-1"},
    {"Div", "7 DIV 2", "3"},
    {"DivTruncatesTowardZero", "-7 DIV 2", "-3"},
    {"DivTruncatesOperands", "-7.9 DIV 2", "-3"},
    {"DivByZero", "5 DIV 0", "arithmetic: Division by zero"},
    {"ModByZero", "5 MOD 0.5", "arithmetic: Division by zero"},
    {"DivOverflow", "(-9.3E18) DIV -1", "arithmetic: Integer overflow"},
    {"OutOfRangeIsMinimum", "1E20 DIV 1", "-9.22337203685478E18"},
    {"LogicalShiftRight", "-1 >> 1", "9.22337203685478E18"},
    {"ShiftCountModulo64", "1 << 65", "2"},
    {"ShiftIntoSignBit", "1 << 63", "-9.22337203685478E18"},
    {"BitNotZero", "BNOT 0", "-1"},
    {"BitAnd", "12 BAND 10", "8"},
    {"BitOr", "12 BOR 3", "15"},
    {"BitXor", "12 BXOR 10", "6"},
    // logic
    {"And", "2 AND 3", "1"},
    {"AndZero", "0 AND 1", "0"},
    {"Or", "0 OR 0", "0"},
    {"Xor", "1 XOR 1", "0"},
    {"XorOne", "5 XOR 0", "1"},
    {"Not", "NOT 5", "0"},
    {"AndOfText", "'a' AND 1", "conversion: 'a' is not a valid number"},
    // floating-point faults
    {"DivisionByZero", "1 / 0", "arithmetic: Division by zero"},
    {"ZeroByZero", "0 / 0", "arithmetic: Invalid floating-point operation"},
    {"Overflow", "1E308 * 10", "arithmetic: Floating-point overflow"},
    {"SumOverflow", "1E308 + 1E308", "arithmetic: Floating-point overflow"},
    {"PowerOverflow", "10 ^ 400", "arithmetic: Floating-point overflow"},
    {"PowerOfZeroNegative", "0 ^ -1", "arithmetic: Division by zero"},
    {"RootOfNegative", "(-8) ^ (1/3)", "arithmetic: Invalid floating-point operation"},
    {"Power", "2 ^ 10", "1024"},
    // masks
    {"LikeStar", "'abc' LIKE 'a*'", "1"},
    {"LikeIsCaseSensitive", "'abc' LIKE 'A*'", "0"},
    {"LikeQuestionNeedsCharacter", "'ab' LIKE 'ab?'", "0"},
    {"LikeInvalidMask", "'x' LIKE '[]'", "mask: '[]' is an invalid mask at (2)"},
    {"LikeNumbers", "12.5 LIKE '1?.*'", "1"},
};

INSTANTIATE_TEST_SUITE_P(Table, Operators, ::testing::ValuesIn(kOperatorsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OperatorSwitches, CaseInsensitiveTexts) {
    TFormulaEngine e;
    // Case-insensitive comparison also changes ordering: 'a' < 'B' is false by code unit but true
    // here.
    e.setCaseSensitiveString(false);
    EXPECT_EQ(evaluate(e, "'a' = 'A'"), "1");
    EXPECT_EQ(evaluate(e, "'a' < 'B'"), "1");
    EXPECT_EQ(evaluate(e, "'abc' LIKE 'A*'"), "0"); // masks keep case
}

TEST(OperatorSwitches, ZeroEmptyString) {
    TFormulaEngine e;
    // With ZeroEmptyString the empty text counts as 0 under '-', where by default it is a
    // conversion error.
    e.setZeroEmptyString(true);
    EXPECT_EQ(evaluate(e, "'' - 1"), "-1");
    EXPECT_EQ(evaluate(e, "'' + 1"), "1");
}

// NaN reaches the stack only from a host or a variable.
TEST(OperatorNaN, OrdersLeftAsGreaterAndCountsAsTrue) {
    TFormulaEngine e;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Hands NaN in as the named value x, since no expression can produce it.
    auto run = [&](const char* expr) {
        TCalcItem x = TCalcItem::number(nan);
        return e.ComputeStr(expr, 1, {"x"}, &x);
    };
    // NaN compares as greater in either position, so x > 1 and 1 > x both hold while x < 1 does
    // not. x = x is false, and as a truth value NaN counts as true.
    EXPECT_EQ(run("x > 1"), "1");
    EXPECT_EQ(run("1 > x"), "1");
    EXPECT_EQ(run("x < 1"), "0");
    EXPECT_EQ(run("x = x"), "0");
    EXPECT_EQ(run("x <> 1"), "1");
    EXPECT_EQ(run("x AND 1"), "1");
    EXPECT_EQ(run("NOT x"), "0");
    EXPECT_EQ(run("CONDITION(x, 1, 2)"), "1");
    EXPECT_EQ(run("x + 1"), "NAN"); // NaN passes through; it is not made here
    // Integer operations turn NaN into the 64-bit minimum, as they do with values out of range.
    EXPECT_EQ(run("x DIV 1"), "-9.22337203685478E18");
}

class UnitRules : public ::testing::Test {
protected:
    QString unitOf(const char* expr) {
        // a = 6 m, b = 2 m, s = 3 s, and n = 2 without a unit. resUnit is cleared first, so a
        // result without a unit reads as empty.
        TCalcItem v[4] = {TCalcItem::number(6, "m"), TCalcItem::number(2, "m"),
                          TCalcItem::number(3, "s"), TCalcItem::number(2)};
        e.Calc().resUnit.clear();
        try {
            e.ComputeStr(QString::fromUtf8(expr), 4, {"a", "b", "s", "n"}, v);
        } catch (const VexalError& ex) {
            return QStringLiteral("error: ") + ex.message();
        }
        return e.Calc().resUnit;
    }
    TFormulaEngine e;
};

TEST_F(UnitRules, AddingNeedsEqualUnits) {
    // Sums and concatenations need equal units, but a value without a unit takes on the other
    // operand's unit.
    EXPECT_EQ(unitOf("a + b"), "m");
    EXPECT_EQ(unitOf("a - n"), "m");
    EXPECT_EQ(unitOf("n + a"), "m");
    EXPECT_EQ(unitOf("a @ b"), "m");
    EXPECT_EQ(unitOf("a + s"), "error: Units mismatch");
    EXPECT_EQ(unitOf("a - s"), "error: Units mismatch");
    EXPECT_EQ(unitOf("n + n"), "");
}

TEST_F(UnitRules, MultiplyingAndDividingCombine) {
    // Products join units with '*'. A unitless value divided by s gives '/s', and DIV follows the
    // same rule.
    EXPECT_EQ(unitOf("n * a"), "m");
    EXPECT_EQ(unitOf("a * n"), "m");
    EXPECT_EQ(unitOf("a / n"), "m");
    EXPECT_EQ(unitOf("n / s"), "/s");
    EXPECT_EQ(unitOf("n DIV s"), "/s");
    EXPECT_EQ(unitOf("a * s"), "m*s");
}

TEST_F(UnitRules, OtherOperatorsKeepTheLeftUnit) {
    // Negation and MOD keep the left operand's unit.
    EXPECT_EQ(unitOf("-a"), "m");
    EXPECT_EQ(unitOf("a = b"), "") << "a comparison is a plain truth value";
    EXPECT_EQ(unitOf("a MOD s"), "m");
    // A unitless base keeps no unit, whatever the exponent's unit.
    EXPECT_EQ(unitOf("n ^ a"), "");
    EXPECT_EQ(unitOf("a ^ 0.5"), "error: Units mismatch") << "m has no square root";
    EXPECT_EQ(unitOf("a ^ n"), "m2") << "a whole power raises the unit";
}

TEST_F(UnitRules, PendingUnitGoesToTheRightOperandOfAProduct) {
    // kilo sets resUnit itself instead of returning a unit with its number. That pending unit goes
    // to the right operand of the operator in these expressions, so 3 by 1000 gives 3000 with unit
    // kg, even inside a sum.
    e.AddUserFunction("kilo", 0, [](TFormulaCalc& c) {
        c.resUnit = "kg";
        return TCalcItem::number(1000);
    });
    EXPECT_EQ(unitOf("3 \xC3\x9A kilo"), "kg");
    EXPECT_EQ(e.ComputeStr("3 \xC3\x9A kilo"), "3000");
    EXPECT_EQ(unitOf("2 + 3 \xC3\x9A kilo"), "kg");
}

} // namespace
