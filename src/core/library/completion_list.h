#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class TVDocument;
class TVLibTree;
class TVSheet;
struct TVLibInfo;

// The completion list computed without widgets: the word it completes, the
// entries it offers and where it goes on screen.

// The word being completed within one line: its first column, the column
// after its last character and its part before the caret.
struct TCCWord {
    int start = -1;
    int end = -1;
    QString text;
};

// The word of the letters A-Z and a-z, digits and "_" on both sides of the
// caret column.
TCCWord completionWordAt(const QString& line, int caretColumn);
// The prefix while the list is open: the run of those characters and "."
// and "~" that ends at the caret column.
QString completionPrefixAt(const QString& line, int caretColumn);

// One entry: its text and the library entry it stands for (none for the
// document's own names).
struct TCompletionEntry {
    QString text;
    TVLibInfo* node = nullptr;
};

// Where the entries come from: library file names (on the plain-text lists
// of used files and ignored files), the document's own names, or the library.
enum class TCompletionSource { LibraryFiles, Local, Library };

constexpr int MaxCompletionEntries = 16;

// The source for the active sheet: a plain-text sheet named as one of the
// file lists offers library file names whatever the variant.
TCompletionSource completionSourceFor(const TVSheet* activeSheet, const QString& sheetName,
                                      const QStringList& fileListNames, bool local);

// A name the document's own completion offers: the name ("rate", or
// "area()" for a declared function) and its value as its line shows it
// (empty for a function).
struct TLocalName {
    QString name;
    QString value;
};

// The names a sheet can use: those its lines declare, in line order, each
// with the result its line shows (a silent declaration's value formatted as
// the results column would show it), then those brought in by the files its
// own "use" lines and those of the hidden sheets name, evaluated for the
// sheet; then the declared functions, but for those other sheets declare.
// shownLines are the sheet's lines with their results, as the editor holds
// them.
std::vector<TLocalName> localCompletionNames(TVDocument& doc, int sheetIndex,
                                             const QStringList& shownLines);

// At most 16 entries. From the library, the entries whose name matches the
// term, best first (see rankLibraryMatches); from the document's names
// (localNames) those that contain it, a name equal to it on top.
std::vector<TCompletionEntry> BuildCompletionList(TCompletionSource source, const QString& term,
                                                  const TVLibTree& tree,
                                                  const std::vector<TLocalName>& localNames);

// Sizes of the list: the font size for the editor's zoom (percent) and the
// row height for the font's pixel height.
int completionFontSize(int baseSize, int zoom);
int completionRowHeight(int fontPixelHeight);

// What placing the list needs, in the client coordinates of the window.
struct TCompletionPlaceInput {
    QPoint wordTopLeft;  // the top left of the word's first character
    int clientWidth = 0; // the window's client area
    // The band the list may cover: from the top of the editor (below the
    // sheet tabs) to the top of the status bar, which shows the help of the
    // selected entry.
    int areaTop = 0;
    int areaBottom = 0;
    int editorFontPixelHeight = 0;
    int lineSpacing = 0; // the LineSpacing setting
    int rowHeight = 0;
    int frame = 2; // the list's frame, above and below together
    int width = 0; // wanted width of the list
    int entryCount = 0;
    int prefixLength = 0; // the length of the completed word's part before the caret
    bool local = false;
};

struct TCompletionPlace {
    QRect rect;
    bool above = false;
};

// Below the word's line when the list fits there; above it only when it
// fits there and not below; otherwise shortened on the side with more
// room, below as long as four rows fit.
TCompletionPlace placeCompletionList(const TCompletionPlaceInput& in);
