#pragma once

#include "engine/host.h"

#include <functional>

class InputEditor;
class QWidget;

// The host of the calculation inside the window: status texts in the status
// bar, the window's events during downloads, widths in the editor's font and
// Qt dialogs.
class WindowHost : public HostInterface {
public:
    WindowHost(QWidget* window, InputEditor* editor) : FWindow(window), FEditor(editor) {}

    std::function<void(const QString&)> onStatus;
    // Asks the user whether a document may download from a host; without it
    // every host is refused.
    std::function<bool(const QString& hostName, const QString& address)> onAllowHost;

    void showStatus(const QString& text) override;
    void processEvents() override;
    int textWidth(const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt, const QString& value,
                     bool& ok) override;
    int messageBox(const QString& text, const QString& caption, int buttons) override;
    bool allowHost(const QString& hostName, const QString& address) override;

private:
    QWidget* FWindow;
    InputEditor* FEditor;
};
