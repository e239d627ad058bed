// Programs: declarations of subroutines, constants and globals, calls of
// subroutines from expressions and through RunSub, and compile errors with
// positions in the whole program.
#include "engine/engine_errors.h"
#include "engine/support_engine.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Wraps plain numbers as unitless items for RunSub's argument array.
TCalcArray numbers(std::initializer_list<double> values) {
    TCalcArray a;
    for (double v : values)
        a.push_back(TCalcItem::number(v));
    return a;
}

// Turns engine errors into 'error: ' plus the message, so results and failures compare as text.
// vals may be null when there are no arguments.
QString runSub(TFormulaEngine& e, const QString& name, TCalcArray* vals = nullptr) {
    try {
        return e.RunSub(name, vals);
    } catch (const VexalError& ex) {
        return "error: " + ex.message();
    }
}

// Three globals get literal initial values, and runs starts at 0. The constant twice is raw text '
// * 2' put in where its name stands, so 'x twice' is x * 2. There are six subroutines, two of them
// declared with FUNCTION or PROCEDURE, and the comma after scaled's body is accepted.
const char* const kProgram = "GLOBAL rate = 2, label = 'total', runs\n"
                             "CONST limit = 10\n"
                             "      twice = * 2\t{ the constant ends at the tab }\n"
                             "SUB scaled(v) v * rate,\n"
                             "FUNCTION fact(n) CONDITION(n <= 1, 1, n * fact(n - 1))\n"
                             "PROCEDURE bump $runs := runs + 1\n"
                             "SUB area(w, h = 2, unit = 'm') BLOCK(DEFINE('a', w * h), $a @ unit)\n"
                             "SUB capped(x) CONDITION(x > limit, limit, x twice)\n"
                             "SUB first LOOP(1, RETURN(label))";

class Programs : public ::testing::Test {
protected:
    // Each test starts with the shared program compiled into its own engine.
    void SetUp() override { e.CompileProgram(kProgram); }
    TFormulaEngine e;
};

TEST_F(Programs, DeclareSubroutinesConstantsAndGlobals) {
    ASSERT_EQ(e.SubFormula().size(), 6u);
    EXPECT_EQ(e.SubFormula()[0]->name, "scaled");
    EXPECT_EQ(e.SubFormula()[2]->name, "bump") << "PROCEDURE and FUNCTION are SUB";
    // area counts three parameters, including those with defaults.
    EXPECT_EQ(e.SubFormula()[3]->paramcount, 3);
    EXPECT_EQ(e.Global().paramcount, 3);
    EXPECT_EQ(e.Global().varnames, QStringList({"rate", "label", "runs"}));
    EXPECT_EQ(e.Global().values[1].str, "total");
    // A global declared without a value starts at 0.
    EXPECT_EQ(e.Global().values[2].data, 0);
    // After compiling, the global scope is the current subroutine again.
    EXPECT_EQ(e.Subroutine(), &e.Global());
}

TEST_F(Programs, RunSubByNameAndIndex) {
    TCalcArray five = numbers({5});
    EXPECT_EQ(runSub(e, "scaled", &five), "10");
    EXPECT_EQ(runSub(e, "SCALED", &five), "10") << "names ignore case unless CaseSensitive";
    EXPECT_EQ(runSub(e, "capped", &five), "10");
    // Index 1 is fact, and 5! = 120. The argument array is written back after the call.
    EXPECT_EQ(e.RunSub(1, &five), "120");
    EXPECT_EQ(five[0].data, 1) << "one scope for all calls: the innermost call's n comes back";
    TCalcArray big = numbers({50});
    // 50 exceeds limit 10, so capped returns 10; for 5 it gave 5 twice = 10.
    EXPECT_EQ(runSub(e, "capped", &big), "10");
    EXPECT_EQ(runSub(e, "first"), "total");
    EXPECT_EQ(e.Subroutine(), &e.Global());
    e.setCaseSensitive(true);
    EXPECT_EQ(runSub(e, "SCALED", &five), "error: Unknown identifier 'SCALED'");
}

TEST_F(Programs, RunSubNeedsExactlyTheParameters) {
    TCalcArray two = numbers({1, 2});
    TCalcArray none;
    // RunSub needs exactly the declared number of arguments. None, too many, or leaving parameters
    // to their defaults all fail, and an index out of range throws.
    EXPECT_EQ(runSub(e, "scaled"), "error: Not enough parameters");
    EXPECT_EQ(runSub(e, "scaled", &two), "error: Not enough parameters");
    EXPECT_EQ(runSub(e, "area", &two), "error: Not enough parameters")
        << "RunSub takes no defaults";
    EXPECT_EQ(runSub(e, "first", &none), "total");
    EXPECT_EQ(runSub(e, "missing"), "error: Unknown identifier 'missing'");
    EXPECT_THROW(e.RunSub(99), FormulaException);
}

TEST_F(Programs, ExpressionsCallSubroutinesWithDefaults) {
    // In an expression, defaults fill missing or skipped arguments: area(3) is 3 * 2 followed by
    // 'm', and the empty slot keeps h at 2.
    EXPECT_EQ(evaluate(e, "area(3)"), "6m");
    EXPECT_EQ(evaluate(e, "area(3, , 'ft')"), "6ft");
    EXPECT_EQ(evaluate(e, "area(3, 4) @ '!'"), "12m!");
    EXPECT_EQ(evaluate(e, "area()"), "error: Not enough parameters");
    EXPECT_EQ(evaluate(e, "1 + first @ '?'"), "1total?")
        << "a subroutine's RETURN ends only the subroutine";
    // fact(3) = 6, scaled gives 6 * rate 2 = 12, and adding rate gives 14.
    EXPECT_EQ(evaluate(e, "scaled(fact(3)) + rate"), "14") << "globals stay visible";
}

TEST_F(Programs, GlobalsKeepTheirValuesBetweenRuns) {
    EXPECT_EQ(runSub(e, "bump"), "1");
    // After the first bump, runs is 1. The expression bumps twice, 2 + 3 = 5, and the next RunSub
    // yields 4.
    EXPECT_EQ(evaluate(e, "bump + bump"), "5");
    EXPECT_EQ(runSub(e, "bump"), "4") << "running an expression keeps the program's globals";
    EXPECT_EQ(e.Global().values[2].data, 4);
}

TEST_F(Programs, ArgumentsAreCopiedBackOut) {
    // Compiling again replaces the fixture's program. Text arguments are copied back as well as
    // numbers.
    ASSERT_NO_THROW(e.CompileProgram("SUB setp(a, b) BLOCK($a := a * 10, $b := 'done')"));
    TCalcArray vals = numbers({4, 0});
    EXPECT_EQ(runSub(e, "setp", &vals), "done");
    EXPECT_EQ(vals[0].data, 40);
    EXPECT_EQ(vals[1].str, "done");
}

TEST_F(Programs, CompilingAgainDiscardsThePreviousProgram) {
    // A new program drops the old subroutines and globals.
    e.CompileProgram("SUB g 1");
    EXPECT_EQ(e.SubFormula().size(), 1u);
    EXPECT_EQ(e.Global().paramcount, 0);
    EXPECT_EQ(runSub(e, "scaled"), "error: Unknown identifier 'scaled'");
    EXPECT_EQ(runSub(e, "g"), "1");
}

TEST(ProgramRuns, RecursionAndEndlessRunsFailCleanly) {
    TFormulaEngine e;
    // Endless recursion ends in a nesting error. The scope, the value stack and later expressions
    // must be as they were before the call.
    e.CompileProgram("SUB deep(n) deep(n + 1)");
    TCalcArray one = numbers({1});
    EXPECT_EQ(runSub(e, "deep", &one), "error: Subroutine calls nested too deeply");
    EXPECT_EQ(e.Subroutine(), &e.Global());
    EXPECT_EQ(e.Calc().Num(), 0) << "the value stack is back to its size";
    EXPECT_EQ(evaluate(e, "2 + 2"), "4") << "the global scope is current again";
}

TEST(ProgramRuns, RunSubLeavesTheStacksAsTheyWere) {
    TFormulaEngine e;
    e.CompileProgram("SUB s(a) a * 2");
    // RunSub must leave a value already on the stack in place, so only the 7 remains afterwards.
    e.Calc().PushN(7);
    TCalcArray three = numbers({3});
    EXPECT_EQ(e.RunSub("s", &three), "6");
    EXPECT_EQ(e.Calc().Num(), 1);
    EXPECT_EQ(e.Calc().TopN(), 7);
}

TEST(ProgramDeclarations, ConstantsAreRawTextToTheLineEnd) {
    TFormulaEngine e;
    // A constant's body is raw text, expanded where its name appears, so it computes 'hi' @ '
    // there'.
    e.CompileProgram("CONST greeting = 'hi' @ ' there'");
    EXPECT_EQ(evaluate(e, "greeting"), "hi there")
        << "the last constant ends at the end of the text";
    e.CompileProgram("CONST greeting = 'bye'\nCONST TRUE = 7");
    EXPECT_EQ(evaluate(e, "greeting @ TRUE"), "bye7") << "a constant of the same name is replaced";
}

TEST(ProgramDeclarations, EmptyProgramDeclaresNothing) {
    TFormulaEngine e;
    EXPECT_NO_THROW(e.CompileProgram("  { nothing }  "));
    EXPECT_TRUE(e.SubFormula().empty());
}

struct ErrorCase {
    const char* name;
    const char* program;
    const char* text;
    int errPos;
    int errStrPos;
    int errLine;
};

class ProgramErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ProgramErrors, RaiseWithPositionsInTheWholeProgram) {
    const ErrorCase& c = GetParam();
    TFormulaEngine e;
    try {
        e.CompileProgram(QString::fromUtf8(c.program));
        ADD_FAILURE() << "CompileProgram did not raise";
    } catch (const FormulaException& ex) {
        EXPECT_EQ(ex.message(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(e.ErrPos(), c.errPos);
    EXPECT_EQ(e.ErrStrPos(), c.errStrPos);
    EXPECT_EQ(e.ErrLine(), c.errLine);
    // A failed compilation still leaves the global scope current.
    EXPECT_EQ(e.Subroutine(), &e.Global());
    EXPECT_EQ(evaluate(e, "1 +"), "error: Syntax error") << "the next compilation is a plain one";
    // 4 is one past the end of '1 +', counted from that text alone.
    EXPECT_EQ(e.ErrStrPos(), 4);
}

const ErrorCase kErrorCases[] = {
    {"NoDeclaration", "1 + 2", "Syntax error", 2, 2, 1},
    {"SubNameNotAnIdentifier", "SUB 1 2", "Syntax error", 6, 6, 1},
    {"SubNamedLikeABuiltin", "SUB max 1", "Identifier already defined 'max'", 8, 8, 1},
    {"SubDeclaredTwice", "SUB f 1,\nSUB f 2", "Identifier already defined 'f'", 6, 15, 2},
    {"ParameterTwice", "SUB f(a, a) 1", "Identifier already defined 'a'", 11, 11, 1},
    {"ParameterNamedLikeAGlobal", "GLOBAL g SUB f(g) 1", "Identifier already defined 'g'", 17, 17,
     1},
    {"DefaultNotALiteral", "SUB f(a = b) 1", "Syntax error", 12, 12, 1},
    {"EmptyBody", "SUB f", "Syntax error", 6, 6, 1},
    {"ErrorInBody", "SUB f(a) a\nSUB g(b) b + foo", "Unknown identifier 'foo'", 16, 27, 2},
    {"ErrorOnALaterLineOfABody", "SUB g(b) b +\n  foo", "Unknown identifier 'foo'", 5, 18, 2},
    {"ErrorAfterAConstantInABody", "CONST km = 1000\nSUB g(b) b * km + foo",
     "Unknown identifier 'foo'", 21, 37, 2},
    {"ConstWithoutEquals", "CONST x 1", "Syntax error", 10, 10, 1},
    {"ConstWithoutText", "CONST x =  \nSUB f 1", "Syntax error", 10, 10, 1},
    {"ConstNamedLikeASubroutine", "SUB f 1 CONST f = 2", "Identifier already defined 'f'", 16, 16,
     1},
    {"GlobalTwice", "GLOBAL g, g", "Identifier already defined 'g'", 12, 12, 1},
    {"GlobalValueNotALiteral", "GLOBAL g = h", "Syntax error", 13, 13, 1},
};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramDeclarations, RandomProgramTextsNeverCrashOrHang) {
    // A fixed seed keeps the 3000 texts the same on every run, each joining up to 15 pieces.
    // Subroutines without parameters are also run. Only VexalError is caught, so any other
    // exception fails the test.
    std::mt19937 rng(5);
    const char* const pieces[] = {
        "SUB ", "FUNCTION ", "CONST ", "GLOBAL ", "f",       "g",      "a",   "(",
        ")",    ",",         "=",      " = ",     "1",       "'t'",    "\n",  "\t",
        " ",    "+",         "*",      "f(1)",    "RETURN(", "LOOP(",  "c",   "c = SUB x 1",
        "{",    "}",         "#",      "$a := ",  "IF ",     " THEN ", " END"};
    TFormulaEngine e;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int len = int(rng() % 16);
        for (int i = 0; i < len; ++i)
            text += QString::fromUtf8(pieces[rng() % std::size(pieces)]);
        try {
            e.CompileProgram(text);
            for (int k = 0; k < int(e.SubFormula().size()); ++k)
                if (e.SubFormula()[size_t(k)]->paramcount == 0) e.RunSub(k);
        } catch (const VexalError&) {
        }
        // Whatever each text does, the global scope must be current again.
        EXPECT_EQ(e.Subroutine(), &e.Global()) << text;
    }
}

} // namespace
