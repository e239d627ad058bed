/*
 * Test helpers that answer the program's input box from a timer while its modal loop runs, and
 * that find menu items by caption.
 */
#include "support_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

QString promptSeen;

// Polls every 10 ms for 300 tries, about three seconds, then gives up silently. findChild also
// finds the line edit inside an editable combo box.
void answerWhenShown(const QString& text, bool accept, int triesLeft) {
    // The program's input box: a dialog with a prompt label and an edit
    // field or a combo box.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    auto* edit = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
    if (!edit) {
        if (triesLeft > 0)
            QTimer::singleShot(10, [=] { answerWhenShown(text, accept, triesLeft - 1); });
        return;
    }
    if (auto* label = dialog->findChild<QLabel*>()) promptSeen = label->text();
    edit->setText(text);
    accept ? dialog->accept() : dialog->reject();
}

} // namespace

void answerInputDialog(const QString& text, bool accept) {
    QTimer::singleShot(0, [=] { answerWhenShown(text, accept, 300); });
}

QString lastDialogPrompt() {
    return promptSeen;
}

// Searches depth first in menu order. A submenu matches only by its exact caption, a plain item
// matches by prefix, and separators never match.
QAction* findMenuItem(QMenu* menu, const QString& caption) {
    for (QAction* item : menu->actions()) {
        if (item->menu()) {
            if (item->text() == caption) return item;
            if (QAction* inner = findMenuItem(item->menu(), caption)) return inner;
        } else if (!item->isSeparator() && item->text().startsWith(caption)) {
            return item;
        }
    }
    return nullptr;
}
