#pragma once

#include <functional>

class LibraryPanel;
class QMenu;
class QWidget;
class SheetHost;
struct TVLibInfo;

// The library as a popup menu, in place of the panel when so set: a
// submenu per entry with children, an item per leaf that inserts it, each
// with the entry's help text as its tip. It opens below the caret's line
// or at the mouse.
class LibraryMenu {
public:
    LibraryMenu(SheetHost& host, LibraryPanel& library, QWidget* window);

    // Fills the menu again from the library's entries.
    void rebuild();
    void popup(bool atCaret);

    // A leaf was chosen.
    std::function<void(TVLibInfo* node)> onInsert;

private:
    void addEntries(TVLibInfo* parent, QMenu* menu);

    SheetHost& FHost;
    LibraryPanel& FLibrary;
    QMenu* FMenu;
};
