#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The program's message and input dialogs, with their kinds and buttons in
// the interface language.

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Re-reads the dialog texts (lng_MsgDlgWarning, lng_MsgBtnYes, ...) from the
// current language; the English texts stay for any the language lacks.
void LoadDialogTexts();
// The text of a button in the current language (with its "&" access key).
QString LangButtonText(QMessageBox::StandardButton button);
// The translated name of a kind of message ("Warning", "Confirm", ...).
QString LangDialogKindText(TMsgDlgType kind);
TMsgDlgType dialogTypeOfIcon(QMessageBox::Icon icon);

// A message dialog: the window title is the given title, else the kind's
// name (the application's name for a custom kind). Returns the button
// pressed; Cancel when closed without one (Ok when Ok is the only button).
// A help text replaces the caption of the Help button.
QMessageBox::StandardButton
LangMessageDlg(QWidget* parent, const QString& title, const QString& text, TMsgDlgType kind,
               QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
               const QString& helpText = {});

// An input dialog: an edit field (masked with password), or with a list a
// combo box of its lines (pick-only with listOnly, preselecting value or
// else the first line). At most 255 characters; translated OK and Cancel.
// True on OK, with value the text entered or the line picked.
bool LangInputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value,
                    const QStringList& list = {}, bool listOnly = false, bool password = false);
