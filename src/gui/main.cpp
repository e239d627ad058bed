/*
 * Starts the program. It answers --version and --help on standard output before any application
 * object exists. Otherwise it builds the application, loads the options and shows the main window,
 * which closes on a termination signal, and then runs the event loop until it ends.
 */
#include "app/termination_signals.h"
#include "app/vexal_application.h"
#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"

#include <cstdio>
#include <cstring>

namespace {

void printUsage() {
    std::printf("Usage: vexal [FILE]\n"
                "Vexal, the tape calculator: type calculations line by line and each line's\n"
                "result appears at its end.\n"
                "\n"
                "  FILE       a Vexal document (.vxlx) to open; without it the state of the\n"
                "             last exit comes back\n"
                "  --help     show this help and exit\n"
                "  --version  show the version and exit\n");
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before the application exists: no display is needed for them.
    for (int i = 1; i < argc; ++i) {
        // The arguments are scanned in order, and the first one that is either option decides;
        // every other argument is left to the application.
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vexal %s\n%s\n", qPrintable(vexalVersion()), qPrintable(vexalCopyright()));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage();
            return 0;
        }
    }
    VexalApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    LoadAppOptions();
    TfrmVexal window;
    closeOnTerminationSignals(window);
    window.show();
    return QApplication::exec();
}
