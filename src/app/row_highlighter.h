#pragma once

#include "core/calc/row_list.h"
#include "core/output/line_colors.h"

#include <QSyntaxHighlighter>

class TVDocument;

// Colours the editor's lines from the rows of the last calculation. Each
// line keeps its row, so a line being typed in keeps its colours (by its
// last row) until the next calculation colours it anew.
class RowHighlighter : public QSyntaxHighlighter {
public:
    explicit RowHighlighter(QTextDocument* parent);

    // Hands over the rows of a calculation (one per line, in order) and
    // colours every line by them.
    void HighlightRows(const TVDocument& document, const TVRowList& rows);
    // Forgets every row: the lines are drawn in the default look.
    void clearRows();
    // The word shown as a Ctrl+hover link, or none with length 0.
    void setLink(int start, int length);
    // Colours and options changed.
    void setSkin(const TAppSkin& skin, bool totalsBold, QChar resultChar);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat formatOf(const LineSpan& span) const;

    const TVDocument* FDocument = nullptr;
    TAppSkin FSkin;
    bool FTotalsBold = true;
    QChar FResultChar = QChar('\t');
    QString FDeclaredNames; // of the rows last handed over
    bool FColourAll = true; // the next rows colour every line
    int FLinkStart = -1;
    int FLinkLength = 0;
};

// The colour and styles of the character at a position of the editor's
// text, as the user sees it.
struct TVCharLook {
    QColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
TVCharLook ReadCharFormat(const QTextDocument& document, int position, const QColor& defaultColor);
