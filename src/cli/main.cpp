// vexal-calc: the calculator without a window.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "cli/modes.h"
#include "core/core_info.h"

namespace {

void printUsage(QTextStream& out) {
    out << "Usage: vexal-calc --engine EXPR...   compile and run expressions with a bare engine\n"
           "       vexal-calc --dump FILE        print a document as JSON\n"
           "       vexal-calc --version\n";
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString mode = args.takeFirst();
    if (mode == "--version") {
        out << "vexal-calc " << vexalVersion() << "\n";
        return 0;
    }
    if (mode == "--engine")
        return runEngineMode(args, out, err);
    if (mode == "--dump")
        return runDumpMode(args, out, err);
    err << "vexal-calc: unknown option " << mode << "\n";
    return 2;
}
