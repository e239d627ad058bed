// Built-ins that ask the user. They go through the host, which shows modal
// dialogs in the window; without one they answer at once.
#include "engine/builtins.h"
#include "engine/formula_engine.h"
#include "engine/host.h"

#include <algorithm>

// The text entered; empty when the user cancels.
TCalcItem fnInput(TFormulaCalc& c) {
    bool ok = false;
    const QString text = host().inputBox(c.ItemS(2), c.ItemS(1), c.ItemS(0), ok);
    return TCalcItem::text(ok ? text : QString());
}

// The code of the button pressed. The style flags select buttons and icon.
TCalcItem fnMsg(TFormulaCalc& c) {
    const int64_t flags = std::clamp<int64_t>(truncToInt64(c.ItemN(0)), INT32_MIN, INT32_MAX);
    return TCalcItem::number(host().messageBox(c.ItemS(2), c.ItemS(1), int(flags)));
}
