// Text built-ins.
#include "engine/builtins.h"
#include "engine/formula_engine.h"

TCalcItem fnConcat(TFormulaCalc& c) {
    QString text;
    // The reader delivers the last argument first.
    forEachArgument(c, false, [&](TCalcItem& x) { text.prepend(c.readText(x)); });
    return TCalcItem::text(text);
}
