#include "cli/modes.h"

int runEngineMode(const QStringList& args, QTextStream& out, QTextStream& err) {
    (void)args, (void)out;
    err << "vexal-calc: --engine is not available yet\n";
    return 2;
}
