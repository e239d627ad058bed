#pragma once

#include "core/app_options.h"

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

// At most 16 entries whose text (or id, or namespace) contains the term,
// compared in lower case; an empty term matches everything. An entry equal
// to the term goes to the top.
std::vector<TCompletionEntry> BuildCompletionList(TCompletionSource source, const QString& term,
                                                  const TVLibTree& tree, const TVDocument& doc,
                                                  TRoundingKind rounding);

// Sizes of the list: the font size for the editor's zoom (percent) and the
// row height for the font's pixel height.
int completionFontSize(int baseSize, int zoom);
int completionRowHeight(int fontPixelHeight);

// What placing the list needs, in the client coordinates of the window.
struct TCompletionPlaceInput {
    QPoint wordTopLeft;  // the top left of the word's first character
    int clientWidth = 0; // the window's client area
    int clientHeight = 0;
    int statusHeight = 0; // the status bar's height
    int editorFontPixelHeight = 0;
    int lineSpacing = 0; // the LineSpacing setting
    int rowHeight = 0;
    int width = 0; // wanted width of the list
    int entryCount = 0;
    int prefixLength = 0; // the length of the completed word's part before the caret
    bool local = false;
};

struct TCompletionPlace {
    QRect rect;
    bool above = false;
};

// Below the word's line, or above it when too little room is left below.
TCompletionPlace placeCompletionList(const TCompletionPlaceInput& in);
