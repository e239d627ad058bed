// Statistical built-ins over any number of arguments.
#include "engine/builtins.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"

int forEachArgument(TFormulaCalc& c, bool wantnumber, const std::function<void(TCalcItem& value)>& f) {
    const int n = int(c.TopN());
    if (n <= 0)
        return 0;
    TFormulaEngine& e = *c.Parent();
    e.StartGetVars(n);
    int count = 0;
    TCalcItem x;
    bool more = true;
    while (more) {
        more = e.GetNextVar(x, wantnumber);
        f(x);
        ++count;
    }
    return count;
}

namespace {

TCalcItem extreme(TFormulaCalc& c, bool largest) {
    bool first = true;
    double best = 0;
    forEachArgument(c, true, [&](TCalcItem& x) {
        double v = c.readNumber(x);
        if (first || (largest ? v > best : v < best))
            best = v;
        first = false;
    });
    return TCalcItem::number(best);
}

} // namespace

TCalcItem fnMax(TFormulaCalc& c) { return extreme(c, true); }

TCalcItem fnMin(TFormulaCalc& c) { return extreme(c, false); }

TCalcItem fnSum(TFormulaCalc& c) {
    double sum = 0;
    forEachArgument(c, true, [&](TCalcItem& x) {
        double v = c.readNumber(x);
        sum = checkFloat(sum + v, sum, v);
    });
    return TCalcItem::number(sum);
}

TCalcItem fnCount(TFormulaCalc& c) {
    int count = 0;
    forEachArgument(c, false, [&](TCalcItem& x) {
        if (!c.readText(x).isEmpty())
            ++count;
    });
    return TCalcItem::number(count);
}
