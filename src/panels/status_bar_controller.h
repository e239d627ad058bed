#pragma once

#include <QString>
#include <functional>

class ClickLabel;
class QAction;
class QFont;
class QMouseEvent;
class QMenu;
class QPoint;
class QTextCursor;
class QWidget;
class SheetHost;

// The line and column of the caret (of a selection: of its end), as the
// status bar shows them.
QString caretStatusText(const QTextCursor& cursor);

// The status bar below the pages: on the left a message (the caret's
// place, progress, hints), the total of the shown sheet in the middle with
// its menu of kinds, and on the right the document's reference date, the
// toolbar and library switches and the main menu label. While an
// expression is selected its value stands in place of the total.
class StatusBarController {
public:
    StatusBarController(SheetHost& host, QWidget* parent);

    QWidget* widget() const { return FBar; }
    // The label of the message; progress texts borrow it.
    ClickLabel* messageLabel() const { return FMessage; }

    void showMessage(const QString& text);
    // The caret's place and, when there is one, the note of its line.
    void showCaret(const QTextCursor& cursor, const QString& note);
    // The total of the shown sheet, named as its item in the totals menu.
    void showTotal();
    // The value of a selected expression in place of the total; an empty
    // value brings the total back.
    void showSelectionValue(const QString& value);
    // The home page: the version and the copyright in place of the caret
    // and the total.
    void showHome(const QString& version, const QString& copyright);

    // The reference date of the document: the selector shows on a sheet of
    // a document that has one; the Edit menu's item shows the date.
    void updateRefDate();
    void askReferenceDate();
    // The menu item that asks for the date; it shows the date it changes.
    void attachRefDateItem(QAction* item);
    void refreshRefDateItem();

    // Colours of the skin; the menu label in twice the window's font size.
    void applySkin(const QFont& windowFont);

    // The main menu label was clicked; the menu opens at the point.
    std::function<void(const QPoint& globalPos)> onMainMenu;

private:
    void createTotalsMenu();
    void place();
    void totalClicked();
    void refDateClicked(QMouseEvent* event);
    void refDateChanged();
    QString refDateText() const;

    SheetHost& FHost;
    QWidget* FBar;
    ClickLabel* FMessage;
    ClickLabel* FTotal;
    ClickLabel* FRefDate;
    ClickLabel* FToolbarSwitch;
    ClickLabel* FLibrarySwitch;
    ClickLabel* FMenuLabel;
    QMenu* FTotalsMenu = nullptr;
    QAction* FRefDateItem = nullptr;
    // The total's text while a selection's value stands in its place.
    bool FSelectionShown = false;
    QString FHiddenTotal;
};
