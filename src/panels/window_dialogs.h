#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QFont;
class QUrl;
class QWidget;

// The questions the window's commands ask: file names, messages, input
// boxes, fonts and its own dialogs. Each is a replaceable function, so a
// test can answer in place of the user; standard() gives the Qt dialogs.
struct WindowDialogs {
    // A file to open, or "" when cancelled. The filter is in Qt's form.
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)>
        openFileName;
    // A file to save to, starting at a folder or a path; asks before an
    // existing file is replaced; a name without extension gets that of the
    // filter's first pattern; "" when cancelled.
    std::function<QString(const QString& caption, const QString& start, const QString& filter)>
        saveFileName;
    // The button pressed; Cancel (or Ok for a single Ok) when closed.
    std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& caption,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        message;
    // A question whose Yes lets a document reach the network or the
    // settings: No (Cancel when there is no No) is the default button, so
    // Enter never answers it with Yes.
    std::function<QMessageBox::StandardButton(const QString& caption, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        cautiousQuestion;
    // The entered text; ok is false when cancelled.
    std::function<QString(const QString& caption, const QString& prompt, const QString& value,
                          bool& ok)>
        input;
    // The entered or chosen text, offered with a list of items to choose
    // from; ok is false when cancelled.
    std::function<QString(const QString& caption, const QString& prompt, const QString& value,
                          const QStringList& items, bool& ok)>
        inputItem;
    // Lets the user change the font; false when cancelled.
    std::function<bool(QFont& font, const QString& caption)> font;
    // Runs one of the window's own modal dialogs, returning its result code.
    std::function<int(QDialog& dialog)> run;
    // Opens a page or file with the desktop's handler; false when none took it.
    std::function<bool(const QUrl& url)> openUrl;

    static WindowDialogs standard(QWidget* parent);
};

// The filter of the file dialogs for documents.
QString documentFilter();

// The folder, ending in "/", where a dialog that saves the document, an
// export or a printout starts: the current file's folder, or the user's
// documents folder (else the home folder) for a new document and for one of
// the program's own files (its samples, snippets and library files).
QString saveStartFolder(const QString& currentFile);
