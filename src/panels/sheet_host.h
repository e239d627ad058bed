#pragma once

#include <QPoint>
#include <QString>

class QAction;
class QPlainTextEdit;
class QTextCursor;
class TVDocument;
struct TAppSkin;
struct WindowDialogs;

// What a part of the window (the home page, the sheet tabs, the status
// bar, find and replace, completion, the toolbar, the library panel and menu, help,
// export and print, rates, the language, charts and the update check)
// sees of it: the document, its shown sheet and whether it has unsaved
// changes; the editor (its text, caret and selection, and the widget
// itself); inserting text, switching sheets, the recalculation, the status
// text, the dialogs, the skin and the commands. The window implements it;
// a part never includes the window.
class SheetHost {
public:
    virtual ~SheetHost() = default;

    virtual TVDocument& document() = 0;
    // The shown sheet's index, or -1 while the home page is shown.
    virtual int shownSheet() const = 0;

    // The editor of the shown sheet.
    virtual QString editorText() const = 0;
    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    // Replaces the selection by the text, as typing does.
    virtual void insertText(const QString& text) = 0;
    // The editor widget itself, for the parts that select, scroll or focus
    // in it.
    virtual QPlainTextEdit* editorWidget() const = 0;
    // Places the caret or selection as a command does, without the
    // reactions to the user moving it (status, completion).
    virtual void placeCursor(const QTextCursor& cursor) = 0;
    // Shows a sheet once a pending recalculation has run; a hidden sheet
    // turns "Show hidden sheets" on. False when the switch cannot happen now.
    virtual bool showSheet(int index) = 0;
    // Shows a page now, as a click on its tab does: -1 is the home page, a
    // hidden sheet gives way to its next shown neighbour. False while a
    // recalculation is pending or a document loads.
    virtual bool showPage(int index) = 0;

    // Schedules a recalculation as an edit does, or runs a pending one now.
    virtual void scheduleRecalc() = 0;
    virtual void flushRecalc() = 0;
    // What a calculation run now goes through: the shown sheet, the sheets
    // up to it (a change that reaches every sheet, as the reference date),
    // or every sheet (new rates).
    enum class Recalc { Shown, UpToShown, All };
    // Calculates now, as an edit does, or without counting as a change.
    virtual void recalculate(Recalc sheets, bool asEdit) = 0;
    // The shown sheet's editor text into the document.
    virtual void storeEditor() = 0;

    virtual void showStatus(const QString& text) = 0;
    virtual WindowDialogs& dialogs() = 0;
    virtual const TAppSkin& skin() const = 0;
    // A command of the window by id; nullptr for an unknown id.
    virtual QAction* command(const QString& id) const = 0;
    // Brings the sheet commands' states and captions up to the shown page,
    // as before their menu shows.
    virtual void updateSheetCommands() = 0;
    // Opens a document file, asking first to save changes.
    virtual void openDocument(const QString& fileName) = 0;
    // Whether the document has changes not saved; false marks it saved.
    virtual bool documentModified() const = 0;
    virtual void setDocumentModified(bool modified) = 0;
    // The document's file; "" for a document not saved yet.
    virtual QString fileName() const = 0;
    // The document's file name without folder and extension; for a document
    // not saved yet, the name proposed for it; else "".
    virtual QString documentName() const = 0;
    // Where a menu opened at the caret appears: just below the caret's line,
    // in screen coordinates.
    virtual QPoint caretMenuPosition() const = 0;
};
