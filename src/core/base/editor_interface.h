#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TVRowList;

// Where the user is in the editor: the caret as a line and a column (the
// number of characters before it on its line), the selection length and the
// first line shown. Lines and columns count from 0.
struct EditorState {
    int CaretLine = 0;
    int CaretColumn = 0;
    int SelLength = 0;
    int FirstVisibleLine = 0;
};

// What the calculation needs of the editor that shows the active sheet. The
// window implements it on its text control; without a window the calculator
// uses a list of lines (TextLinesEditor).
class EditorInterface {
public:
    virtual ~EditorInterface() = default;

    // The lines of the editor, results included, and their replacement.
    virtual QStringList lines() const = 0;
    virtual void setLines(const QStringList& lines) = 0;

    virtual EditorState state() const = 0;
    // Puts the caret, selection and first visible line back; positions
    // beyond the text are brought within it.
    virtual void restoreState(const EditorState& state) = 0;

    // The tab stops of the text's paragraphs, in points.
    virtual QList<int> tabStops() const = 0;
    // Gives the whole text one tab stop and a first-line indent, in points.
    virtual void setTabStop(int tabStop, int firstLineIndent) = 0;

    // Width in pixels of a text in the editor's font.
    virtual int textWidth(const QString& text) const = 0;

    // The rows of the calculation just made, for highlighting; valid only
    // during the call.
    virtual void rowsCalculated(const TVRowList& rows) { (void)rows; }
};
