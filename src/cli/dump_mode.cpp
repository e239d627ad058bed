#include "cli/modes.h"

int runDumpMode(const QStringList& args, QTextStream& out, QTextStream& err) {
    (void)args, (void)out;
    err << "vexal-calc: --dump is not available yet\n";
    return 2;
}
