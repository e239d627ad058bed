// Compile errors: the code, the text Compile raises and where it points,
// in the text as the user wrote it.
#include "engine/engine_errors.h"
#include "engine/support_engine.h"

#include <gtest/gtest.h>

namespace {

// One row: the expression must fail with this error code, this text and these three 1-based
// positions.
struct CompileErrorsCase {
    const char* name;
    const char* expr;
    TFormulaError code;
    const char* text;
    int errPos;    // column in the line
    int errStrPos; // index in the whole text
    int errLine;
};

class CompileErrors : public ::testing::TestWithParam<CompileErrorsCase> {};

TEST_P(CompileErrors, ReportCodeTextAndPosition) {
    const CompileErrorsCase& c = GetParam();
    TFormulaEngine e;
    // The two user constants let the rows check positions after a constant and inside one. 'open'
    // holds text that leaves a parenthesis unclosed.
    e.AddUserConstant("km", QStringLiteral("\u00DA1000"), false, true);
    e.AddUserConstant("open", "* (1", false, true);
    // Test reports the error through Error, ErrorText and the positions without raising.
    EXPECT_FALSE(e.Test(QString::fromUtf8(c.expr)));
    EXPECT_EQ(e.Error(), c.code);
    EXPECT_EQ(e.ErrorText(), QString::fromUtf8(c.text));
    EXPECT_EQ(e.ErrPos(), c.errPos);
    EXPECT_EQ(e.ErrStrPos(), c.errStrPos);
    EXPECT_EQ(e.ErrLine(), c.errLine);
    // Compile on the same text must raise, carrying the same message as ErrorText.
    try {
        e.Compile(QString::fromUtf8(c.expr));
        ADD_FAILURE() << "Compile did not raise";
    } catch (const FormulaException& ex) {
        EXPECT_EQ(ex.message(), QString::fromUtf8(c.text));
    }
}

const CompileErrorsCase kCompileErrorsCases[] = {
    {"Empty", "", ER_SYNTAX, "Syntax error", 1, 1, 1},
    {"EndsAfterOperator", "3 +", ER_SYNTAX, "Syntax error", 4, 4, 1},
    {"UnknownPointsAtItsLastCharacter", "1 + foo", ER_UNKNOWN, "Unknown identifier 'foo'", 7, 7, 1},
    {"IllegalPointsAtTheCharacter", "{a}{b} 1", ER_ILLEGAL, "Illegal character '{'", 4, 4, 1},
    {"SecondLine", "1 +\n  foo", ER_UNKNOWN, "Unknown identifier 'foo'", 5, 9, 2},
    {"AfterConstant", "5 km + foo", ER_UNKNOWN, "Unknown identifier 'foo'", 10, 10, 1},
    {"AfterConstantOnSecondLine", "1 +\n2 km + foo", ER_UNKNOWN, "Unknown identifier 'foo'", 10, 14,
     2},
    {"InsideConstant", "5 open", ER_RIGHT, "\")\" expected", 7, 7, 1},
    {"MissingClose", "(1 + 2", ER_RIGHT, "\")\" expected", 7, 7, 1},
    {"TooManyArguments", "ROUND(1,2,3)", ER_RIGHT, "\")\" expected", 11, 11, 1},
    {"MissingOpen", "SIN 1", ER_LEFT, "\"(\" expected", 6, 6, 1},
    {"RequiredArgumentEmpty", "ROUND(,2)", ER_NOTENOUGH, "Not enough parameters", 7, 7, 1},
    {"EmptyVariableArgument", "MAX(1,,2)", ER_NOTENOUGH, "Not enough parameters", 7, 7, 1},
    {"ArgumentEndsBadly", "ROUND(1 2)", ER_NOTENOUGH, "Not enough parameters", 10, 10, 1},
    {"ZeroParameterFunction", "RND(1)", ER_RIGHT, "\")\" expected", 6, 6, 1},
    {"ConditionNeedsThree", "CONDITION(1, 2)", ER_NOTENOUGH, "Not enough parameters", 16, 16, 1},
    {"ConditionNeedsParenthesis", "CONDITION 1, 2, 3", ER_LEFT, "\"(\" expected", 12, 12, 1},
    {"TrailingClose", "1)", ER_SYNTAX, "Syntax error", 3, 3, 1},
    {"IndirectOfNumber", "$(1", ER_RIGHT, "\")\" expected", 4, 4, 1},
    {"IndirectOfFunction", "$SIN", ER_SYNTAX, "Syntax error", 5, 5, 1},
    {"BadIndexSeparator", "$a[1;2)", ER_SYNTAX, "Syntax error", 8, 8, 1},
    {"ProgramKeyword", "SUB", ER_SYNTAX, "Syntax error", 4, 4, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, CompileErrors, ::testing::ValuesIn(kCompileErrorsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompileErrorRules, PlainNameIsNoAssignment) {
    TFormulaEngine e;
    // A bare name cannot be assigned to, even when x is passed as a variable. Only the $ form
    // assigns.
    EXPECT_FALSE(e.Test("x := 1", 1, {"x"}));
    EXPECT_EQ(e.Error(), ER_SYNTAX);
    EXPECT_TRUE(e.Test("$x := 1", 1, {"x"}));
}

TEST(CompileErrorRules, UnusedVariableWhenAsked) {
    TFormulaEngine e;
    // With this check on, a passed variable that the expression never reads is an error, as 'b' is
    // in the first call.
    e.setTestUsedVars(true);
    EXPECT_FALSE(e.Test("a + 1", 2, {"a", "b"}));
    EXPECT_EQ(e.ErrorText(), "Variable not used");
    EXPECT_TRUE(e.Test("a + b", 2, {"a", "b"}));
}

TEST(CompileErrorRules, FirstErrorIsKeptAndClearedByTheNextCompilation) {
    TFormulaEngine e;
    // '(foo' has two faults. The unknown name, found first, is the one kept, not the missing ')'.
    EXPECT_FALSE(e.Test("(foo"));
    EXPECT_EQ(e.Error(), ER_UNKNOWN);
    // A successful compilation resets the error to ER_Ok and its text to 'Ok'.
    EXPECT_TRUE(e.Test("(1)"));
    EXPECT_EQ(e.Error(), ER_Ok);
    EXPECT_EQ(e.ErrorText(), "Ok");
}

TEST(CompileErrorRules, MessagesFollowTheLanguage) {
    TFormulaEngine e;
    // Local strings replace the built-in message texts, and evaluate prefixes them with 'error: '.
    e.SetLocalString("cSYNTAXERROR", "Syntaxfehler");
    e.SetLocalString("cExpected", "erwartet");
    EXPECT_EQ(evaluate(e, "1 +"), "error: Syntaxfehler");
    EXPECT_EQ(evaluate(e, "(1"), "error: \")\" erwartet");
    e.SetLocalString("cSyntaxError", "Syntax error");
    e.SetLocalString("cExpected", "expected");
}

} // namespace
