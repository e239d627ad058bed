// Built-ins on engine variables, and BLOCK, which sequences its arguments.
#include "engine/builtins.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"

// The value stands on top of the stack and the name beneath it; the value is also returned, so SET
// can sit inside a larger expression.
TCalcItem fnSet(TFormulaCalc& c) {
    TCalcItem value = *c.Item(0);
    c.Parent()->SetVar(c.ItemS(1), value);
    return value;
}

TCalcItem fnVal(TFormulaCalc& c) {
    return *c.Parent()->GetVar(c.ItemS(0));
}

TCalcItem fnDefine(TFormulaCalc& c) {
    TCalcItem value = *c.Item(0);
    c.Parent()->AddVar(c.ItemS(1), value);
    return value;
}

// The argument count stands on top, so Item(1) is the argument just beneath it; a count below 1
// gives an empty item.
TCalcItem fnBlock(TFormulaCalc& c) {
    if (c.TopN() < 1) return TCalcItem();
    return *c.Item(1); // the last argument
}

TCalcItem fnDefines(TFormulaCalc& c) {
    const int n = int(c.TopN());
    for (int i = 1; i <= n; ++i) // the last name first
        c.Parent()->AddVar(c.ItemS(i), TCalcItem());
    return TCalcItem::number(n);
}

TCalcItem fnInc(TFormulaCalc& c) {
    return *c.Parent()->IncVar(c.ItemS(0));
}

TCalcItem fnDec(TFormulaCalc& c) {
    return *c.Parent()->DecVar(c.ItemS(0));
}

TCalcItem fnExists(TFormulaCalc& c) {
    return TCalcItem::number(c.Parent()->FindVar(c.ItemS(0)) >= 0 ? 1 : 0);
}
