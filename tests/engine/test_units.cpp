// Units in expressions: reading and combining unit texts, aliases, the
// pending unit of unit functions and the result unit, EvaluateNumber.
#include "engine/engine_errors.h"
#include "engine/evaluate_number.h"
#include "engine/support_engine.h"
#include "engine/unit_algebra.h"
#include "engine/unit_aliases.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

struct CombineCase {
    const char* name;
    const char* a;
    const char* b;
    // True combines a / b, false a * b.
    bool divide;
    const char* expected;
};

class CombineUnits : public ::testing::TestWithParam<CombineCase> {};

// Uses the global alias list, which only the alias test changes and restores.
TEST_P(CombineUnits, CancelsAndAliases) {
    const CombineCase& c = GetParam();
    EXPECT_EQ(combineUnits(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.divide),
              QString::fromUtf8(c.expected));
}

// Exponents per name add up and switch sides by sign: m/s * s^3 gives s^(3-1) = s^2 on top; a
// result matching an alias takes its name, so m*m is m2, but an alias name is a separate name that
// does not cancel (m2/m). Two int-max exponents stay at int max rather than wrapping.
const CombineCase kCombineCases[] = {
    {"EmptyLeftGivesRight", "", "s", false, "s"},
    {"EmptyRightGivesLeft", "kg", "", true, "kg"},
    {"SquareTakesItsAlias", "m", "m", false, "m2"},
    {"QuotientTakesItsAlias", "m", "s", true, "mps"},
    {"DivisionCancels", "m", "m", true, ""},
    {"PerUnitCancels", "m", "/m", false, ""},
    {"ProductKeepsOrder", "kg", "m", false, "kg*m"},
    {"DenominatorCancels", "m/s", "s", false, "m"},
    {"SquaredDenominatorCancels", "kg*m/s^2", "s^2", false, "kg*m"},
    {"DenominatorGrows", "m/s", "s", true, "m/s^2"},
    {"NegativeExponentChangesSide", "m/s", "s^3", false, "m*s^2"},
    {"AliasNameIsAName", "m2", "m", true, "m2/m"},
    {"ReciprocalOfPerUnit", "/s", "/s", true, ""},
    {"PerUnitsMultiply", "/s", "/h", false, "/s*h"},
    {"CompoundWithoutAlias", "km", "s", true, "km/s"},
    {"ExponentAppliesToLastOccurrence", "m*m^2", "m", true, "m2"},
    {"NonIntegerExponentCountsAsOne", "m^x", "s", false, "m*s"},
    {"HugeExponentsStayBounded", "m^2147483647", "m^2147483647", false, "m^2147483647"},
};

INSTANTIATE_TEST_SUITE_P(UnitAlgebra, CombineUnits, ::testing::ValuesIn(kCombineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnitAlgebra, ReadsComponentsWithSidesAndExponents) {
    // Formats each component as an optional "/" for the denominator, its name and its exponent.
    auto read = [](const char* text) {
        QStringList out;
        for (const TUnitCompInfo& c : readUnitComponents(QString::fromUtf8(text)))
            out << QStringLiteral("%1%2%3").arg(c.IsDown ? "/" : "", c.Name).arg(c.Exp);
        return out.join(' ');
    };
    // Everything after a "/" is down, repeated names on one side merge (m*m is m2), an exponent
    // with no name before it reads as the name "2", and a bare ^ keeps exponent 1.
    EXPECT_EQ(read("kg/m*s"), "kg1 /m1 /s1");
    EXPECT_EQ(read("m*m"), "m2");
    EXPECT_EQ(read("m^2/s"), "m2 /s1");
    EXPECT_EQ(read("/s"), "/s1");
    EXPECT_EQ(read("m / m"), "m1 /m1") << "the same name on both sides stays two components";
    EXPECT_EQ(read("^2 m^"), "21 m1") << "an exponent without a component is a name";
    EXPECT_EQ(read(""), "");
}

TEST(UnitAlgebra, AliasesComeFromTheReplaceableList) {
    EXPECT_EQ(defaultUnitAliases(), QStringList({"m/s=mps", "m^2=m2", "km/h=kmph", "mile/h=mph"}));
    // The tests use EXPECT, which does not abort, so the restore below still runs; the table cases
    // rely on the default list.
    const QStringList saved = UnitAliases;
    UnitAliases = {"m^3=m3", "kg*m=km_kg"};
    EXPECT_EQ(combineUnits("m2", "m", false), "m2*m");
    EXPECT_EQ(combineUnits("m^2", "m", false), "m3");
    EXPECT_EQ(combineUnits("m", "m", false), "m^2") << "the list was refilled without this pair";
    EXPECT_EQ(combineUnits("kg", "m", false), "km_kg");
    UnitAliases = saved;
}

// A host in the manner of the calculation binding: variables carry root
// units, and unit names are constants that multiply tightly by a unit
// function leaving its unit pending.
class UnitsInExpressions : public ::testing::Test {
protected:
    // Variables come from the host: the callback returns the value from values and sets the
    // engine's pending result unit when units has one, and every variable reports a single value.
    void SetUp() override {
        e.setExternGetVar(true);
        e.setCaseSensitive(true);
        e.setGetVarValue([this](const QString& name, int, QString& val, bool) {
            val = values.value(name);
            if (units.contains(name)) e.Calc().resUnit = units[name];
        });
        e.setGetVarsCount([](const QString&, int& count, bool) { count = 1; });
        defineUnit("km", "km", 1);
        defineUnit("h", "h", 1);
        defineUnit("kg", "kg", 1);
    }
    // Registers a zero-argument function that sets the unit and returns factor, and a constant
    // whose text applies it as a tight product to its left operand; the lambda copies unit and
    // factor because it outlives this call.
    void defineUnit(const QString& name, const QString& unit, double factor) {
        e.AddUserFunction("unit_" + name, 0, [unit, factor](TFormulaCalc& c) {
            c.resUnit = unit;
            return TCalcItem::number(factor);
        });
        e.AddUserConstant(name, QStringLiteral("\u00DAunit_") + name, false, true);
    }
    // The result and its unit, or the failure.
    QString run(const char* expr) {
        // Values never contain ':', so its presence marks a failure; otherwise the unit is
        // appended, e.g. dist / time is 6/2 = 3 with m/s aliased to "3 mps".
        const QString r = evaluate(e, QString::fromUtf8(expr));
        const bool failed = r.contains(':');
        return failed || e.Calc().resUnit.isEmpty() ? r : r + " " + e.Calc().resUnit;
    }

    TFormulaEngine e;
    QHash<QString, QString> values{{"dist", "6"}, {"time", "2"}, {"side", "3"}, {"items", "4"}};
    // items has no unit, so it acts as a plain count.
    QHash<QString, QString> units{{"dist", "m"}, {"time", "s"}, {"side", "m"}};
};

// side * side / dist is 9/6 = 1.5 in m2/m; dist / time / time is 1.5 and, with the alias taken
// after the first division, mps/s; adding a plain number keeps the unit.
TEST_F(UnitsInExpressions, VariablesCombineThroughTheOperators) {
    EXPECT_EQ(run("dist / time"), "3 mps");
    EXPECT_EQ(run("side * side"), "9 m2");
    EXPECT_EQ(run("side * side / dist"), "1.5 m2/m") << "an alias does not cancel with its parts";
    EXPECT_EQ(run("dist / (time * time)"), "1.5 m/s^2");
    EXPECT_EQ(run("dist / time / time"), "1.5 mps/s") << "the alias is taken at each step";
    EXPECT_EQ(run("dist / dist"), "1");
    EXPECT_EQ(run("items / time"), "2 /s");
    EXPECT_EQ(run("dist + 2"), "8 m");
    EXPECT_EQ(run("dist > side"), "1") << "a comparison is a plain truth value";
    EXPECT_EQ(run("dist + time"), "conversion: Units mismatch");
    EXPECT_EQ(run("dist @ time"), "conversion: Units mismatch");
}

// 10 km / (2 h) is 5 with km/h aliased to kmph; in 5 km / h the constant for h has no left
// operand.
TEST_F(UnitsInExpressions, UnitNamesBindTightly) {
    EXPECT_EQ(run("5 km"), "5 km");
    EXPECT_EQ(run("2 + 3 km"), "5 km");
    EXPECT_EQ(run("6 km / 2"), "3 km");
    EXPECT_EQ(run("2 * 3 kg"), "6 kg");
    EXPECT_EQ(run("10 km / (2 h)"), "5 kmph");
    EXPECT_EQ(run("5 km / h"), "error: Syntax error") << "a unit name needs an operand on its left";
    EXPECT_EQ(run("1 km + 1 kg"), "conversion: Units mismatch");
}

// side^3 / side is 27/3 = 9 in m^3/m = m2; a power of 0 drops the unit, and the root of m2 is m.
TEST_F(UnitsInExpressions, WholePowersRaiseTheUnit) {
    EXPECT_EQ(run("3 km^2"), "3 km^2") << "the pending unit is raised";
    EXPECT_EQ(run("side^2"), "9 m2");
    EXPECT_EQ(run("side^3 / side"), "9 m2");
    EXPECT_EQ(run("side^0"), "1");
    EXPECT_EQ(run("side^0.5"), "conversion: Units mismatch") << "no unit is the root of m";
    EXPECT_EQ(run("(side * side)^0.5"), "3 m");
    EXPECT_EQ(run("time^-1"), "0.5 /s");
    EXPECT_EQ(run("items^2 km"), "16 km");
}

// A unit function alone leaves its unit pending as the result unit; each run starts with none, and
// inside BLOCK the first product takes it.
TEST_F(UnitsInExpressions, PendingUnitWaitsForTheNextProduct) {
    EXPECT_EQ(e.ComputeStr("unit_kg"), "1");
    EXPECT_EQ(e.Calc().resUnit, "kg") << "no product took it up";
    EXPECT_EQ(e.ComputeStr("2 + 3"), "5");
    EXPECT_EQ(e.Calc().resUnit, "") << "the next run starts without it";
    EXPECT_EQ(run("BLOCK(unit_kg, 2 * 3)"), "6 kg") << "the first product takes it";
}

struct UnitRuleCase {
    const char* name;
    const char* expr;
    const char* expected; // value and unit, or the failure
};

// Makes gtest show the expression in failure messages instead of the struct's raw bytes.
void PrintTo(const UnitRuleCase& c, std::ostream* os) {
    *os << c.expr;
}

// Each row gets a fresh engine from the fixture's SetUp.
class FunctionUnitRules : public UnitsInExpressions,
                          public ::testing::WithParamInterface<UnitRuleCase> {};

// Functions derive the unit of their result from their arguments, and
// refuse what they cannot take; comparisons give plain truth values.
TEST_P(FunctionUnitRules, DeriveOrRefuseTheUnit) {
    EXPECT_EQ(run(GetParam().expr), GetParam().expected);
}

// VARIANCE(6, 3): the mean is 4.5 and (1.5² + 1.5²) / (2 - 1) = 4.5, with the unit squared to m2;
// ROUND(6/5, 0) rounds 1.2 to 1 m; SUM(6, 3, 1) adds the plain 1 to give 10 m.
INSTANTIATE_TEST_SUITE_P(
    UnitsInExpressions, FunctionUnitRules,
    ::testing::Values(
        UnitRuleCase{"sqrtHalvesPowers", "SQRT(side * side)", "3 m"},
        UnitRuleCase{"sqrtOfAFirstPower", "SQRT(side)", "conversion: Units mismatch"},
        UnitRuleCase{"maxKeepsTheUnit", "MAX(dist, side)", "6 m"},
        UnitRuleCase{"sumKeepsTheUnit", "SUM(dist, side, 1)", "10 m"},
        UnitRuleCase{"avgOfMixedKinds", "AVG(dist, time)", "conversion: Units mismatch"},
        UnitRuleCase{"absKeepsTheUnit", "ABS(-dist)", "6 m"},
        UnitRuleCase{"roundKeepsTheUnit", "ROUND(dist / 5, 0)", "1 m"},
        UnitRuleCase{"roundDigitsArePlain", "ROUND(dist, side)", "conversion: Units mismatch"},
        UnitRuleCase{"varianceSquares", "VARIANCE(dist, side)", "4.5 m2"},
        UnitRuleCase{"logRefusesAmounts", "LOG(dist)", "conversion: Units mismatch"},
        UnitRuleCase{"logOfPlainNumbers", "LOG(1)", "0"},
        UnitRuleCase{"countIsPlain", "COUNT(dist, time)", "2"},
        UnitRuleCase{"lessIsPlain", "side < dist", "1"},
        UnitRuleCase{"equalIsPlain", "side = side", "1"},
        UnitRuleCase{"compareKinds", "side < time", "conversion: Units mismatch"},
        UnitRuleCase{"andIsPlain", "side AND dist", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Failures give 0: an unknown name, division by zero, a text or an empty formula; 1000/3.6 must
// equal the C++ double quotient exactly.
TEST(EvaluateNumber, BareEngineAndZeroOnFailure) {
    EXPECT_EQ(EvaluateNumber("2*3 + 1"), 7);
    EXPECT_EQ(EvaluateNumber("1000/3.6"), 1000 / 3.6);
    EXPECT_EQ(EvaluateNumber("IF 1 THEN 4 ENDIF"), 4);
    EXPECT_EQ(EvaluateNumber("2*x"), 0);
    EXPECT_EQ(EvaluateNumber("1/0"), 0);
    EXPECT_EQ(EvaluateNumber("'abc'"), 0);
    EXPECT_EQ(EvaluateNumber(""), 0);
}

} // namespace
