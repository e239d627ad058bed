#pragma once

#include <QString>

class QAction;
class QMenu;

// Answers the next input dialog the window opens: the text is entered and
// the dialog accepted, or with accept false cancelled. Returns at once; the
// answer is given when the dialog shows.
void answerInputDialog(const QString& text, bool accept = true);
// The prompt of the last dialog answered.
QString lastDialogPrompt();

// The item of a menu or of its submenus whose caption starts with the text
// (captions that show a value go on after their name); nullptr when none.
QAction* findMenuItem(QMenu* menu, const QString& caption);
