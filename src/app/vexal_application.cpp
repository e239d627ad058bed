/*
 * Catches any exception that escapes an event handler in notify and reports it through onFailure
 * when set, or else in an error message box over the active window.
 */
#include "app/vexal_application.h"

#include "panels/lang_dialogs.h"
#include "panels/ui_texts.h"

#include <QMessageBox>
#include <exception>

std::function<void(const QString& text)> VexalApplication::onFailure;

VexalApplication::VexalApplication(int& argc, char** argv) : QApplication(argc, argv) {
}

QString failureText(const QString& detail) {
    return uiText(QStringLiteral("msg_commandfailed")) + QStringLiteral("\n\n") + detail;
}

namespace {

void report(const QString& detail) {
    // A report that fails itself is not reported again.
    static bool reporting = false;
    if (reporting) return;
    reporting = true;
    const QString text = failureText(detail);
    if (VexalApplication::onFailure)
        VexalApplication::onFailure(text);
    else
        LangMessageDlg(QApplication::activeWindow(), QStringLiteral("Vexal"), text,
                       TMsgDlgType::mtError, QMessageBox::Ok);
    reporting = false;
}

} // namespace

bool VexalApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("?"));
    }
    // After a report, the event counts as not handled.
    return false;
}
