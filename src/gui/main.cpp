#include "app/vexal_application.h"
#include "app/vexal_window.h"
#include "core/app_options.h"

int main(int argc, char* argv[]) {
    VexalApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    LoadAppOptions();
    TfrmVexal window;
    window.show();
    return QApplication::exec();
}
