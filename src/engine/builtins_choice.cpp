// Choosing one of two values by a condition. Both values are computed before
// the call; IFF hands on the chosen cell as it is, IFFEX its number.
#include "engine/builtins.h"
#include "engine/formula_engine.h"

// A NaN condition counts as true, as in the jumps of the machine.
TCalcItem fnIff(TFormulaCalc& c) {
    return *c.Item(c.ItemN(2) != 0 ? 1 : 0);
}

TCalcItem fnIffEx(TFormulaCalc& c) {
    return TCalcItem::number(c.ItemN(c.ItemN(2) != 0 ? 1 : 0));
}
