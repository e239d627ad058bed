#pragma once

#include "engine/formula_types.h"

#include <QString>

class TFormulaCalc;

// What a function does with the units of its arguments, so that no unit is
// dropped unnoticed: sqrt(16 m2) is 4 m, max(3 m, 250 cm) is 3 m, round(2.347
// km, 1) is 2.3 km, and ln(5 m) is refused. Functions not named here keep
// their own behaviour (text, dates, the whole-cell functions).
class FunctionUnits {
public:
    // Looks at the argCount arguments from data[base] on before the call,
    // refuses units the function cannot take and brings the arguments into
    // the form it works in. A variable that stands for a range of values is
    // left for the function to read.
    FunctionUnits(TFormulaCalc& calc, const QString& functionName, int base, int argCount);
    // Gives the function's numeric result the unit it derives.
    void apply(TCalcItem& result) const;

    enum class Rule { None, Unitless, Plain, Angle, Common, Rounded, Root, Squared, Product };

private:
    void plain(TFormulaCalc& calc, int base, int argCount, bool angle);
    void common(TFormulaCalc& calc, int base, int argCount);
    void rounded(TFormulaCalc& calc, int base, int argCount);
    void root(TFormulaCalc& calc, int base, int degree);
    void product(TFormulaCalc& calc, int base, int argCount);

    Rule FRule = Rule::None;
    QString FUnit;     // the unit the result carries
    double FScale = 1; // Rounded: the result is counted in the written unit
};
