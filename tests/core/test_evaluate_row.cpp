// Evaluating a line against a document: references to earlier lines,
// currencies, units, the result texts of failures.
#include "core/calc/calc_formula.h"
#include "core/calc/document.h"
#include "qt_print.h"
#include "support_binding.h"

#include <cmath>

namespace {

using EvaluateRow = BindingTest;

// Lines 1 to 3 above the line evaluated hold -3, 4 and 2 km.
class LineReferences : public BindingTest, public ::testing::WithParamInterface<ExprCase> {};

// ~N takes line N from the top (~1 is -3, bracketed so 10 - ~1 is 13), while ~~N counts back from
// the evaluated line (~~1 is the 2 km line, ~~3 is -3); the value brings its unit, so ~3 + 500 m
// is 2.5 km.
TEST_P(LineReferences, InsertTheValueAndUnitOfTheLineReferred) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"-3", "4", "2 km"});
    QString unit, text;
    const double value = doc.EvaluateRow(0, {}, GetParam().expr, unit, text, false,
                                         bindingRatesDay(), 0, &sheet.rows());
    EXPECT_EQ(text, "");
    EXPECT_DOUBLE_EQ(value, GetParam().value);
    EXPECT_EQ(unit, GetParam().unit);
}

// References out of range, without a number, written twice as in ~1~2, or with more digits than
// fit are removed, leaving "+ 1", which is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReferences,
    ::testing::Values(ExprCase{"~2 + 1", 5, ""},
                      ExprCase{"10 - ~1", 13, ""}, // bracketed: 10 - (-3)
                      ExprCase{"~1 ^ 2", 9, ""}, ExprCase{"~~2 * 10", 40, ""},
                      ExprCase{"~~3", -3, ""}, ExprCase{"~3 + 500 m", 2.5, "km"},
                      ExprCase{"~9 + 1", 1, ""},  // beyond the lines: removed
                      ExprCase{"~~4 + 1", 1, ""}, // above the first line
                      ExprCase{"~~0 + 1", 1, ""}, ExprCase{"~ + 1", 1, ""}, // no number: removed
                      ExprCase{"~1~2 + 1", 1, ""}, ExprCase{"~99999999999999999999 + 1", 1, ""}));

TEST_F(EvaluateRow, AnExpressionStillBeingTypedGivesItsCompletePart) {
    // A trailing operator or dot is ignored and the complete part, 2, is the result without a
    // failure text.
    for (const char* expr : {"2 +", "2.", "2 *", "2 -", "2 /"}) {
        QString text;
        EXPECT_EQ(eval(expr, nullptr, &text), 2) << expr;
        EXPECT_EQ(text, "") << expr;
    }
}

class Conversions : public BindingTest, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(Conversions, GiveTheValueInTheResultsUnit) {
    QString unit, text;
    // Declares a = 10 EUR on sheet 0 first, so the cases can mix the variable with other units and
    // currencies.
    doc.EvaluateRow(0, "a", "10 EUR", unit, text, false, bindingRatesDay(), 0, nullptr);
    const double value = eval(GetParam().expr, &unit, &text);
    EXPECT_EQ(text, "");
    EXPECT_NEAR(value, GetParam().value, 1e-9);
    EXPECT_EQ(unit, GetParam().unit);
}

// One dollar is 0.8 EUR and 0.5 GBP on the rates day.
INSTANTIATE_TEST_SUITE_P(
    Cases, Conversions,
    ::testing::Values(ExprCase{"100 EUR + 50 USD", 140, "EUR"},
                      ExprCase{"50 USD in EUR", 40, "EUR"}, ExprCase{"50 usd TO eur", 40, "EUR"},
                      ExprCase{"10 GBP in EUR", 16, "EUR"}, ExprCase{"5 USD + a", 17.5, "USD"},
                      ExprCase{"a + 5 USD", 14, "EUR"}, ExprCase{"a in USD", 12.5, "USD"},
                      ExprCase{"2 * a", 20, "EUR"}, ExprCase{"5 km + 300 m", 5.3, "km"},
                      ExprCase{"300 m + 5 km", 5.3, "km"}, ExprCase{"5300 m in km", 5.3, "km"},
                      ExprCase{"1 h + 30 min", 1.5, "h"}, ExprCase{"20 degC in degF", 68, "degF"},
                      ExprCase{"20 degC", 20, "degC"}, ExprCase{"-40 degC in degF", -40, "degF"},
                      ExprCase{"68 degF in degC", 20, "degC"}, ExprCase{"min(4, 2) + 1", 3, ""},
                      ExprCase{"Min(4, 2)", 2, ""}, ExprCase{"2 min", 2, "min"}));

TEST_F(EvaluateRow, VariablesKeepTheirUnitsThroughConversions) {
    QString unit, text;
    // The declaration's unit is stored with its value, as the returned unit shows.
    doc.EvaluateRow(0, "d", "2 km", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(unit, "km");
    doc.EvaluateRow(0, "t", "20 degC", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_NEAR(eval("d + 500 m", &unit), 2.5, 1e-12);
    EXPECT_EQ(unit, "km");
    // 20 degC is 20 * 1.8 + 32 = 68 degF, so the offset is applied, not only a factor.
    EXPECT_NEAR(eval("t in degF", &unit), 68, 1e-9);
    EXPECT_EQ(unit, "degF");
}

TEST_F(EvaluateRow, TextResultsComeBackAsText) {
    QString text;
    // A text result returns 0 and puts the text into the text output, which also carries failure
    // codes.
    EXPECT_EQ(eval("'ab' @ 'c'", nullptr, &text), 0);
    EXPECT_EQ(text, "abc");
}

struct FailureCase {
    const char* expr;
    const char* text;
};

// Lets googletest print a case by its expression.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.expr;
}

class FailureTexts : public BindingTest, public ::testing::WithParamInterface<FailureCase> {};

// A failure returns 0, clears the unit and puts the code into the text: short codes, or "!ERR: "
// with the message, or "!DEF: " with the unknown name.
TEST_P(FailureTexts, FollowTheEngineErrorAndTheMessage) {
    QString unit, text;
    EXPECT_EQ(eval(GetParam().expr, &unit, &text), 0);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(unit, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTexts,
    ::testing::Values(FailureCase{"2 ` 3", "!ILG"}, FailureCase{"(1 + 2", "!EXP )"},
                      FailureCase{"sqrt 4", "!EXP ("}, FailureCase{"ROUND(,2)", "!PRM"},
                      FailureCase{"1 + * 2", "!ERR: Syntax error"},
                      FailureCase{"", "!ERR: Syntax error"},
                      FailureCase{"nothing + 1", "!DEF: nothing"},
                      FailureCase{"5 km + 2 s", "!ERR: Units mismatch"},
                      FailureCase{"1 / 0", "!ERR: Division by zero"},
                      FailureCase{"km / 2", "!ERR: Syntax error"},
                      FailureCase{"factorial(171)", "!ERR: Floating-point overflow"}));

TEST_F(EvaluateRow, ADeclarationIsStoredOnlyWhenItsEvaluationSucceeds) {
    QString unit, text;
    // A successful declaration stores x, which the next line can read.
    EXPECT_EQ(doc.EvaluateRow(0, "x", "2 * 3", unit, text, false, bindingRatesDay(), 0, nullptr),
              6);
    EXPECT_EQ(eval("x + 1"), 7);
    doc.EvaluateRow(0, "y", "1 +* 2", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(text, "!ERR: Syntax error");
    // The failed y is not stored, so only x is there.
    EXPECT_EQ(doc.GetSheet(0)->Cache.Count(), 1);
    // With the flag true, z is stored without being evaluated.
    doc.EvaluateRow(0, "z", "5", unit, text, true, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(doc.GetSheet(0)->Cache.Count(), 2);
    EXPECT_FALSE(doc.GetSheet(0)->Cache.Items(1)->Computed); // entered, not evaluated
}

// Sheet 1 finds its own a (2) before sheet 0's, so b is 2 * 10 + 7 = 27; sheet 0 adds its a and
// the document-wide fromFile to get 8.
TEST_F(EvaluateRow, ASheetSeesItsOwnAndEarlierSheetsVariablesAndTheUsedFiles) {
    doc.AddSheet();
    QString unit, text;
    doc.Cache().Add("fromFile", "7", 0, 0);
    doc.EvaluateRow(0, "a", "1", unit, text, false, bindingRatesDay(), 0, nullptr);
    doc.EvaluateRow(1, "a", "2", unit, text, false, bindingRatesDay(), 0, nullptr);
    doc.EvaluateRow(1, "b", "a * 10 + fromFile", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(eval("a + fromFile"), 8);
    EXPECT_EQ(doc.EvaluateRow(1, {}, "b", unit, text, false, bindingRatesDay(), 0, nullptr), 27);
    EXPECT_EQ(failure("b"), "!DEF: b"); // sheet 0 does not see sheet 1
    // Index -1 sees no sheet's variables.
    EXPECT_EQ(doc.EvaluateRow(-1, {}, "a", unit, text, false, bindingRatesDay(), 0, nullptr), 0);
    EXPECT_EQ(text, "!DEF: a");
}

TEST_F(EvaluateRow, IdentifiersAreCaseSensitiveButCurrencyCodesAreNot) {
    QString unit, text;
    doc.EvaluateRow(0, "Rate", "3", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(eval("Rate"), 3);
    EXPECT_EQ(failure("rate"), "!DEF: rate");
    EXPECT_EQ(eval("7 eur", &unit), 7);
    EXPECT_EQ(unit, "EUR");
    // Currency codes are constants, read before variables: a variable named
    // like one (TOP, the pa'anga) is shadowed by the currency.
    doc.EvaluateRow(0, "top", "5", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(eval("2 top", &unit), 2);
    EXPECT_EQ(unit, "TOP");
}

TEST_F(EvaluateRow, IfIsTheLazyCondition) {
    // Only the chosen branch is evaluated, so the 1 / 0 in the other one raises no division error.
    EXPECT_EQ(eval("IF(1 > 0, 5, 1 / 0)"), 5);
    EXPECT_EQ(eval("if(0, 1 / 0, 6)"), 6);
}

TEST_F(EvaluateRow, WithoutAPoolEachEvaluationMakesItsOwnFormula) {
    // With FormulaPool freed, evaluation still works, and the check below shows the pool is not
    // created again: 2 * 50 USD in EUR is 2 * 40 = 80.
    freeFormulaPool();
    QString unit, text;
    doc.EvaluateRow(0, "x", "2", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(eval("x * 50 USD in EUR", &unit), 80);
    EXPECT_EQ(unit, "EUR");
    EXPECT_EQ(FormulaPool, nullptr);
}

} // namespace
