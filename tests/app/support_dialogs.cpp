#include "support_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>

namespace {

QString promptSeen;

void answerWhenShown(const QString& text, bool accept, int triesLeft) {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
        if (triesLeft > 0)
            QTimer::singleShot(10, [=] { answerWhenShown(text, accept, triesLeft - 1); });
        return;
    }
    promptSeen = dialog->labelText();
    dialog->setTextValue(text);
    accept ? dialog->accept() : dialog->reject();
}

} // namespace

void answerInputDialog(const QString& text, bool accept) {
    QTimer::singleShot(0, [=] { answerWhenShown(text, accept, 300); });
}

QString lastDialogPrompt() {
    return promptSeen;
}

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
