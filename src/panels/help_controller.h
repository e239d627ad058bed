#pragma once

#include <QString>
#include <functional>
#include <utility>

class LibraryPanel;
class QTextCursor;
class SheetHost;

// The columns (start, end) of the word of identifier characters, with "-"
// and "." when extended, that holds the caret or ends at it.
std::pair<int, int> wordColumnsAtCaret(const QTextCursor& cursor, bool extended);

// Context help (F1): the help page of the library entry chosen in the
// library panel, or of the name at the caret (a function before "("), else
// of the sheet or the document; an entry without a page shows its help
// text, and without either the library panel opens.
class HelpController {
public:
    HelpController(SheetHost& host, LibraryPanel& library);

    void showContextHelp();

    // The help page of a word and namespace in the help folder, with its
    // anchor; empty when there is none.
    static QString helpPageFor(const QString& word, const QString& nameSpace);

    // The library is read before its first use.
    std::function<void()> onLoadLibrary;

private:
    SheetHost& FHost;
    LibraryPanel& FLibrary;
};
