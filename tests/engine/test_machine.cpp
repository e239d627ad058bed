// The machine: host variables, the argument reader, engine variables,
// functions and their calling convention.
#include "engine/builtin_table.h"
#include "engine/engine_errors.h"
#include "engine/opcodes.h"
#include "engine/support_engine.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// A host with named values; a name may stand for a range of values.
struct Host {
    // Each name maps to its list of values. A list of several values is a range, which the
    // callbacks index by n.
    QHash<QString, QStringList> values;
    // The unit the value callback puts into the engine's resUnit whenever that name is fetched.
    QHash<QString, QString> units;
    // Counts the value fetches for each name, so a test can check how often the engine asked.
    QHash<QString, int> asked;

    // Turns on host lookups and installs both callbacks. The lambdas capture this Host and the
    // engine by reference, so both must outlive every evaluation.
    void attach(TFormulaEngine& e) {
        e.setExternGetVar(true);
        e.setGetVarValue([this, &e](const QString& name, int n, QString& val, bool) {
            ++asked[name];
            const QStringList v = values.value(name);
            // An index past the end of the list yields an empty text instead of failing.
            val = n < v.size() ? v[n] : QString();
            if (units.contains(name)) e.Calc().resUnit = units[name];
        });
        e.setGetVarsCount([this](const QString& name, int& count, bool) {
            // An unknown name reports a count of 0.
            count = int(values.value(name).size());
        });
    }
};

class HostVariables : public ::testing::Test {
protected:
    void SetUp() override {
        host.values = {{"five", {"5"}},
                       {"word", {"abc"}},
                       {"empty", {""}},
                       {"range", {"1", "2", "3"}},
                       {"len", {"4"}}};
        host.units = {{"len", "m"}};
        // The callbacks read the maps at evaluation time, so a test may still change values
        // afterwards, as 'none' is added later.
        host.attach(e);
    }
    TFormulaEngine e;
    Host host;
};

TEST_F(HostVariables, ReadAsNumbersOrTexts) {
    // A host value takes part in arithmetic where it reads as a number. A '+' with a text operand
    // concatenates, so '5' and 'a' give '5a'.
    EXPECT_EQ(evaluate(e, "five + 'a'"), "5a");
    EXPECT_EQ(evaluate(e, "word + 1"), "1");
    EXPECT_EQ(evaluate(e, "word + 'x'"), "abcx");
    EXPECT_EQ(evaluate(e, "five * 2"), "10");
    EXPECT_EQ(evaluate(e, "word"), "abc");
}

// The asked counter shows a name is fetched at most once per evaluation, even when it is read both
// as a number and as text. Operands skipped by short-circuit after '0 AND' or '1 OR' are never
// fetched.
TEST_F(HostVariables, FetchedAtMostOncePerCell) {
    evaluate(e, "word + 'x'"); // a number reading, then a text reading
    EXPECT_EQ(host.asked.value("word"), 1);
    evaluate(e, "five = 5");
    EXPECT_EQ(host.asked.value("five"), 1);
    evaluate(e, "0 AND five"); // never read
    evaluate(e, "1 OR five");
    EXPECT_EQ(host.asked.value("five"), 1);
}

TEST_F(HostVariables, CarryTheUnitTheHostLeaves) {
    // The 'm' that the host leaves while fetching len carries through the product into the
    // result's resUnit.
    EXPECT_EQ(e.ComputeStr("len * 2"), "8");
    EXPECT_EQ(e.Calc().resUnit, "m");
    EXPECT_EQ(evaluate(e, "len + 1"), "5");
}

TEST_F(HostVariables, EmptyTextWithZeroEmptyString) {
    // By default the empty text plus 1 gives '1'. With ZeroEmptyString the empty text counts as 0
    // in a subtraction, giving -1.
    EXPECT_EQ(evaluate(e, "empty + 1"), "1");
    e.setZeroEmptyString(true);
    EXPECT_EQ(evaluate(e, "empty - 1"), "-1");
}

TEST_F(HostVariables, RangesExpandInVariableCountFunctions) {
    // A range name expands to all its values: 1 + 2 + 3 + 10 = 16. CONCAT joins 1, 2, 3, then 'x'
    // and 5. COUNT gives 3 because 'empty' holds the empty text, which COUNT skips.
    EXPECT_EQ(evaluate(e, "SUM(range, 10)"), "16");
    EXPECT_EQ(evaluate(e, "MAX(range)"), "3");
    EXPECT_EQ(evaluate(e, "CONCAT(range, 'x', five)"), "123x5");
    EXPECT_EQ(evaluate(e, "COUNT(range, empty)"), "3");
    host.values["none"] = {};
    // A name whose count is zero makes SUM fail instead of summing to 0.
    EXPECT_EQ(evaluate(e, "SUM(none)"), "error: \"nonereturns zero vars!");
}

TEST(HostCallbacks, MissingCallbacksAreReported) {
    TFormulaEngine e;
    e.setExternGetVar(true);
    // In host mode, a missing callback shows up only at evaluation. Range functions need both
    // callbacks.
    EXPECT_EQ(evaluate(e, "x + 1"), "error: GetVarValue not set!");
    EXPECT_EQ(evaluate(e, "SUM(x)"), "error: GetVarsCount or GetVarValue not set!");
}

TEST(Builtins, VariableCountFunctions) {
    EXPECT_EQ(evaluate("CONCAT('a', 1, 'b')"), "a1b");
    EXPECT_EQ(evaluate("COUNT(1, '', 'x')"), "2");
    EXPECT_EQ(evaluate("MAX(3, 9, -2)"), "9");
    EXPECT_EQ(evaluate("MIN(3, 9, -2)"), "-2");
    EXPECT_EQ(evaluate("SUM(1, 2, 3.5)"), "6.5");
    // SUM converts every argument to a number, so a text that is not a number is an error. COUNT,
    // by contrast, counts every non-empty argument, 'x' included.
    EXPECT_EQ(evaluate("SUM(1, 'x')"), "conversion: 'x' is not a valid number");
    // With no arguments, MAX gives 0, CONCAT the empty text and BLOCK 0.
    EXPECT_EQ(evaluate("MAX()"), "0");
    EXPECT_EQ(evaluate("CONCAT()"), "");
    EXPECT_EQ(evaluate("BLOCK()"), "0");
    EXPECT_EQ(evaluate("5 + MAX()"), "5"); // never reads the cells below its own
}

TEST(Builtins, TableHoldsEveryEntryInOrder) {
    // The built-in table has fixed positions: the named entries at 0, 6, 29, 52 and 76 pin its
    // order. The loop checks that findBuiltin maps each name back to its own index, so no name
    // appears twice.
    const FTableItem* t = BuiltinTable();
    EXPECT_EQ(t[0].name, "SET");
    EXPECT_EQ(t[6].name, "DEC");
    EXPECT_EQ(t[29].name, "MAX");
    EXPECT_EQ(t[52].name, "DATE");
    EXPECT_EQ(t[76].name, "IFFEX");
    EXPECT_EQ(t[76].paramcount, 3);
    EXPECT_EQ(t[27].paramcount, 0);
    EXPECT_EQ(t[35].paramcount, -1);
    // Entry 70 carries default argument values, and the first of them is a text.
    ASSERT_TRUE(t[70].defvalues);
    EXPECT_EQ((*t[70].defvalues)[0].str, "Input value");
    for (int i = 0; i < kBuiltinCount; ++i)
        EXPECT_EQ(findBuiltin(t[i].name), i) << t[i].name;
}

TEST(EngineVariables, DefineSetReadIncrement) {
    // DEFINE creates a with value 2, and $a++ raises it to 3. BLOCK returns its last argument, 3 *
    // 10 = 30.
    EXPECT_EQ(evaluate("BLOCK(DEFINE('a', 2), $a++, $a * 10)"), "30");
    // DEFINES creates its variables with value 0 and returns how many it made. Then '0' @ 'x'
    // gives '0x'.
    EXPECT_EQ(evaluate("BLOCK(DEFINES('a', 'b'), $b := 'x', $a @ $b)"), "0x");
    EXPECT_EQ(evaluate("DEFINES('a', 'b')"), "2");
    EXPECT_EQ(evaluate("BLOCK(DEFINE('n', 1), $n--, $n--)"), "-1");
    // $a[1, 2] reads the variable a1_2: the indices are joined to the name with underscores.
    EXPECT_EQ(evaluate("BLOCK(DEFINE('a1_2', 7), $a[1, 2])"), "7");
    // $('k') names the variable by a text expression. EXISTS gives 1 for k and 0 for q, so the sum
    // is 1.
    EXPECT_EQ(evaluate("BLOCK(DEFINE('k', 3), $('k'))"), "3");
    EXPECT_EQ(evaluate("BLOCK(DEFINE('k', 3), EXISTS('k') + EXISTS('q'))"), "1");
}

TEST(EngineVariables, Errors) {
    EXPECT_EQ(evaluate("$x := 1"), "error: Variable x does not exists");
    EXPECT_EQ(evaluate("$x"), "error: Variable x does not exists");
    EXPECT_EQ(evaluate("$x++"), "error: Variable x does not exists");
    // Variable names ignore case by default, so A collides with a. With CaseSensitive they are two
    // variables, and 1 + 2 = 3.
    EXPECT_EQ(evaluate("BLOCK(DEFINE('a', 1), DEFINE('A', 2))"),
              "error: Variable A already exists");
    TFormulaEngine sensitive;
    sensitive.setCaseSensitive(true);
    EXPECT_EQ(evaluate(sensitive, "BLOCK(DEFINE('a', 1), DEFINE('A', 2), $a + $A)"), "3");
}

TEST(EngineVariables, AutoCreatedAndGoneAtTheNextRun) {
    TFormulaEngine e;
    // With AutoCreateVars, an assignment creates the missing variable for that run only; the next
    // run cannot find t.
    e.setAutoCreateVars(true);
    EXPECT_EQ(evaluate(e, "BLOCK($t := 4, $t * 2)"), "8");
    EXPECT_EQ(e.FindVar("t"), 0);
    EXPECT_EQ(evaluate(e, "$t"), "error: Variable t does not exists");
}

TEST(EngineVariables, ValuesGoInAndComeBack) {
    TFormulaEngine e;
    TCalcItem v[2] = {TCalcItem::number(1), TCalcItem::text("x")};
    // Values passed to ComputeStr are read by name, written as $name, and copied back into v: 1 +
    // 41 = 42, and 'x' @ 'y' = 'xy'.
    EXPECT_EQ(e.ComputeStr("BLOCK($a := a + 41, $b := b @ 'y', a)", 2, {"a", "b"}, v), "42");
    EXPECT_EQ(v[0].data, 42);
    EXPECT_EQ(v[1].str, "xy");
}

TEST(UserFunctions, RegisteredCalledReplacedRemoved) {
    TFormulaEngine e;
    // TopN reads the top of the value stack, which holds the single argument: TWICE(4) + twice(1)
    // = 8 + 2.
    auto twice = [](TFormulaCalc& c) { return TCalcItem::number(c.TopN() * 2); };
    PDefArray defs =
        std::make_shared<TDefArray>(TDefArray{TCalcItem::deferred({}), TCalcItem::number(10)});
    e.AddUserFunction("twice", 1, twice);
    e.AddUserFunction(
        "addTo", 2, [](TFormulaCalc& c) { return TCalcItem::number(c.ItemN(1) + c.ItemN(0)); },
        defs);
    EXPECT_EQ(evaluate(e, "TWICE(4) + twice(1)"), "10");
    EXPECT_EQ(evaluate(e, "addto(1)"), "11");
    EXPECT_EQ(evaluate(e, "addto()"), "error: Not enough parameters");
    // Function names ignore case, so Twice collides with twice. The final true in the call below
    // lets a new body replace the old one.
    EXPECT_THROW(e.AddUserFunction("Twice", 1, twice), FormulaException);
    try {
        e.AddUserFunction("twice", 1, twice);
    } catch (const FormulaException& ex) {
        EXPECT_EQ(ex.message(), "User Function \"twice\" already defined");
    }
    e.AddUserFunction(
        "twice", 1, [](TFormulaCalc& c) { return TCalcItem::number(c.TopN() * 3); }, nullptr, false,
        true);
    EXPECT_EQ(evaluate(e, "twice(2)"), "6");
    // Removal ignores case too, and drops only twice.
    e.RemoveUserFunction("TWICE");
    EXPECT_EQ(evaluate(e, "twice(2)"), "error: Unknown identifier 'twice'");
    EXPECT_EQ(evaluate(e, "addto(1, 2)"), "3");
}

TEST(UserFunctions, NamesOfConstantsAndBuiltinsAreTaken) {
    TFormulaEngine e;
    auto one = [](TFormulaCalc&) { return TCalcItem::number(1); };
    try {
        // Constant names such as 'and' and built-in names such as 'max' are both refused, each
        // with its own message.
        e.AddUserFunction("and", 0, one);
        ADD_FAILURE();
    } catch (const FormulaException& ex) {
        EXPECT_EQ(ex.message(), "Constant \"and\" already defined");
    }
    try {
        e.AddUserFunction("max", 0, one);
        ADD_FAILURE();
    } catch (const FormulaException& ex) {
        EXPECT_EQ(ex.message(), "Function \"max\" already defined");
    }
}

TEST(UserFunctions, ReplacingABuiltinHoldsForEveryEngine) {
    FTableItem saved;
    // The built-in table is one shared array, so replacing EXISTS through engine a changes it for
    // b as well. The entry's function is therefore saved and put back by hand, so later tests see
    // the original.
    FTableItem& entry = BuiltinTable()[findBuiltin("EXISTS")];
    saved.name = entry.name;
    saved.paramcount = entry.paramcount;
    saved.fun = entry.fun;
    TFormulaEngine a, b;
    a.AddUserFunction(
        "exists", 1, [](TFormulaCalc&) { return TCalcItem::text("replaced"); }, nullptr, false,
        true);
    EXPECT_EQ(evaluate(b, "EXISTS('x')"), "replaced");
    entry.fun = saved.fun;
    EXPECT_EQ(evaluate(b, "EXISTS('x')"), "0");
}

TEST(UserFunctions, CalledWithStackAndReturnCellWithUnit) {
    TFormulaEngine e;
    QString name;
    int count = 0;
    // With a count of -1 the function takes any number of arguments, and ParamCount reports -1.
    // For the call with 7, 8, 9 the top of the stack holds 3, so 1 + 3 = 4. The returned 'kg' ends
    // up in resUnit, and FunctionName comes back in upper case.
    e.AddUserFunction("args", -1, [&](TFormulaCalc& c) {
        name = c.Parent()->FunctionName();
        count = c.Parent()->ParamCount();
        return TCalcItem::number(c.TopN(), "kg");
    });
    EXPECT_EQ(e.ComputeStr("1 + args(7, 8, 9)"), "4");
    EXPECT_EQ(name, "ARGS");
    EXPECT_EQ(count, -1);
    EXPECT_EQ(e.Calc().resUnit, "kg");
}

TEST(UserFunctions, ModulesCallTheirMembers) {
    TFormulaEngine e;
    // The true after nullptr makes acct a module. Its own body still runs when acct is called
    // directly, as acct(1) = -1 shows.
    PTableItem m = e.AddUserFunction(
        "acct", 1, [](TFormulaCalc&) { return TCalcItem::number(-1); }, nullptr, true);
    QString module;
    double balance = 100;
    e.AddModuleFunction(m, "balance", 0, [&](TFormulaCalc& c) {
        module = c.Parent()->ModuleName();
        return TCalcItem::number(balance);
    });
    e.AddModuleFunction(m, "setBalance", 1, [&](TFormulaCalc& c) {
        balance = c.TopN();
        return TCalcItem::number(balance);
    });
    e.AddModuleFunction(m, "add", 2,
                        [](TFormulaCalc& c) { return TCalcItem::number(c.ItemN(1) + c.ItemN(0)); });
    // acct.member calls the module function, and ModuleName reports the module in upper case.
    EXPECT_EQ(evaluate(e, "acct.balance + 1"), "101");
    EXPECT_EQ(module, "ACCT");
    // The assignment reaches setBalance, the only member that changes balance, and yields the
    // assigned 5.
    EXPECT_EQ(evaluate(e, "acct.balance := 5"), "5");
    EXPECT_EQ(balance, 5);
    EXPECT_EQ(evaluate(e, "acct.add(2, 3) * 2"), "10");
    // After acct(1) the member call still applies, giving 10 + (2 + 3).
    EXPECT_EQ(evaluate(e, "10 + acct(1).add(2, 3)"), "15"); // the module's own cell is replaced too
    EXPECT_EQ(evaluate(e, "acct(1)"), "-1");
    EXPECT_EQ(evaluate(e, "acct.nothing"), "error: Unknown identifier 'nothing'");
    // A member that takes arguments cannot be named without them, and a member name must be an
    // identifier.
    EXPECT_EQ(evaluate(e, "acct.add"), "error: Syntax error");
    EXPECT_EQ(evaluate(e, "acct.1"), "error: Syntax error");
    // Member names within a module also clash without regard to case.
    EXPECT_THROW(e.AddModuleFunction(m, "ADD", 2, nullptr), FormulaException);
}

TEST(Machine, WrongBytecodeIsAnError) {
    TFormulaEngine e;
    // Each hand-built program is broken in one way, and Compute must raise FormulaException for
    // every one.
    const QString programs[] = {
        units({1, 224}),                         // not an opcode
        units({'+', 224}),                       // operands missing
        units({254, 0}),                         // operand cut off
        units({245, 900, 0, 224}),               // no such built-in
        units({242}) + int32Units(999),          // jump outside
        units({246}) + int32Units(50) + "ab",    // text longer than the program
        numOp(3) + units({245, 29, 65535, 224}), // count beyond the stack
        units({224}),                            // no result
    };
    for (const QString& p : programs) {
        e.setCompiled(p);
        EXPECT_THROW(e.Compute(), FormulaException) << p.size();
    }
}

TEST(Machine, EndlessLoopIsStopped) {
    TFormulaEngine e;
    // The limit on backward jumps turns the jump to itself into an exception instead of an endless
    // run.
    e.setMaxBackwardJumps(1000);
    e.setCompiled(numOp(1) + units({242}) + int32Units(5) + units({224})); // jumps to itself
    EXPECT_THROW(e.Compute(), FormulaException);
}

TEST(Machine, StepModeCallsBackAndStops) {
    TFormulaEngine e;
    e.Compile("1 + 2 * 3");
    int steps = 0;
    e.setStep(true);
    // The step callback asks to stop at the second step, and the stopped run returns the empty
    // text.
    e.setOnStep([&](TFormulaEngine& f) {
        if (++steps == 2) f.setStop(true);
    });
    EXPECT_EQ(e.Compute(), "");
    EXPECT_EQ(steps, 2);
    e.setOnStep(nullptr);
    EXPECT_EQ(e.Compute(), "7"); // the stop request ended with that run
}

TEST(Machine, LineMarkersSetTheCurrentLine) {
    TFormulaEngine e;
    e.setStoreLines(true);
    // With StoreLines the program carries line markers, so CurrentLine ends at 3, the line holding
    // 2.
    EXPECT_EQ(e.ComputeStr("1 +\n\n 2"), "3");
    EXPECT_EQ(e.CurrentLine(), 3);
}

} // namespace
