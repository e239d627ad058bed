// Declarations evaluated on demand, cycles between them, declared functions
// and their reuse within one calculation.
#include "core/calc/calc_formula.h"
#include "core/calc/evaluation_guard.h"
#include "core/money/currency_library.h"
#include "engine/engine_errors.h"
#include "engine/host.h"
#include "qt_print.h"
#include "support_binding.h"

namespace {

using Declarations = BindingTest;

// A declaration starting with '&' shows nothing on its line (vrEmpty). Its right side is evaluated
// only when used, so "base" may be declared after "rate": 2 * 3 * 10 = 60. A silent amount with a
// currency still converts when used.
TEST_F(Declarations, SilentDeclarationsAreEvaluatedWhenUsed) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    const TVRow& silent = sheet.add("&rate = 2 * base");
    EXPECT_EQ(silent.R_Kind, vrEmpty);
    sheet.add("base = 3");
    EXPECT_EQ(sheet.add("rate * 10").R_Value, 60);
    EXPECT_EQ(sheet.add("&price = 4 EUR").R_Kind, vrEmpty);
    const TVRow& converted = sheet.add("price in USD");
    EXPECT_EQ(converted.R_Value, 5);
    EXPECT_EQ(converted.R_Unit, "USD");
}

// In the chain a → b → c, the name that is really missing (c) is reported. A declaration that
// fails for any other reason, such as a syntax error, makes its own name the undefined one.
TEST_F(Declarations, AnUndefinedNameDeepInAChainIsReportedByItsOwnName) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"&a = b + 1", "&b = c * 2"});
    EXPECT_EQ(sheet.add("a").R_Text, "!DEF: c");
    sheet.add("&d = 1 +* 2"); // any other failure: the variable itself is undefined
    EXPECT_EQ(sheet.add("d + 1").R_Text, "!DEF: d");
}

// Redeclaring x changes later uses of y: 5 + 1 = 6. The silent z follows too, giving 60, then 80
// after x = 7.
TEST_F(Declarations, ARedeclaredVariableChangesWhatIsComputedFromIt) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"x = 1", "y = x + 1"});
    EXPECT_EQ(sheet.add("y").R_Value, 2);
    sheet.add("x = 5");
    EXPECT_EQ(sheet.add("y").R_Value, 6);
    sheet.add("&z = y * 10");
    EXPECT_EQ(sheet.add("z").R_Value, 60);
    sheet.add("x = 7");
    EXPECT_EQ(sheet.add("z").R_Value, 80);
}

// The second sheet sees the first sheet's y. Once it declares its own x, the y used there reads
// that x, giving 10 * 2 = 20, while the first sheet still gets 2.
TEST_F(Declarations, AVariableDeclaredOnALaterSheetShadowsAnEarlierOne) {
    doc.AddSheet();
    MiniSheet first(doc, 0, bindingRatesDay());
    first.addAll({"x = 1", "&y = x * 2"});
    EXPECT_EQ(first.add("y").R_Value, 2);
    MiniSheet second(doc, 1, bindingRatesDay());
    EXPECT_EQ(second.add("y").R_Value, 2);
    second.add("x = 10");
    EXPECT_EQ(second.add("y").R_Value, 20);
    EXPECT_EQ(first.add("y").R_Value, 2);
}

// A second sheet view on the same document, 366 days later, gives 2025. The earlier value is not
// reused, and the first view still gives 2024.
TEST_F(Declarations, TheValueFollowsTheReferenceDate) {
    MiniSheet now(doc, 0, bindingRatesDay());
    now.add("&thisYear = refDateYear()");
    EXPECT_EQ(now.add("thisYear").R_Value, 2024);
    MiniSheet later(doc, 0, bindingRatesDay() + 366);
    EXPECT_EQ(later.add("thisYear").R_Value, 2025);
    EXPECT_EQ(now.add("thisYear").R_Value, 2024);
}

// "~~1" is read relative to the line that uses "previous", so it takes the 1, then the 2, giving
// 10 and then 20.
TEST_F(Declarations, LineReferencesInADeclarationFollowTheLineItIsUsedOn) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"&previous = ~~1 * 10", "1"});
    EXPECT_EQ(sheet.add("previous").R_Value, 10);
    sheet.add("2");
    EXPECT_EQ(sheet.add("previous").R_Value, 20);
}

TEST_F(Declarations, AShownDeclarationKeepsTheValueOfTheLinesAboveIt) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"5", "b = ~~1 * 2", "c = 1", "-3", "d = 10 - ~~1"});
    EXPECT_EQ(sheet.add("b + 0").R_Value, 10);
    EXPECT_EQ(sheet.add("d").R_Value, 13);
    EXPECT_EQ(sheet.add("b + ~1").R_Value, 15);
}

// One cycle scenario, named for the test output.
struct CycleCase {
    const char* name;
    QStringList lines; // the last line is the one that fails
};

void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class Cycles : public BindingTest, public ::testing::WithParamInterface<CycleCase> {};

// addAll returns the row of its last line, which is the one checked.
TEST_P(Cycles, FailAsARecursiveDeclaration) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    const TVRow& row = sheet.addAll(GetParam().lines);
    EXPECT_EQ(row.R_Kind, vrError);
    EXPECT_EQ(row.R_Text, "!ERR: Recursive declaration");
}

// A self-reference is a cycle even when x already had a value, and even when the case differs.
// Silent cycles fail only when a line uses them. A shift that evaluates a again counts as a cycle
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cycles,
    ::testing::Values(CycleCase{"direct", {"x = x + 1"}},
                      CycleCase{"directWhenDeclaredBefore", {"x = 2", "x = x + 1"}},
                      CycleCase{"directOtherCase", {"X = x + 1"}},
                      CycleCase{"silentSelf", {"&a = a + 1", "a"}},
                      CycleCase{"twoSilent", {"&a = b + 1", "&b = a + 1", "a * 2"}},
                      CycleCase{"threeSilent", {"&a = b", "&b = c", "&c = a", "b"}},
                      CycleCase{"silentBackToTheDeclared", {"&a = b + 1", "b = a + 1"}},
                      CycleCase{"throughShift", {"&a = shift('a', '1y') + 1", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Declarations added straight to the document cache are checked for cycles in the same way. One
// that refers to a name added after it still works: beta is 4, so alpha is 8.
TEST_F(Declarations, TwoUsedFileDeclarationsUsingEachOtherFail) {
    doc.Cache().Add("p", "q + 1", 0, 0);
    doc.Cache().Add("q", "p + 1", 0, 0);
    EXPECT_EQ(failure("p"), "!ERR: Recursive declaration");
    EXPECT_EQ(failure("q * 2"), "!ERR: Recursive declaration");
    doc.Cache().Add("alpha", "beta * 2", 0, 0);
    doc.Cache().Add("beta", "4", 0, 0);
    EXPECT_EQ(eval("alpha"), 8);
}

// Each declaration refers only to the one before, and x2000 = 1 + 2000 = 2001. The pool must stay
// at three formulas or fewer, so values are not built by nesting all 2000 evaluations at once.
TEST_F(Declarations, ALongChainOfSilentDeclarationsIsEvaluatedWithoutDeepNesting) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.add("&x0 = 1");
    for (int i = 1; i <= 2000; ++i)
        sheet.add(QStringLiteral("&x%1 = x%2 + 1").arg(i).arg(i - 1));
    const TVRow& last = sheet.add("x2000");
    EXPECT_EQ(last.R_Text, "");
    EXPECT_EQ(last.R_Value, 2001);
    EXPECT_LE(FormulaPool->count(), 3); // each declaration ran with its dependencies ready
}

// The "~~1" in each line ties every value to the line where it is used, so no value can be reused
// and the full depth must be evaluated.
TEST_F(Declarations, NestingBeyondTheLimitFailsInsteadOfExhaustingTheStack) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.add("&x0 = ~~1 + 1"); // a line reference keeps each value from being reused
    for (int i = 1; i <= EvaluationGuard::kMaxNesting + 10; ++i)
        sheet.add(QStringLiteral("&x%1 = x%2 + 0 * ~~1").arg(i).arg(i - 1));
    EXPECT_EQ(sheet.add(QStringLiteral("x%1").arg(EvaluationGuard::kMaxNesting + 10)).R_Text,
              "!ERR: Declarations nested too deeply");
    // Adding "0" gives the next line's "~~1" a value. x20 is then (0 + 1) + 20 × (0 × 0) = 1, so
    // the earlier failure leaves no trace.
    sheet.add("0"); // a reference to the failed line above would be its error
    EXPECT_EQ(sheet.add("x20").R_Value, 1);
}

// A function body sees only its parameters: addY cannot see y. Names ignore case, so F(2, 3) +
// f(1, 1) = 6 + 1 = 7. The wrong number of arguments and non-numeric text both fail. "@" joins 3
// and '!' into the text "3!".
TEST_F(Declarations, DeclaredFunctionsSeeOnlyTheirParameters) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll(
        {"f(a, b) = a * b", "y = 5", "addY(a) = a + y", "answer() = 42", "bang(x) = x @ '!'"});
    EXPECT_EQ(sheet.add("f(2, 3)").R_Value, 6);
    EXPECT_EQ(sheet.add("F(2, 3) + f(1, 1)").R_Value, 7); // names without regard to case
    EXPECT_EQ(sheet.add("addY(1)").R_Text, "!DEF: y");
    EXPECT_EQ(sheet.add("f(2)").R_Text, "!ERR: f takes 2 arguments");
    EXPECT_EQ(sheet.add("answer()").R_Value, 42);
    EXPECT_EQ(sheet.add("bang(3)").R_Text, "3!");
    EXPECT_EQ(sheet.add("f('x', 2)").R_Text, "!ERR: 'x' is not a valid number");
    sheet.add("lastYear(a) = shift('a', '1y')"); // the shifted text sees no parameter either
    EXPECT_EQ(sheet.add("lastYear(1)").R_Value, 0);
}

// The silent y uses the new body once f is redeclared: 3 × 3 = 9. UserFunctions keeps one entry
// per name, written as name=parameters|body.
TEST_F(Declarations, ARedeclaredFunctionTakesItsNewBodyEverywhere) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"f(a) = a * 2", "&y = f(3)"});
    EXPECT_EQ(sheet.add("y").R_Value, 6);
    sheet.add("f(a) = a * 3");
    EXPECT_EQ(sheet.add("y").R_Value, 9);
    ASSERT_EQ(UserFunctions.size(), 1);
    EXPECT_EQ(UserFunctions[0], "f=a|a * 3");
    // After the pool is cut back, a new formula still knows f: 5 × 3 = 15.
    FormulaPool->ClearUpToOne();
    EXPECT_EQ(eval("f(5)"), 15); // formulas made later register it too
}

// Built-ins win over declarations with the same name: max(1, 2) + median(3) = 2 + 3 = 5.
TEST_F(Declarations, DeclaredFunctionsNeverReplaceBuiltIns) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"max(a, b) = 0", "median(a) = 0", "km(x) = x * 1000"});
    EXPECT_EQ(sheet.add("max(1, 2) + median(3)").R_Value, 5);
    // A function named like a unit is called with its brackets; after an
    // amount the name is still the unit.
    EXPECT_EQ(sheet.add("km(2)").R_Value, 2000);
    EXPECT_EQ(sheet.add("2 km").R_Unit, "km");
}

// fact(10) stops after 10 levels, giving 10! = 3628800. forever never stops, so it reaches the
// nesting limit.
TEST_F(Declarations, AFunctionMayCallItselfWithinTheNestingLimit) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"fact(n) = IF(n <= 1, 1, n * fact(n - 1))", "forever(n) = forever(n + 1)"});
    EXPECT_EQ(sheet.add("fact(10)").R_Value, 3628800);
    EXPECT_EQ(sheet.add("forever(1)").R_Text, "!ERR: Declarations nested too deeply");
}

// Two calls per level make 2^40 calls, each well within the nesting limit:
// only a host that bounds the work of a calculation ends it.
TEST_F(Declarations, AHostThatBoundsTheWorkEndsARecursionThatFansOut) {
    struct BoundedHost : HostInterface {
        int nested = 0;
        void countWork(WorkKind kind) override {
            if (kind == WorkKind::NestedEvaluation && ++nested > 1000)
                throw FormulaException("Work budget spent");
        }
    } bounded;
    setHost(&bounded);
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.add("f(x) = IF(x > 0, f(x - 1) + f(x - 1), 1)");
    EXPECT_EQ(sheet.add("f(3)").R_Value, 8);
    EXPECT_EQ(sheet.add("f(40)").R_Text, "!ERR: Work budget spent");
    // EXPECT rather than ASSERT above keeps a failing check from skipping this reset of the host.
    setHost(nullptr);
}

// Without such a host the calculation still ends: the nested evaluations
// under one line are bounded, and the next line starts afresh.
TEST_F(Declarations, ARecursionThatFansOutStopsInsteadOfRunningForHours) {
    // The limit is lowered so the test ends quickly. It is restored at the end, which every path
    // reaches because only EXPECT checks come before it.
    const long saved = EvaluationGuard::MaxEvaluationsInRun;
    EvaluationGuard::MaxEvaluationsInRun = 5000;
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.add("f(x) = IF(x > 0, f(x - 1) + f(x - 1), 1)");
    EXPECT_EQ(sheet.add("f(40)").R_Text, "!ERR: Endless loop stopped");
    // f(10) is 2^10 = 1024 and needs 2047 calls, under 5000, because the count starts afresh on
    // this line.
    EXPECT_EQ(sheet.add("f(10)").R_Value, 1024);
    EvaluationGuard::MaxEvaluationsInRun = saved;
}

// Texts without the "name(parameters) =" form are dropped. An empty body becomes 0, and the
// parameter text is kept as written apart from its leading space, so " g ( a ,b ) = " becomes "g=a
// ,b |0".
TEST_F(Declarations, MalformedFunctionDeclarationsAreIgnored) {
    TVCalcFormulaPool& pool = *FormulaPool;
    for (const char* text : {"f(a) 1", "f a = 1", "f(a = 1", "(a) = 1"})
        pool.AddFunction(text);
    EXPECT_TRUE(UserFunctions.isEmpty());
    pool.AddFunction(" g ( a ,b ) = ");
    EXPECT_EQ(UserFunctions, QStringList{"g=a ,b |0"});
}

// ClearUpToOne keeps a single formula, and the next eval reuses that same object.
TEST_F(Declarations, ThePoolKeepsOneFormulaAndRenewsItWhenTheListsAreLoaded) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"&a = b + 1", "&b = 2", "a + shift('b', '1y')"});
    FormulaPool->ClearUpToOne();
    ASSERT_EQ(FormulaPool->count(), 1);
    TVCalcFormula* kept = FormulaPool->formula(0);
    EXPECT_EQ(eval("1 + 1"), 2);
    EXPECT_EQ(FormulaPool->formula(0), kept); // reused, not made again
    EXPECT_EQ(failure("1 +* 1"), "!ERR: Syntax error");
    FormulaPool->ClearUpToOne();
    // The formula that failed to compile is not the one kept, so clearing leaves none.
    EXPECT_EQ(FormulaPool->count(), 0); // a formula that failed to compile is not kept
    EXPECT_EQ(eval("2 EUR", nullptr), 2);
    kept = FormulaPool->formula(0);
    // Loading currencies makes the kept formula out of date. The next eval renews it in place, so
    // "EUR" is read as a unit and the pool still holds one formula.
    LoadCurrencies();
    EXPECT_FALSE(kept->isCurrent());
    QString unit;
    EXPECT_EQ(eval("2 EUR", &unit), 2);
    EXPECT_EQ(unit, "EUR");
    EXPECT_EQ(FormulaPool->count(), 1);
    EXPECT_TRUE(FormulaPool->formula(0)->isCurrent());
}

} // namespace
