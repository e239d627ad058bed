// vexal-calc --engine: each expression runs in a fresh bare engine (no host
// variables, no constants but the standard ones).
#include "cli/modes.h"
#include "cli/shown_text.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"

int runEngineMode(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty()) {
        err << "vexal-calc: --engine needs at least one expression\n";
        return 2;
    }
    int status = 0;
    for (const QString& expr : args) {
        TFormulaEngine engine;
        try {
            out << shownText(engine.ComputeStr(expr)) << "\n";
        } catch (const VexalError& e) {
            out << "error: " << shownText(e.message()) << "\n";
            status = 1;
        }
    }
    out.flush();
    return status;
}
