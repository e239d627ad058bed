/*
 * Connects the calculation's host requests to the window. Status texts go to the onStatus
 * callback. Input and message dialogs are shown through the language-aware dialog helpers, each
 * while a WorkBudgetPause is held. messageBox converts classic button flags to Qt buttons and
 * converts the pressed button back to its classic code.
 */
#include "app/window_host.h"

#include "app/input_editor.h"
#include "engine/work_budget.h"
#include "panels/lang_dialogs.h"

#include <QApplication>
#include <QMessageBox>

void WindowHost::showStatus(const QString& text) {
    // onStatus may be unset; the text is then dropped, but processHostEvents still runs.
    if (onStatus) onStatus(text);
    processHostEvents();
}

void WindowHost::processEvents() {
    QApplication::processEvents();
}

int WindowHost::textWidth(const QString& text) {
    return FEditor->textWidth(text);
}

QString WindowHost::inputBox(const QString& caption, const QString& prompt, const QString& value,
                             bool& ok) {
    const WorkBudgetPause pause; // the user's time is not the calculation's
    QString text = value;
    // LangInputQuery edits text in place; on cancel the caller gets an empty string, not the
    // original value.
    ok = LangInputQuery(FWindow, caption, prompt, text);
    return ok ? text : QString();
}

// The flags are the classic message-box flags: the low four bits choose the
// buttons; the answer is the classic code of the button pressed.
int WindowHost::messageBox(const QString& text, const QString& caption, int buttons) {
    struct Choice {
        QMessageBox::StandardButton button;
        int code;
    };
    static const Choice codes[] = {
        {QMessageBox::Ok, 1},    {QMessageBox::Cancel, 2}, {QMessageBox::Abort, 3},
        {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}, {QMessageBox::Yes, 6},
        {QMessageBox::No, 7},
    };
    QMessageBox::StandardButtons shown;
    // Only the low four bits count: 0x24 gives 4, Yes and No; 0 and 6 to 15 show Ok alone.
    switch (buttons & 0xF) {
    case 1:
        shown = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case 2:
        shown = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        break;
    case 3:
        shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case 4:
        shown = QMessageBox::Yes | QMessageBox::No;
        break;
    case 5:
        shown = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    default:
        shown = QMessageBox::Ok;
        break;
    }
    const WorkBudgetPause pause;
    const auto pressed = LangMessageDlg(FWindow, caption, text, TMsgDlgType::mtCustom, shown);
    for (const Choice& choice : codes)
        if (choice.button == pressed) return choice.code;
    // A pressed button missing from the table answers 2, the Cancel code.
    return 2;
}

bool WindowHost::allowHost(const QString& hostName, const QString& address) {
    const WorkBudgetPause pause;
    return onAllowHost && onAllowHost(hostName, address);
}
