#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QHBoxLayout;
class QMenu;
class QTimer;
class QWidget;
class SheetHost;
class TCalcLabel;
class ToolbarPanel;

// The calculator toolbar beside the pages: shown and hidden by its command,
// docked on the left or the right of the row (never on the right together
// with the library panel), its menu of toolbars with the items that edit,
// delete and dock the current one, and its keys. A key is carried out a
// moment after its click, so the click completes first; keys clicked
// faster than they are carried out wait in turn, also while the sheet is
// being calculated.
class ToolbarController {
public:
    // The toolbar goes into the row, which holds the library panel too; a
    // click at the document page's left edge opens a toolbar docked left.
    ToolbarController(SheetHost& host, QHBoxLayout* row, QWidget* documentPage,
                      QWidget* libraryPanel);

    ToolbarPanel* panel() const { return FPanel; }

    // Shows the toolbar, or hides a shown one.
    void toggle();
    void setDockedRight(bool right);
    // Builds the keys again, at once when the toolbar is shown, else when it
    // next shows.
    void rebuild();

    // A key's command; the toolbar was hidden; the current toolbar's file
    // to be edited as a sheet of the name with the text; whether the sheet
    // is being calculated.
    std::function<void(const QString& command)> onKey;
    std::function<void()> onHidden;
    std::function<void(const QString& name, const QString& text)> onEditToolbar;
    std::function<bool()> calculating;

private:
    void createMenu();
    void keyClicked(TCalcLabel* key);
    void runDelayed();
    void fillMenu();
    void chooseToolbar(QAction* item);
    void editToolbar();
    void deleteToolbar();
    void dock(bool right);

    SheetHost& FHost;
    QHBoxLayout* FRow;
    QWidget* FLibrary;
    ToolbarPanel* FPanel;
    QTimer* FDelay;
    // What the clicks do once the delay has passed.
    QStringList FDelayed;
    QMenu* FMenu = nullptr;
    QAction* FMenuSeparator = nullptr;
    QAction* FDockLeft = nullptr;
    QAction* FDockRight = nullptr;
};
