// vexal-calc: the calculator without a window.
#include "cli/calc_options.h"
#include "cli/modes.h"
#include "core/base/core_info.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {

void printUsage(QTextStream& out) {
    out << "Usage: vexal-calc --engine EXPR...   compile and run expressions with a bare engine\n"
           "       vexal-calc --dump FILE        print a document as JSON\n"
           "       vexal-calc --version\n"
        << calcOptionsUsage();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's own name.
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // With no arguments the usage goes to standard error and the exit status is 2; an explicit
    // --help or -h prints it to standard output and exits 0.
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString mode = args.first();
    if (mode == "--version") {
        out << "vexal-calc " << vexalVersion() << "\n" << vexalCopyright() << "\n";
        return 0;
    }
    if (mode == "--engine") return runEngineMode(args.mid(1), out, err);
    if (mode == "--dump") return runDumpMode(args.mid(1), out, err);
    // Any other first argument, a file name or an option, is passed on with all the others to the
    // document calculator.
    return runCalcMode(args, out, err);
}
