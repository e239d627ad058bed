#include "engine/function_units.h"

#include "engine/calc_stack.h"
#include "engine/date_arithmetic.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"
#include "engine/unit_algebra.h"

#include <QHash>

namespace {

// The root unit of angles: sin, cos and tan take it (30 deg arrives as rad).
const QString kAngleRootUnit = QStringLiteral("rad");

[[noreturn]] void functionUnitsMismatch() {
    throw ConversionError(QStringLiteral("Units mismatch"));
}

FunctionUnits::Rule functionUnitRuleOf(const QString& name) {
    using Rule = FunctionUnits::Rule;
    static const QHash<QString, Rule> rules = [] {
        QHash<QString, Rule> r;
        for (const char* n :
             {"LOG",       "LG",         "EXP",          "ATAN",      "ASIN",      "ACOS",
              "ASINH",     "ACOSH",      "ATANH",        "COSH",      "SINH",      "TANH",
              "FACTORIAL", "VARIATIONS", "COMBINATIONS", "HEX",       "INTTOHEX",  "INTTOBIN",
              "CHR",       "DEGTORAD",   "RADTODEG",     "DEGTOGRAD", "GRADTODEG", "GRADTORAD",
              "RADTOGRAD", "ISLEAPYEAR", "LOG10",        "LOG2",      "GCD",       "LCM",
              "POW",       "POWER",      "CBRT"})
            r.insert(QString::fromLatin1(n), Rule::Plain);
        for (const char* n : {"SIN", "COS", "TAN"})
            r.insert(QString::fromLatin1(n), Rule::Angle);
        for (const char* n : {"ABS", "MAX", "MIN", "AVG", "SUM", "MEDIAN", "MEAN", "STDDEV",
                              "STDDEVP", "MOD", "HYPOT", "CLAMP"})
            r.insert(QString::fromLatin1(n), Rule::Common);
        for (const char* n : {"INT", "FRAC", "TRUNC", "ROUND", "CEIL", "CEILING", "FLOOR"})
            r.insert(QString::fromLatin1(n), Rule::Rounded);
        for (const char* n : {"VARIANCE", "VARIANCEP", "SUMOFSQUARES"})
            r.insert(QString::fromLatin1(n), Rule::Squared);
        // Plain results of amounts: the arguments are read so that their
        // units do not linger for the next product.
        for (const char* n : {"SIGN", "COUNT", "PERCENT"})
            r.insert(QString::fromLatin1(n), Rule::Unitless);
        r.insert(QStringLiteral("SQRT"), Rule::Root);
        r.insert(QStringLiteral("PRODUCT"), Rule::Product);
        return r;
    }();
    return rules.value(name, Rule::None); // table names are upper case
}

// A share written with "%" is a plain number to every function.
bool carriesUnit(const TCalcItem& cell) {
    return !cell.un.isEmpty() && cell.un != kPercentUnit;
}

// A deferred variable that stands for one value, so that reading it now is
// what the function would do. Without the host's answers it is left for the
// function, which reports what is missing.
bool singleDeferredValue(TFormulaCalc& calc, const TCalcItem& cell) {
    const TFormulaEngine& engine = *calc.Parent();
    if (!engine.GetVarValue() || !engine.GetVarsCount()) return false;
    int count = 0;
    engine.GetVarsCount()(cell.str, count, true);
    return count == 1;
}

// The argument's number, with a deferred variable fetched so its unit is
// known; false for a text and for a variable that is a range of values.
bool numericArgument(TFormulaCalc& calc, TCalcItem& cell, double& value) {
    if (cell.typ == fdtstring) return false;
    if (cell.typ == fdtgetvar && !cell.fetched && !singleDeferredValue(calc, cell)) return false;
    return calc.tryNumber(cell, value);
}

} // namespace

FunctionUnits::FunctionUnits(TFormulaCalc& calc, const QString& functionName, int base,
                             int argCount)
    : FRule(functionUnitRuleOf(functionName)) {
    if (argCount <= 0) return;
    switch (FRule) {
    case Rule::None:
        break;
    case Rule::Unitless:
        for (int i = 0; i < argCount; ++i) {
            double value = 0;
            numericArgument(calc, calc.data[size_t(base + i)], value);
        }
        break;
    case Rule::Plain:
    case Rule::Angle:
        plain(calc, base, argCount, FRule == Rule::Angle);
        break;
    case Rule::Common:
    case Rule::Squared:
        common(calc, base, argCount);
        if (FRule == Rule::Squared) FUnit = combineUnits(FUnit, FUnit, false);
        break;
    case Rule::Rounded:
        rounded(calc, base, argCount);
        break;
    case Rule::Root:
        root(calc, base, 2);
        break;
    case Rule::Product:
        product(calc, base, argCount);
        break;
    }
}

void FunctionUnits::apply(TCalcItem& result) const {
    if (FRule == Rule::None || result.typ != fdtnumber) return;
    if (FScale != 1) result.data *= FScale;
    if (result.un.isEmpty()) result.un = FUnit;
}

// Functions of plain numbers: ln of a length has no meaning. Angles are what
// sin, cos and tan take.
void FunctionUnits::plain(TFormulaCalc& calc, int base, int argCount, bool angle) {
    for (int i = 0; i < argCount; ++i) {
        TCalcItem& cell = calc.data[size_t(base + i)];
        double value = 0;
        if (!numericArgument(calc, cell, value) || !carriesUnit(cell)) continue;
        if (!(angle && i == 0 && cell.un == kAngleRootUnit)) functionUnitsMismatch();
    }
}

// Amounts of one kind: the result is of that kind too. The engine holds
// them in root units, so 3 m and 250 cm compare as they are; a plain number
// among them counts in the unit written, as it does when added (3 ft + 2).
void FunctionUnits::common(TFormulaCalc& calc, int base, int argCount) {
    for (int i = 0; i < argCount; ++i) {
        TCalcItem& cell = calc.data[size_t(base + i)];
        double value = 0;
        if (!numericArgument(calc, cell, value) || !carriesUnit(cell)) continue;
        if (FUnit.isEmpty())
            FUnit = cell.un;
        else if (!sameExpandedUnit(FUnit, cell.un))
            functionUnitsMismatch();
    }
    if (FUnit.isEmpty()) return;
    const double scale = calc.Parent()->plainNumberScale(FUnit);
    if (scale == 1) return;
    for (int i = 0; i < argCount; ++i) {
        TCalcItem& cell = calc.data[size_t(base + i)];
        double value = 0;
        if (numericArgument(calc, cell, value) && cell.un.isEmpty())
            cell = TCalcItem::number(value * scale);
    }
}

// Rounding counts in the unit the amount is shown in: round(2.347 km, 1) is
// 2.3 km, not 2 347 m rounded to a tenth of a metre. The digits are plain.
void FunctionUnits::rounded(TFormulaCalc& calc, int base, int argCount) {
    TCalcItem& amount = calc.data[size_t(base)];
    double value = 0;
    if (numericArgument(calc, amount, value) && carriesUnit(amount)) {
        FUnit = amount.un;
        FScale = calc.Parent()->plainNumberScale(FUnit);
        if (FScale == 0) FScale = 1;
        amount = TCalcItem::number(value / FScale, FUnit);
    }
    plain(calc, base + 1, argCount - 1, false);
}

// sqrt halves every power of the unit: m2 gives m, m alone has no root.
void FunctionUnits::root(TFormulaCalc& calc, int base, int degree) {
    TCalcItem& cell = calc.data[size_t(base)];
    double value = 0;
    if (!numericArgument(calc, cell, value) || !carriesUnit(cell)) return;
    if (cell.un == kDateUnit) functionUnitsMismatch();
    TUnitPowers rooted;
    for (const auto& [name, exp] : expandedUnitPowers(cell.un).Items) {
        if (exp % degree != 0) functionUnitsMismatch();
        rooted.add(name, exp / degree);
    }
    FUnit = rooted.text();
}

void FunctionUnits::product(TFormulaCalc& calc, int base, int argCount) {
    for (int i = 0; i < argCount; ++i) {
        TCalcItem& cell = calc.data[size_t(base + i)];
        double value = 0;
        if (numericArgument(calc, cell, value) && carriesUnit(cell))
            FUnit = combineUnits(FUnit, cell.un, false);
    }
}
