// The functions a calculation formula adds to the engine's.
#include "core/calc/calc_formula.h"
#include "qt_print.h"
#include "support_binding.h"

#include <cmath>

namespace {

// One formula with its expected number and text: a failing case expects 0 with the error text, a
// numeric case an empty text.
struct FunctionCase {
    const char* expr;
    double value;
    const char* text; // a text result, or the failure
};

// Prints only the formula, so a failing parameter shows which expression it was.
void PrintTo(const FunctionCase& c, std::ostream* os) {
    *os << c.expr;
}

class Functions : public BindingTest, public ::testing::WithParamInterface<FunctionCase> {};

// Each case also expects an empty unit, as none of these functions gives one.
TEST_P(Functions, GiveTheirResult) {
    QString unit, text;
    // The 1e-9 tolerance lets pi-based results such as degToRad(180) match M_PI despite rounding.
    EXPECT_NEAR(eval(GetParam().expr, &unit, &text), GetParam().value, 1e-9);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(unit, "");
}

// An even count takes the mean of the middle two (1, 2, 3, 4 gives 2.5), an empty median is 0 and
// names match in any case (PRODUCT); 1e200 times 1e200 is past the double range and gives the
// error text, not infinity.
INSTANTIATE_TEST_SUITE_P(
    Statistics, Functions,
    ::testing::Values(FunctionCase{"median(3, 1, 2)", 2, ""},
                      FunctionCase{"median(4, 1, 3, 2)", 2.5, ""}, FunctionCase{"median()", 0, ""},
                      FunctionCase{"mean(1, 2, 3, 6)", 3, ""},
                      FunctionCase{"product(2, 3, 4)", 24, ""},
                      FunctionCase{"PRODUCT(-2, 0.5)", -1, ""},
                      FunctionCase{"product(1e200, 1e200)", 0, "!ERR: Floating-point overflow"}));

// Fractions are cut before conversion (4096.9 gives 0x1000); -1 shows as 64 bits in hex but 32 in
// binary, and binary output pads 5 and 256 to whole bytes while 0 gives 32 digits. binToInt skips
// the x in '1x1', reading 101 as 5, and reads 32 ones as the signed value -1.
INSTANTIATE_TEST_SUITE_P(
    NumberBases, Functions,
    ::testing::Values(FunctionCase{"intToHex(255)", 0, "0xFF"},
                      FunctionCase{"intToHex(0)", 0, "0x0"},
                      FunctionCase{"intToHex(4096.9)", 0, "0x1000"},
                      FunctionCase{"intToHex(-1)", 0, "0xFFFFFFFFFFFFFFFF"},
                      FunctionCase{"intToBin(5)", 0, "00000101"},
                      FunctionCase{"intToBin(256)", 0, "0000000100000000"},
                      FunctionCase{"intToBin(0)", 0, "00000000000000000000000000000000"},
                      FunctionCase{"intToBin(-1)", 0, "11111111111111111111111111111111"},
                      FunctionCase{"binToInt('101')", 5, ""},
                      FunctionCase{"binToInt('1x1')", 5, ""}, FunctionCase{"binToInt('')", 0, ""},
                      FunctionCase{"binToInt('11111111111111111111111111111111')", -1, ""}));

// Negative and fractional arguments get the same error text; variations(5, 2) is 5 times 4, 20,
// and combinations divides that by 2! to give 10.
INSTANTIATE_TEST_SUITE_P(
    Combinatorics, Functions,
    ::testing::Values(
        FunctionCase{"factorial(5)", 120, ""}, FunctionCase{"factorial(0)", 1, ""},
        FunctionCase{"factorial(1)", 1, ""},
        FunctionCase{"factorial(-3)", 0, "!ERR: factorial needs whole numbers from 0 on"},
        FunctionCase{"factorial(4.9)", 0, "!ERR: factorial needs whole numbers from 0 on"},
        FunctionCase{"variations(5, 2)", 20, ""}, FunctionCase{"combinations(5, 2)", 10, ""},
        FunctionCase{"factorial(1e300)", 0, "!ERR: Floating-point overflow"}));

// A right angle is 100 grads, so 90 degrees give 100 grads and 200 grads give pi radians.
INSTANTIATE_TEST_SUITE_P(Angles, Functions,
                         ::testing::Values(FunctionCase{"degToRad(180)", M_PI, ""},
                                           FunctionCase{"radToDeg(pi)", 180, ""},
                                           FunctionCase{"degToGrad(90)", 100, ""},
                                           FunctionCase{"gradToDeg(100)", 90, ""},
                                           FunctionCase{"gradToRad(200)", M_PI, ""},
                                           FunctionCase{"radToGrad(pi)", 200, ""}));

// The reference date of the evaluations is 2024-01-10. The functions that
// give a date are with the date calculations.
INSTANTIATE_TEST_SUITE_P(Dates, Functions,
                         ::testing::Values(FunctionCase{"refDateYear()", 2024, ""},
                                           FunctionCase{"yearOf(date('2024-03-05'))", 2024, ""},
                                           FunctionCase{"monthOf(date('2024-03-05'))", 3, ""},
                                           FunctionCase{"dayOf(date('2024-03-05'))", 5, ""},
                                           FunctionCase{"shift('refDateYear()', '-1y')", 2023, ""},
                                           FunctionCase{"shift('refDateYear()', '1y')", 2023, ""},
                                           FunctionCase{"shift('refDateYear()', '+1y')", 2025, ""},
                                           FunctionCase{"shift('refDate()', '+1d')", 45302, ""},
                                           FunctionCase{"shift('refDate()', '2w')", 45287, ""},
                                           FunctionCase{"shift('refDate()', '+1m')", 45332, ""},
                                           FunctionCase{"shift('refDate()', 'q')", 45301, ""},
                                           FunctionCase{"shift('refDate()', 'q+')", 45392, ""},
                                           FunctionCase{"shift('refDate()', 'h-')", 45117, ""},
                                           FunctionCase{"shift('refDate()', '+')", 45301, ""},
                                           FunctionCase{"shift('refDate()', '5x')", 45301, ""},
                                           FunctionCase{"shift('refDate()', 'abcy')", 45301, ""},
                                           FunctionCase{"shift('refDateYear()', '-1000y')", 1924,
                                                        ""},
                                           FunctionCase{"shift('refDate()', '')", 45301, ""},
                                           FunctionCase{"shift('', '1y')", 0, ""},
                                           FunctionCase{"shift('nothing + 1', '1y')", 0, ""}));

// From the Dates cases, with the reference day 2024-01-10 as 45301: '+1d' gives 45302, a number
// without a sign moves back ('2w' gives 45287), 'q+' moves a quarter on to 45392, 'h-' half a year
// back to 45117, and an unknown unit or an empty shift leaves the day unchanged.
TEST_F(BindingTest, ShiftReadsDeclarationsAtTheMovedDate) {
    QString unit, text;
    // price is declared as 100 EUR on the rates day and again as 120 EUR 366 days later.
    doc.EvaluateRow(0, "price", "100 EUR", unit, text, false, bindingRatesDay(), 0, nullptr);
    doc.EvaluateRow(0, "price", "120 EUR", unit, text, false, bindingRatesDay() + 366, 0, nullptr);
    // Evaluated on the later day, '1y' has no sign, so shift() moves a year back and reads the 100
    // EUR declaration: 120 - 100 gives 20 EUR.
    const double now = doc.EvaluateRow(0, {}, "price - shift('price', '1y')", unit, text, false,
                                       bindingRatesDay() + 366, 0, nullptr);
    EXPECT_EQ(text, "");
    EXPECT_EQ(now, 20);
    EXPECT_EQ(unit, "EUR");
}

TEST_F(BindingTest, CurrencyAndUnitFunctionsIgnoreIndexesOutsideTheLists) {
    // Indexes below 0 or past the lists leave the product at 5, so each such call counts as a
    // factor of one.
    EXPECT_EQ(eval("5 * curr(-1) * curr(100000) * unit(1e12) * unit(-5)"), 5);
}

} // namespace
