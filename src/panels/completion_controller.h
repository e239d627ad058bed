#pragma once

#include "core/library/completion_list.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class CompletionListView;
class LibraryPanel;
class QKeyEvent;
class QTextCursor;
class QTimer;
class QWheelEvent;
class QWidget;
class SheetHost;
struct TVLibInfo;

// Code completion: the list under the word at the caret, from the library
// (Ctrl+Space) or from the document's own names (Ctrl+Shift+Space). It
// follows the word as it grows or shrinks, takes the editor's arrow keys,
// Enter, Esc and the wheel while open, and shows the help of the entry
// under the mouse or the selected one as the status text. A chosen entry
// replaces the word.
class CompletionController {
public:
    // The list floats over the window, below the editor's word.
    CompletionController(SheetHost& host, LibraryPanel& library, QWidget* window);

    // The word being completed: its first column and line, the column after
    // it, and its part before the caret; whether the document's own names
    // are offered. The start is (-1, -1) while the list is closed.
    struct Word {
        QPoint start{-1, -1};
        int end = -1;
        QString text;
        bool local = false;
    };
    const Word& word() const { return FWord; }

    // Opens the list, or closes an open one.
    void toggle(bool local);
    // Delayed: the list goes 100 ms later, so a click on it still counts.
    void hide(bool delayed);
    bool isVisible() const;
    // Open and not on its way out: it takes the editor's keys.
    bool isOpen() const;

    // The editor's key, wheel and caret events while the list is open;
    // each handler returns true when it used the event up.
    bool keyDown(QKeyEvent* event);
    bool wheel(QWheelEvent* event);
    void caretMoved();

    // What the window does for the list: the library read before the first
    // list, a library entry inserted as the library inserts it, the sheet
    // calculated after a name was inserted, and the caret's status shown
    // again once an open list has gone.
    std::function<void()> onLoadLibrary;
    std::function<void(TVLibInfo* node)> onInsertLibraryItem;
    std::function<void()> onInserted;
    std::function<void()> onClosed;

private:
    void show();
    void build();
    void place();
    void choose();
    void showEntryHelp();

    SheetHost& FHost;
    LibraryPanel& FLibrary;
    QWidget* FWindow;
    CompletionListView* FList;
    QTimer* FHideTimer;
    Word FWord;
    // The names the sheet can use, read when the local list opens.
    std::vector<TLocalName> FNames;
};
