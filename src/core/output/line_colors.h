#pragma once

#include "core/calc/row.h"
#include "core/settings/app_options.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <vector>

// The colour roles of the editor's text, one per skin colour it uses.
enum class SyntaxColor : quint8 {
    PlainText,
    Sheet,
    Group,
    Comment,
    Command,
    Config,
    Title,
    Variable,
    FuncId,
    ExprUnit,
    NormalOp,
    SmartOp,
    ResValue,
    ResError,
    String, // quoted texts take the window's text colour
};

TColor skinColor(const TAppSkin& skin, SyntaxColor color);

// The look of one run of characters.
struct LineSpan {
    int start = 0;
    int length = 0;
    SyntaxColor color = SyntaxColor::PlainText;
    bool bold = false;
    bool italic = false;
    bool operator==(const LineSpan&) const = default;
};

// What the colouring of a line needs beyond the line and its row.
struct LineColorContext {
    QChar resultChar = QChar('\t');
    bool totalsBold = true;
    bool previousIsGroup = false;     // the row above is a group header
    bool previousIsSeparator = false; // the row above is a separator line
    // Whether a word is a unit or currency, and whether it is a variable of
    // the document or a declared function.
    std::function<bool(const QString&)> isUnitOrCurrency;
    std::function<bool(const QString&)> isVariable;
};

// The colours and styles of one editor line after its calculation, as runs
// covering the whole line; an empty line kind gives no runs (the editor's
// default look).
QVector<LineSpan> LineColors(const QString& line, const TVRow& row,
                             const LineColorContext& context);

// Whether the row is a separator line (a comment marked with value 1).
inline bool isSeparatorRow(const TVRow& row) {
    return row.I_Kind == viComment && row.R_Value == 1;
}

class TVDocument;

// The word lists of the editor's colouring: units and currencies of the
// library, the document's variables and the declared functions.
void useDocumentWords(LineColorContext& context, const TVDocument* document);

// The runs of every line of a calculated sheet, each line coloured by its
// row (the rows are those of the sheet's calculation, one per line, in
// order); a line without a row gets no runs.
QVector<QVector<LineSpan>> SheetLineColors(const TVDocument* document, const QStringList& lines,
                                           const std::vector<TVRow>& rows, bool totalsBold,
                                           QChar resultChar);
