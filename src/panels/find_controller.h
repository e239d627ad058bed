#pragma once

#include <QString>

class FindBar;
class QWidget;
class SheetHost;

// Find and replace: the find bar below the editor and the searches it
// starts. A search goes from the selection through the shown sheet and the
// following ones (going back: the preceding ones), into hidden sheets too,
// and once around; the bar's note says where it went. Replacing changes
// the user's text only, never a result after a line's separator.
class FindController {
public:
    // The bar is made a child of the page; the caller places it.
    FindController(SheetHost& host, QWidget* page);

    FindBar* bar() const { return FBar; }

    // Opens the bar for finding or replacing, with the selected text of
    // one line as the text to find.
    void open(bool replacing);
    // Hides the bar; the editor of a shown sheet gets the focus.
    void close();
    // F3 and Shift+F3: the next or the previous hit of the bar's text; with
    // no text yet the bar opens for one.
    void findAgain(bool forward);

private:
    // Where a search found its hit: in the shown sheet, in a following
    // (going back: preceding) sheet, around the end in the same or another
    // sheet; or nowhere, also when a sheet's stored lines were out of date.
    enum class FindWay { Here, OtherSheet, Wrapped, WrappedToSheet, NotFound, Stale };

    bool findFromBar(bool forward);
    FindWay findOccurrence(const QString& text, bool forward);
    void showNote(FindWay way, const QString& text, bool forward);
    void replaceOnce();
    void replaceAll();
    bool searchSheetFrom(int index, const QString& text, int from, bool forward);
    bool sheetContains(int index, const QString& text) const;
    void selectFound(int at, int length);
    // The position lies after its line's results separator.
    bool inResultPart(int position) const;
    QWidget* focusedWidget() const;

    SheetHost& FHost;
    FindBar* FBar;
};
