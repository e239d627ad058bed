#pragma once

#include "engine/formula_types.h"

// The built-in functions, by family. Each takes the value stack with its
// arguments on top (first argument deepest; a variable-count function finds
// the number of arguments on top) and returns its result cell.

// Variables and sequencing (builtins_variables.cpp).
TCalcItem fnSet(TFormulaCalc& c);
TCalcItem fnVal(TFormulaCalc& c);
TCalcItem fnDefine(TFormulaCalc& c);
TCalcItem fnBlock(TFormulaCalc& c);
TCalcItem fnDefines(TFormulaCalc& c);
TCalcItem fnInc(TFormulaCalc& c);
TCalcItem fnDec(TFormulaCalc& c);
TCalcItem fnExists(TFormulaCalc& c);

// Statistics (builtins_statistics.cpp).
TCalcItem fnMax(TFormulaCalc& c);
TCalcItem fnMin(TFormulaCalc& c);
TCalcItem fnSum(TFormulaCalc& c);
TCalcItem fnCount(TFormulaCalc& c);

// Texts (builtins_text.cpp).
TCalcItem fnConcat(TFormulaCalc& c);

// Raises "Function "NAME" not implemented" for entries still to be written.
TCalcItem fnNotImplemented(TFormulaCalc& c);

// Walks the arguments of a variable-count function with the argument reader
// (last argument first, host ranges expanded) and calls f for each value;
// returns how many values there were. No arguments: f is never called.
int forEachArgument(TFormulaCalc& c, bool wantnumber, const std::function<void(TCalcItem& value)>& f);
