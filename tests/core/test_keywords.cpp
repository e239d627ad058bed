/*
 * Checks the keyword name tables against their enum ordinals and the parsers that pick a total
 * kind, a chart kind or a function head out of a line's text.
 */
#include "core/base/keywords.h"
#include "core/calc/row.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

TEST(Keywords, TablesFollowTheOrdinals) {
    EXPECT_TRUE(TotalIdentNames[tiNone].isEmpty());
    EXPECT_EQ(TotalIdentNames[tiTotal], "total");
    EXPECT_EQ(TotalIdentNames[tiProduct], "product");
    EXPECT_EQ(TotalIdentNames[tiSubTotal], "subtotal");
    EXPECT_EQ(TotalIdentNames[tiSubProduct], "subproduct");
    EXPECT_TRUE(ChartKindNames[0].isEmpty());
    EXPECT_EQ(ChartKindNames[7], "polarArea");
    EXPECT_EQ(ChartKindNames[12], "plot");
    // The static_assert fails the build, not the run, if the one-byte size of TVInputKind or the
    // ordinals of viChart or vrTotalValue shift.
    static_assert(sizeof(TVInputKind) == 1 && viChart == 10 && vrTotalValue == 3);
}

TEST(Keywords, TotalKindIsTheFirstWordWithoutRegardToCase) {
    struct Case {
        const char* text;
        TTotalIdent kind;
    };
    // A kind needs the word at the very start, ended by a blank or the end: " sum", "summary" and
    // "sum(1)" give tiNone, and so does a tab after "total", unlike the chart parser below.
    const Case cases[] = {
        {"sum", tiSum},         {"Sum in EUR", tiSum},
        {"AVERAGE", tiAverage}, {"subMaximum x", tiSubMaximum},
        {"total\t= 5", tiNone}, {" sum", tiNone},
        {"summary", tiNone},    {"", tiNone},
        {"sum(1)", tiNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToTotalIdent(c.text), c.kind) << c.text;
    EXPECT_TRUE(IsTotalExpr("Count of items"));
    EXPECT_FALSE(IsTotalExpr("counter"));
    // Only the sub kinds count, so "total" and "product" fail.
    EXPECT_TRUE(IsSubTotalExpr("subtotal"));
    EXPECT_TRUE(IsSubTotalExpr("SubProduct in m"));
    EXPECT_FALSE(IsSubTotalExpr("total"));
    EXPECT_FALSE(IsSubTotalExpr("product"));
}

TEST(Keywords, ChartKindIsTheFirstWordOfTheInput) {
    struct Case {
        const char* text;
        int kind;
    };
    // Case is ignored and a hyphen belongs to the word ("bar-stacked" gives 8), while a tab ends
    // it ("bar\tstacked" gives 3); 0 is the empty slot of ChartKindNames.
    const Case cases[] = {
        {"pie", 1},           {"PIE title", 1},  {"polararea", 7},
        {"bar-stacked x", 8}, {"plot\t= 3", 12}, {"horizontalBar-stacked", 11},
        {"pies", 0},          {"", 0},           {"\tpie", 0},
        {"bar\tstacked", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToChartKind(c.text), c.kind) << c.text;
    EXPECT_TRUE(IsChartLine("line 1..5"));
    EXPECT_FALSE(IsChartLine("linear"));
}

TEST(Keywords, FunctionHeads) {
    struct Case {
        const char* text;
        bool head;
    };
    // A head is an identifier (not digit-led, no '-') and a parenthesis closing at the end; blanks
    // around it and nesting pass, an unbalanced ')' fails.
    const Case cases[] = {
        {"f(x)", true},    {"area(w, h)", true}, {"  _g1() ", true}, {"cena(a)", true},
        {"f(g(x))", true}, {"f(x", false},       {"2(x)", false},    {"f x(y)", false},
        {"(x)", false},    {"f(x))", false},     {"", false},        {"f", false},
        {"a-b(x)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFunctionHead(c.text), c.head) << c.text;
    EXPECT_TRUE(IsFunctionHead(QString::fromUtf8("plocha\u00e9(x)")));
}

} // namespace
