#pragma once

#include <QString>

// The two ways the work of one calculation can grow far beyond the length of
// its text: a program jumping backwards (a loop) and a nested evaluation (a
// declaration evaluated on demand, a declared function, shift()).
enum class WorkKind { BackwardJump, NestedEvaluation };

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
    // Called at each such step. A host that bounds the work of a calculation
    // raises a FormulaException here, which ends the evaluation as an error
    // result; the default lets every calculation run to its own limits.
    virtual void countWork(WorkKind kind) { (void)kind; }
    // Whether a document may make the program contact a host other than the
    // configured ones (hostName, for what: the address asked for). The
    // window asks the user; the default refuses.
    virtual bool allowHost(const QString& hostName, const QString& address) {
        (void)hostName, (void)address;
        return false;
    }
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
