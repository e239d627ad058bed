/*
 * Colours the editor's lines from calculated rows. HighlightRows stores a copy of each line's row
 * on its text block and picks which blocks to colour again. highlightBlock, called by the Qt
 * highlighter for each such block, turns that row and the row above into coloured spans, then adds
 * the dotted link underline. setSkin and clearRows mark that the next rows colour every line.
 * ReadCharFormat reads the resulting look back at one position.
 */
#include "app/row_highlighter.h"

#include "core/calc/document.h"
#include "panels/skin_colors.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// The row a line was last calculated with.
class RowData : public QTextBlockUserData {
public:
    // The block takes ownership of this copy, and setting other user data on the block deletes it.
    explicit RowData(const TVRow& row) : Row(row) {}
    TVRow Row;
};

// A block with no row, never calculated or cleared, gives nullptr.
const TVRow* rowOf(const QTextBlock& block) {
    const auto* data = static_cast<const RowData*>(block.userData());
    return data ? &data->Row : nullptr;
}

} // namespace

RowHighlighter::RowHighlighter(QTextDocument* parent) : QSyntaxHighlighter(parent) {
}

void RowHighlighter::setSkin(const TAppSkin& skin, bool totalsBold, QChar resultChar) {
    FSkin = skin;
    // Nothing is redrawn here; the next HighlightRows colours every line with the new skin.
    FColourAll = true;
    FTotalsBold = totalsBold;
    FResultChar = resultChar;
}

namespace {

// What the colours of a line depend on besides its text.
bool sameLook(const TVRow& a, const TVRow& b) {
    return a.I_Kind == b.I_Kind && a.R_Kind == b.R_Kind && a.R_Value == b.R_Value &&
           a.I_Title == b.I_Title && a.I_Variable == b.I_Variable && a.I_Expr == b.I_Expr &&
           a.I_Comment == b.I_Comment && a.R_Unit == b.R_Unit && a.R_Text == b.R_Text;
}

// The names a line's words may be coloured as: declarations and the used
// files that bring declarations of their own.
QString declaredNames(const TVRowList& rows) {
    QString names;
    for (int i = 0; i < rows.count(); ++i) {
        const TVRow& row = rows.row(i);
        // For example, a declaration of x adds "x\n", and a command with variable A and expression
        // B adds "A B\n".
        if (row.I_Kind == viDeclaration || row.I_Kind == viFncDecl)
            names += row.I_Variable + QChar('\n');
        else if (row.I_Kind == viCommand)
            names += row.I_Variable + QChar(' ') + row.I_Expr + QChar('\n');
    }
    return names;
}

} // namespace

void RowHighlighter::HighlightRows(const TVDocument& document, const TVRowList& rows) {
    FDocument = &document;
    // A changed set of names can recolour any line; otherwise only the lines
    // whose row changed, and the line after each (it looks at the row above),
    // are coloured again. A line's text edits were coloured when they were
    // made.
    const QString names = declaredNames(rows);
    // The names are compared as one string, so adding, removing or reordering a declaration
    // recolours every line.
    const bool everyLine = names != FDeclaredNames || FColourAll;
    FDeclaredNames = names;
    FColourAll = false;
    bool previousChanged = false;
    QTextBlock block = this->document()->firstBlock();
    for (int i = 0; block.isValid(); ++i, block = block.next()) {
        const TVRow* old = rowOf(block);
        bool changed;
        // Rows past the last block are ignored; blocks past the last row lose their row.
        if (i < rows.count()) {
            changed = !old || !sameLook(*old, rows.row(i));
            if (changed) block.setUserData(new RowData(rows.row(i)));
        } else {
            changed = old != nullptr;
            if (changed) block.setUserData(nullptr);
        }
        if (!everyLine && (changed || previousChanged)) rehighlightBlock(block);
        previousChanged = changed;
    }
    // One full pass runs after every block has its new row, so each line sees the row above
    // already updated.
    if (everyLine) rehighlight();
}

void RowHighlighter::clearRows() {
    FColourAll = true;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        block.setUserData(nullptr);
    rehighlight();
}

void RowHighlighter::setLink(int start, int length) {
    const int oldStart = FLinkStart;
    FLinkStart = start;
    FLinkLength = length;
    // The old link's block is coloured again so that its underline goes, even when the new link is
    // none.
    if (oldStart >= 0) rehighlightBlock(document()->findBlock(oldStart));
    if (start >= 0 && length > 0) rehighlightBlock(document()->findBlock(start));
}

QTextCharFormat RowHighlighter::formatOf(const LineSpan& span) const {
    QTextCharFormat format;
    format.setForeground(toQColor(skinColor(FSkin, span.color)));
    format.setFontWeight(span.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(span.italic);
    return format;
}

void RowHighlighter::highlightBlock(const QString& text) {
    const QTextBlock block = currentBlock();
    // Lines without a row keep the default look but can still show the link.
    if (const TVRow* row = rowOf(block)) {
        LineColorContext context;
        context.resultChar = FResultChar;
        context.totalsBold = FTotalsBold;
        if (const TVRow* previous = rowOf(block.previous())) {
            context.previousIsGroup = previous->I_Kind == viGroup;
            context.previousIsSeparator = isSeparatorRow(*previous);
        }
        useDocumentWords(context, FDocument);
        for (const LineSpan& span : LineColors(text, *row, context))
            setFormat(span.start, span.length, formatOf(span));
    }
    // For a link at 105 of length 4 in a block at 100 with 7 characters, characters 5 and 6 get
    // the dotted underline on top of their colours.
    const int linkInBlock = FLinkStart - block.position();
    if (FLinkLength > 0 && linkInBlock >= 0 && linkInBlock < text.size()) {
        for (int i = linkInBlock; i < std::min(int(text.size()), linkInBlock + FLinkLength); ++i) {
            QTextCharFormat linked = format(i);
            linked.setUnderlineStyle(QTextCharFormat::DotLine);
            setFormat(i, 1, linked);
        }
    }
}

TVCharLook ReadCharFormat(const QTextDocument& document, int position, const QColor& defaultColor) {
    const QTextBlock block = document.findBlock(position);
    TVCharLook look{defaultColor};
    // A position outside the document gives defaultColor and no styles.
    if (!block.isValid()) return look;
    const int at = position - block.position();
    QTextCharFormat format;
    // When several ranges cover the position, the last one wins; with none, defaultColor stays and
    // no style is set.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (at >= range.start && at < range.start + range.length) format = range.format;
    if (format.hasProperty(QTextFormat::ForegroundBrush)) look.color = format.foreground().color();
    look.bold = format.fontWeight() >= QFont::Bold;
    look.italic = format.fontItalic();
    look.underline = format.underlineStyle() != QTextCharFormat::NoUnderline;
    return look;
}
