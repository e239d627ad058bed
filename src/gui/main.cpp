#include "app/vexal_window.h"
#include "core/app_options.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    LoadAppOptions();
    TfrmVexal window;
    window.show();
    return QApplication::exec();
}
