// The compiled program's layout is a stored format: hosts keep compiled
// programs and indexes of built-ins are part of it.
#include "engine/builtin_table.h"
#include "engine/opcodes.h"
#include "engine/support_engine.h"

#include <gtest/gtest.h>

namespace {

// Each numOp literal takes five units, so three literals make 15, and '*', '+' and the stop unit
// bring the size to 18. The '*' comes before the '+', so precedence is already resolved in the
// postfix order.
TEST(CompiledProgram, ArithmeticIsPostfixWithStop) {
    TFormulaEngine e;
    QString code = e.Compile("1 + 2 * 3");
    EXPECT_EQ(code.size(), 18);
    EXPECT_EQ(code, numOp(1) + numOp(2) + numOp(3) + units({'*', '+', 224}));
    EXPECT_EQ(e.Compiled(), code);
}

// A MAX call pushes its argument count as one more number operand and holds 65535 where a
// fixed-count call keeps its parameter count. That is why MAX(1, 2) ends with numOp(2) and MAX()
// has only numOp(0).
TEST(CompiledProgram, VariableCountCallCarriesItsCount) {
    TFormulaEngine e;
    EXPECT_EQ(e.Compile("MAX(1, 2)"),
              numOp(1) + numOp(2) + numOp(2) + units({245, 29, 65535, 224}));
    EXPECT_EQ(e.Compile("MAX()"), numOp(0) + units({245, 29, 65535, 224}));
}

// Offsets: numOp(1) at 0, jump-if-0 to 16 at 5, numOp(2) at 8, jump to 21 at 13, numOp(3) at 16
// and stop at 21. Each jump takes three units, which gives 22 in all.
TEST(CompiledProgram, ConditionJumpsOverTheBranchNotTaken) {
    TFormulaEngine e;
    QString code = e.Compile("CONDITION(1, 2, 3)");
    QString expected = numOp(1) + units({244}) + int32Units(16) + numOp(2) + units({242}) +
                       int32Units(21) + numOp(3) + units({224});
    EXPECT_EQ(code, expected);
    EXPECT_EQ(code.size(), 22);
}

// A missing argument and an empty trailing argument both compile to the parameter's default, so
// both forms give the same code.
TEST(CompiledProgram, DefaultsFillEmptyAndMissingArguments) {
    TFormulaEngine e;
    // TRUNC(x, digits = 0): index 73, two parameters.
    EXPECT_EQ(e.Compile("TRUNC(5)"), numOp(5) + numOp(0) + units({245, 73, 2, 224}));
    EXPECT_EQ(e.Compile("TRUNC(5,)"), numOp(5) + numOp(0) + units({245, 73, 2, 224}));
    // STRINGOFCHAR(char = " ", count): a text default.
    EXPECT_EQ(e.Compile("STRINGOFCHAR(, 3)"),
              units({246}) + int32Units(1) + " " + numOp(3) + units({245, 69, 2, 224}));
}

// The name is compiled as a text literal that the builtin takes as its first argument. For $a[1,
// 2] the indexes are joined to the name with '@', with a "_" text between them, before Val is
// called.
TEST(CompiledProgram, IndirectNamesCallTheVariableBuiltins) {
    TFormulaEngine e;
    auto name = [](const QString& n) { return units({246}) + int32Units(int32_t(n.size())) + n; };
    EXPECT_EQ(e.Compile("$x := 5"), name("x") + numOp(5) + units({245, builtin::Set, 2, 224}));
    EXPECT_EQ(e.Compile("$x++"), name("x") + units({245, builtin::Inc, 1, 224}));
    EXPECT_EQ(e.Compile("$x--"), name("x") + units({245, builtin::Dec, 1, 224}));
    EXPECT_EQ(e.Compile("$x"), name("x") + units({245, builtin::Val, 1, 224}));
    EXPECT_EQ(e.Compile("$a[1, 2]"), name("a") + numOp(1) + units({'@'}) + name("_") +
                                         units({'@'}) + numOp(2) +
                                         units({'@', 245, builtin::Val, 1, 224}));
}

// With one variable, x compiles to 253 and its slot 0. After setExternGetVar(true) the unknown
// name rent is kept as text behind 231. The sign of -2^2 is applied after the power.
TEST(CompiledProgram, OperandsOfEveryKind) {
    TFormulaEngine e;
    EXPECT_EQ(e.Compile("'ab' @ x", 1, {"x"}),
              units({246}) + int32Units(2) + "ab" + units({253, 0, '@', 224}));
    e.setExternGetVar(true);
    EXPECT_EQ(e.Compile("rent"), units({231}) + int32Units(4) + "rent" + units({224}));
    EXPECT_EQ(e.Compile("-2^2"), numOp(2) + numOp(2) + units({'^', 251, 224}));
    EXPECT_EQ(e.Compile("NOT 1 AND BNOT 2"),
              numOp(1) + units({33}) + numOp(2) + units({225, '&', 224}));
}

TEST(CompiledProgram, LineMarkersFollowOperandsAndPrecedeCalls) {
    TFormulaEngine e;
    e.setStoreLines(true);
    auto line = [](int n) { return units({219}) + int32Units(n); };
    EXPECT_EQ(e.Compile("1 +\n 2"),
              line(1) + numOp(1) + line(1) + numOp(2) + line(2) + units({'+', 224}));
    EXPECT_EQ(e.Compile("MAX(1)"), line(1) + line(1) + numOp(1) + line(1) + numOp(1) + line(1) +
                                       units({245, 29, 65535, 224}));
}

// A program compiled once is computed again with new values, and setCompiled lets a stored program
// run with no source text.
TEST(CompiledProgram, CompiledProgramRunsAgainWithNewValues) {
    TFormulaEngine e;
    e.Compile("a * b", 2, {"a", "b"});
    TCalcItem vals[2] = {TCalcItem::number(6), TCalcItem::number(7)};
    EXPECT_EQ(e.Compute(2, vals), "42");
    vals[1] = TCalcItem::number(2);
    EXPECT_EQ(e.ComputeN(2, vals), 12);

    TFormulaEngine other; // a kept program runs without compiling
    other.setCompiled(numOp(4) + numOp(5) + units({'+', 224}));
    EXPECT_EQ(other.Compute(), "9");
}

// PopEx takes a three-entry call marker off as one piece. On an empty stack it gives empty text,
// while Pop and Top give 0. Clear brings max back to 200 after 450 pushes raised it.
TEST(CompiledProgram, OperatorStackPopsCallMarkersWhole) {
    TFormulaStack s;
    s.Push(65535);
    s.Push(29);
    s.Push(245);
    s.Push('+');
    EXPECT_EQ(s.PopEx(), units({'+'}));
    EXPECT_EQ(s.PopEx(), units({245, 29, 65535}));
    EXPECT_EQ(s.PopEx(), QString());
    EXPECT_EQ(s.Pop(), 0);
    for (int i = 0; i < 450; ++i)
        s.Push(i);
    EXPECT_EQ(s.max, 600);
    s.Clear();
    EXPECT_EQ(s.max, 200);
    EXPECT_EQ(s.Top(), 0);
}

} // namespace
