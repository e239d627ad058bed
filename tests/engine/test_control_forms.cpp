// The control forms: their compiled layout (a stored format), their values,
// the keyword block syntax of the standard constants, and their errors.
#include "engine/engine_errors.h"
#include "engine/support_engine.h"

#include <gtest/gtest.h>

namespace {

// A jump is three units: its opcode, then the target offset as int32Units, which takes two units.
QString jump(int opcode, int target) {
    return units({opcode}) + int32Units(target);
}
const QString kAdd = units({43});
const QString kDrop = units({241});
const QString kStop = units({224});

// The counter starts at -1 and is raised before each test, so it counts the body runs and stays on
// the stack as the result. The body's value is dropped, and the jump back to 5 raises the counter
// again.
TEST(ControlFormLayout, LoopCountsFromMinusOne) {
    TFormulaEngine e;
    // 0 push -1 | 5 push 1, add | 11 [c] | 16 jump-if-0 | 19 [body] | 24 drop | 25 jump 5 | 28
    EXPECT_EQ(e.Compile("LOOP(0, 7)"), numOp(-1) + numOp(1) + kAdd + numOp(0) + jump(244, 28) +
                                           numOp(7) + kDrop + jump(242, 5) + kStop);
}

// When the test fails, the jump-if-0 at 22 leaves for 46. Otherwise 25 jumps to the body at 37,
// and the end of the body jumps to the step at 28. The end of the step jumps back to 11 to count
// and test again.
TEST(ControlFormLayout, SeriesRunsInitTestBodyStep) {
    TFormulaEngine e;
    // 0 [init] | 5 drop | 6 push -1 | 11 push 1, add | 17 [c] | 22 jump-if-0 L3 | 25 jump L4
    // | 28 L2: [step] | 33 drop | 34 jump 11 | 37 L4: [body] | 42 drop | 43 jump 28 | 46 L3:
    EXPECT_EQ(e.Compile("SERIES(1, 2, 3, 4)"), numOp(1) + kDrop + numOp(-1) + numOp(1) + kAdd +
                                                   numOp(2) + jump(244, 46) + jump(242, 37) +
                                                   numOp(3) + kDrop + jump(242, 11) + numOp(4) +
                                                   kDrop + jump(242, 28) + kStop);
}

// The body runs before the first test. The jump-if-0 goes back to the count at 5 while the
// condition is 0.
TEST(ControlFormLayout, TillCountsFromZeroAndTestsLast) {
    TFormulaEngine e;
    // 0 push 0 | 5 push 1, add | 11 [body] | 16 drop | 17 [c] | 22 jump-if-0 5 | 25
    EXPECT_EQ(e.Compile("TILL(1, 1)"),
              numOp(0) + numOp(1) + kAdd + numOp(1) + kDrop + numOp(1) + jump(244, 5) + kStop);
}

// The stop right after RETURN's value ends the run there. The code for + 1 is still compiled
// behind it but is never reached.
TEST(ControlFormLayout, ReturnStopsAfterItsValue) {
    TFormulaEngine e;
    EXPECT_EQ(e.Compile("RETURN(2) + 1"), numOp(2) + kStop + numOp(1) + kAdd + kStop);
}

// The leading three-unit marker moves the count from offset 5 to 8, which is why 8 is the target
// of the jump-if-0.
TEST(ControlFormLayout, EveryJumpIsFollowedByALineMarker) {
    TFormulaEngine e;
    e.setStoreLines(true);
    const QString line = units({219}) + int32Units(1);
    // The line markers after the literals shift every target.
    EXPECT_EQ(e.Compile("TILL(1, 1)"), line + numOp(0) + numOp(1) + kAdd + numOp(1) + line + kDrop +
                                           numOp(1) + line + jump(244, 8) + line + kStop);
}

struct ValueCase {
    const char* name;
    const char* expr;
    const char* expected;
};

class ControlFormValues : public ::testing::TestWithParam<ValueCase> {};

// Each case gets a fresh engine with i = 0 and x = 5. An engine error becomes "error: " plus its
// message, so failures compare as text.
TEST_P(ControlFormValues, Evaluate) {
    const ValueCase& c = GetParam();
    TFormulaEngine e;
    TCalcItem vals[2] = {TCalcItem::number(0), TCalcItem::number(5)};
    QString result;
    try {
        result = e.ComputeStr(QString::fromUtf8(c.expr), 2, {"i", "x"}, vals);
    } catch (const VexalError& ex) {
        result = "error: " + ex.message();
    }
    EXPECT_EQ(result, QString::fromUtf8(c.expected));
}

// Worked values with x = 5: LoopWork doubles it four times to 80, SeriesSums adds 1 through 10 to
// get 60, and FormsAreOperands is 2 * 0 + 1 * 3. RETURN's value becomes the program's result,
// which drops the pending 10 + and never reaches 1/0.
const ValueCase kValueCases[] = {
    {"ConditionRunsOnlyTheChosenBranch", "CONDITION(1, 2, 1/0)", "2"},
    {"ConditionElse", "CONDITION(0, 1/0, 3)", "3"},
    {"ConditionNested", "CONDITION(0, 1, CONDITION(1, 2, 3)) * 10", "20"},
    {"LoopNeverRunning", "LOOP(0, x)", "0"},
    {"LoopCountsBodyRuns", "LOOP($i < 4, $i++)", "4"},
    {"LoopWork", "BLOCK(LOOP($i < 4, BLOCK($i++, $x := $x * 2)), $x)", "80"},
    {"TillRunsAtLeastOnce", "TILL(1, 1)", "1"},
    {"TillRepeatsUntilTrue", "TILL($i++, $i >= 3)", "3"},
    {"SeriesCounts", "SERIES($i := 0, $i < 3, $i++, 0)", "3"},
    {"SeriesSums", "BLOCK(SERIES($i := 1, $i <= 10, $i++, $x := $x + $i), $x)", "60"},
    {"SeriesNeverRunning", "SERIES($i := 5, $i < 3, $i++, 1/0)", "0"},
    {"FormsAreOperands", "2 * LOOP(0, 0) + TILL(0, 1) * 3", "3"},
    {"ReturnEndsTheProgram", "1 + RETURN(5) + 1/0", "5"},
    {"ReturnLeavesALoop", "10 + LOOP(1, CONDITION($i++ >= 3, RETURN($i), 0))", "3"},
    {"BlockSyntax", "BEGIN 1; 2 END", "2"},
    {"IfWithoutElse", "IF 0 THEN 5 ENDIF", "0"},
    {"IfWithElse", "IF x > 1 THEN 5 ELSE 6 ENDD", "5"},
    {"WhileDo", "BEGIN WHILE $i < 3 DO $x := $x + 1; $i++ WEND; $x END", "8"},
    {"ForNext", "BEGIN FOR $i := 0, $i < 4, $i++ DO $x := $x * 2 NEXT; $x END", "80"},
    {"RepeatUntil", "REPEAT $i++ UNTIL $i = 6 END", "6"},
    {"VarDeclaresNames", "BEGIN VAR 'a', 'b' END; $b := 2; $a + $b END", "2"},
    {"EndifAfterElse", "IF 1 THEN 1 ELSE 2 ENDIF", "error: \")\" expected"},
    {"ConditionNeedsThree", "CONDITION(1, 2)", "error: Not enough parameters"},
    {"ConditionNeedsParenthesis", "CONDITION 1, 2, 3", "error: \"(\" expected"},
    {"LoopNeedsParenthesis", "LOOP 1, 2", "error: \"(\" expected"},
    {"LoopNeedsTwo", "LOOP(1)", "error: Not enough parameters"},
    {"LoopTakesTwo", "LOOP(0, 1, 2)", "error: \")\" expected"},
    {"SeriesNeedsFour", "SERIES(1, 2, 3)", "error: Not enough parameters"},
    {"TillMissingSeparator", "TILL(1 2)", "error: Not enough parameters"},
    {"TillUnclosed", "TILL(1, 2", "error: \")\" expected"},
    {"ReturnTakesOne", "RETURN(1, 2)", "error: \")\" expected"},
    {"ReturnEmpty", "RETURN()", "error: Syntax error"},
    {"FormWithoutOperandBefore", "1 LOOP(0, 0)", "error: Syntax error"},
};

INSTANTIATE_TEST_SUITE_P(ControlForms, ControlFormValues, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The unit m of len survives the RETURN out of the loop, while Calc().Num() is expected to be 0
// afterwards.
TEST(ControlForms, ReturnInALoopLeavesOnlyItsValueAndUnit) {
    TFormulaEngine e;
    TCalcItem v[1] = {TCalcItem::number(3, "m")};
    EXPECT_EQ(e.ComputeStr("LOOP(1, RETURN(len * 2))", 1, {"len"}, v), "6");
    EXPECT_EQ(e.Calc().Num(), 0);
    EXPECT_EQ(e.Calc().resUnit, "m");
}

// LOOP(1, 0) jumps back without end until it passes the limit of 1000 set here.
TEST(ControlForms, EndlessLoopIsStopped) {
    TFormulaEngine e;
    e.setMaxBackwardJumps(1000);
    EXPECT_EQ(evaluate(e, "LOOP(1, 0)"), "error: Endless loop stopped");
    EXPECT_EQ(evaluate(e, "TILL(1, 1)"), "1") << "the count starts again with each run";
}

} // namespace
