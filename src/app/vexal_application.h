#pragma once

#include <QApplication>
#include <functional>

// The application of the window. An exception that escapes a command, a
// timer or any other event handler is reported in a message box and goes
// no further: it never crosses the event loop.
class VexalApplication : public QApplication {
public:
    VexalApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the report; a message box unless replaced (tests).
    static std::function<void(const QString& text)> onFailure;
};

// The text of the report of a failed command.
QString failureText(const QString& detail);
