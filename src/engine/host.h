#pragma once

#include <QString>

// What the engine and the core need from the program around them. The window
// fills it with dialogs and its event loop; the command-line calculator uses
// the defaults, which never block.
class HostInterface {
public:
    virtual ~HostInterface() = default;

    // A short message for the status bar (downloads, rates).
    virtual void showStatus(const QString& text) { (void)text; }
    // Called every 100 ms while a download or another program is waited for,
    // so a window can keep processing its events.
    virtual void processEvents() {}
    // Width in pixels of a text in the editor's font; used for the results
    // column. Without a window every character is as wide as "_": 8 pixels.
    virtual int textWidth(const QString& text) { return 8 * int(text.size()); }
    // The INPUT built-in: ok is false when the user cancelled or there is no one to ask.
    virtual QString inputBox(const QString& caption, const QString& prompt, const QString& value,
                             bool& ok) {
        (void)caption, (void)prompt, (void)value;
        ok = false;
        return {};
    }
    // The MSG built-in: the number of the button pressed, 0 when nobody answers.
    virtual int messageBox(const QString& text, const QString& caption, int buttons) {
        (void)text, (void)caption, (void)buttons;
        return 0;
    }
};

// The process-wide host; never null (a default host answers without a window).
HostInterface& host();
// Installs a host; nullptr restores the default. The caller keeps ownership.
void setHost(HostInterface* h);
