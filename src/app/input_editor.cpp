/*
 * A plain-text editor for a sheet's lines. It installs EditorLayout, and it maps document lines to
 * and from the text document, swapping U+2028 and U+2029 for private-use characters. It applies
 * zoom, line spacing and the tab stop to the layout, and it paints per-line marks from the last
 * calculation. rowsCalculated stores rates notes, error results and dependencies, which paintEvent
 * and viewportEvent then read. FMarks is filled during painting and is what tooltips hit-test
 * against. Input events go to optional callbacks, which run before, after or instead of the base
 * handling.
 */
#include "app/input_editor.h"

#include "app/editor_layout.h"
#include "core/calc/row_list.h"
#include "core/lang/lang_consts.h"
#include "core/settings/app_options.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <cmath>

namespace {

// Points to pixels of the widget's screen.
qreal pointsToPixels(const QWidget* widget, qreal points) {
    // Divides by 72 points per inch: 12 points at 96 dpi give 16 pixels.
    return points * widget->logicalDpiX() / 72.0;
}

// The text document takes the paragraph separator (U+2029) as a line break
// and shows the line separator (U+2028) as one, so either would split a
// line of a document on the screen or when saved. In the editor they stand
// as two private-use characters and are given back as they were.
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kShownParagraphSeparator = 0xE029;
constexpr char16_t kShownLineSeparator = 0xE028;

// Takes the line by value and returns the changed copy; documentLine reverses the mapping exactly.
QString shownLine(QString line) {
    return line.replace(QChar(kParagraphSeparator), QChar(kShownParagraphSeparator))
        .replace(QChar(kLineSeparator), QChar(kShownLineSeparator));
}

QString documentLine(QString line) {
    return line.replace(QChar(kShownParagraphSeparator), QChar(kParagraphSeparator))
        .replace(QChar(kShownLineSeparator), QChar(kLineSeparator));
}

bool holdsSeparator(const QString& line) {
    // U+2028 and U+2029 are adjacent, so one range test catches both; holdsShownSeparator does the
    // same for U+E028 to U+E029.
    for (const QChar c : line)
        if (c.unicode() >= kLineSeparator && c.unicode() <= kParagraphSeparator) return true;
    return false;
}

bool holdsShownSeparator(const QString& line) {
    for (const QChar c : line)
        if (c.unicode() >= kShownLineSeparator && c.unicode() <= kShownParagraphSeparator)
            return true;
    return false;
}

} // namespace

InputEditor::InputEditor(QWidget* parent) : QPlainTextEdit(parent) {
    FLayout = new EditorLayout(document());
    document()->setDocumentLayout(FLayout);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setUndoRedoEnabled(false);
    setTabChangesFocus(false);
    setMouseTracking(true);
    setCenterOnScroll(false);
    FBaseFont = font();
    // The marks of what a line uses follow the caret from line to line.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // The viewport repaints only when the caret reaches a line other than the one last painted
        // for; moves within a line keep the marks as they are.
        if (FDependencyMarks && textCursor().blockNumber() != FMarkedLine) viewport()->update();
    });
}

QStringList InputEditor::lines() const {
    QStringList result;
    result.reserve(document()->blockCount());
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // A line without private-use characters is returned as it is, with no replacing pass.
        result.append(holdsShownSeparator(text) ? documentLine(text) : text);
    }
    // An empty editor has no lines; a final empty line after a break is one.
    if (result.size() == 1 && result.first().isEmpty()) result.clear();
    return result;
}

int InputEditor::lineCount() const {
    // An empty document still holds one block; it counts as zero lines here, which matches
    // lines().
    return document()->isEmpty() ? 0 : document()->blockCount();
}

QString InputEditor::lineText(int index) const {
    // An index out of range gives an invalid block, whose text is empty.
    const QString text = document()->findBlockByNumber(index).text();
    return holdsShownSeparator(text) ? documentLine(text) : text;
}

QString InputEditor::text() const {
    const QString text = toPlainText();
    // toPlainText turns a non-breaking blank into a plain one; the lines
    // keep every character.
    for (const QChar c : text)
        if (c == QChar::Nbsp ||
            (c.unicode() >= kShownLineSeparator && c.unicode() <= kShownParagraphSeparator))
            return lines().join(QLatin1Char('\n'));
    // Neither character occurs here, so toPlainText already equals the joined lines.
    return text;
}

void InputEditor::setText(const QString& text) {
    // An empty text gives no lines rather than one empty line, while "a\n" gives two lines, the
    // second one empty.
    setLines(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

void InputEditor::setLines(const QStringList& documentLines) {
    QStringList newLines = documentLines;
    for (QString& line : newLines)
        if (holdsSeparator(line)) line = shownLine(line);
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // Both counts treat an empty editor as zero lines, just like an empty newLines.
    const int oldCount = lineCount();
    const int newCount = int(newLines.size());
    // With equal counts, each block whose text differs is rewritten in place, so blocks keep their
    // positions and the caret stays on its line.
    if (oldCount == newCount) {
        QTextBlock block = doc->firstBlock();
        for (int i = 0; i < newCount; ++i, block = block.next()) {
            if (block.text() == newLines[i]) continue;
            cursor.setPosition(block.position());
            // length() includes the block's separator, so subtracting one selects the text alone.
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            cursor.insertText(newLines[i]);
        }
    } else {
        // Keep the lines both texts share at their start and end; replace
        // the part between them in one go.
        const QStringList old = lines();
        // Old a,b,c,d against new a,x,d gives head 1 and tail 1, so blocks b and c are selected
        // and replaced by "x".
        int head = 0;
        while (head < oldCount && head < newCount && old[head] == newLines[head])
            ++head;
        int tail = 0;
        // The tail never reaches into lines already counted in head: old a,a against new a gives
        // head 1 and tail 0.
        while (tail < oldCount - head && tail < newCount - head &&
               old[oldCount - 1 - tail] == newLines[newCount - 1 - tail])
            ++tail;
        const QString middle = newLines.mid(head, newCount - head - tail).join(QLatin1Char('\n'));
        if (head < oldCount - tail) {
            cursor.setPosition(doc->findBlockByNumber(head).position());
            const QTextBlock last = doc->findBlockByNumber(oldCount - tail - 1);
            cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
            cursor.insertText(middle);
            if (head == newCount - tail && head > 0) {
                // Every middle line went: the break before them goes too.
                cursor.deletePreviousChar();
            } else if (head == newCount - tail && tail > 0) {
                // With nothing kept at the start, the break after the emptied block goes instead:
                // old a,b against new b leaves "",b, and deleting that break leaves b.
                cursor.deleteChar();
            }
        } else {
            // Only new lines in between.
            if (head < oldCount) {
                cursor.setPosition(doc->findBlockByNumber(head).position());
                cursor.insertText(middle + QLatin1Char('\n'));
            } else {
                // Appending at the end needs a leading break only when a line already exists: an
                // empty editor given x,y receives "x\ny".
                cursor.movePosition(QTextCursor::End);
                cursor.insertText((oldCount > 0 ? QStringLiteral("\n") : QString()) + middle);
            }
        }
    }
    // Every edit of this update falls inside one edit block.
    cursor.endEditBlock();
}

int InputEditor::selStart() const {
    return textCursor().selectionStart();
}

int InputEditor::selLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void InputEditor::setSelection(int start, int length) {
    // characterCount includes the final paragraph separator, so the last caret position is one
    // less. Both ends are clamped to 0..that position, and a negative length gives a backward
    // selection.
    const int end = std::max(0, document()->characterCount() - 1);
    start = std::clamp(start, 0, end);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int InputEditor::caretLine() const {
    return textCursor().blockNumber();
}

int InputEditor::caretColumn() const {
    return textCursor().positionInBlock();
}

int InputEditor::lineStart(int index) const {
    const QTextBlock block = document()->findBlockByNumber(index);
    return block.isValid() ? block.position() : -1;
}

int InputEditor::firstVisibleLine() const {
    return firstVisibleBlock().blockNumber();
}

void InputEditor::scrollToLine(int line) {
    // The vertical scroll bar of a plain-text edit counts in blocks, so a line number is used
    // directly as its value.
    verticalScrollBar()->setValue(std::max(line, 0));
}

void InputEditor::setBaseFont(const QFont& font) {
    FBaseFont = font;
    applyZoomedFont();
}

void InputEditor::setZoomRatio(int numerator) {
    FZoomNumerator = numerator;
    applyZoomedFont();
}

void InputEditor::applyZoomedFont() {
    QFont zoomed = FBaseFont;
    // The zoom always scales the base font, never the current one, so repeated zooms do not
    // compound.
    zoomed.setPointSizeF(FBaseFont.pointSizeF() * zoom());
    setFont(zoomed);
    document()->setDefaultFont(zoomed);
    // The pitch and the tab stops are pixel values that depend on the font and the zoom, so both
    // are worked out again after each font change.
    applyLinePitch();
    applyTabStop();
}

void InputEditor::setLineSpacing(int value) {
    FLineSpacing = value;
    applyLinePitch();
}

void InputEditor::applyLinePitch() {
    // 1 selects one and a half, 2 selects double, and 0 selects single. From 3 up the value is in
    // twips: 360 twips are 18 points, which is 24 pixels at 96 dpi, times the zoom.
    if (FLineSpacing >= 3) {
        // Twips: a twentieth of a point; the distance grows with the zoom.
        FLayout->setLinePitch(pointsToPixels(this, FLineSpacing / 20.0) * zoom(), 1);
    } else {
        FLayout->setLinePitch(0, FLineSpacing == 1 ? 1.5 : FLineSpacing == 2 ? 2.0 : 1.0);
    }
}

void InputEditor::setTabStop(int tabStop, int firstLineIndent) {
    FTabStopPt = tabStop;
    FIndentPt = firstLineIndent;
    applyTabStop();
}

QList<int> InputEditor::tabStops() const {
    // Gives one stop or none; 0 or a negative value gives an empty list.
    return FTabStopPt > 0 ? QList<int>{FTabStopPt} : QList<int>{};
}

EditorState InputEditor::state() const {
    const QTextCursor cursor = textCursor();
    QTextCursor start(document());
    // The reported caret is the start of the selection, whichever end the caret is at, followed by
    // the selection's length.
    start.setPosition(cursor.selectionStart());
    return {start.blockNumber(), start.positionInBlock(),
            cursor.selectionEnd() - cursor.selectionStart(), firstVisibleLine()};
}

void InputEditor::restoreState(const EditorState& state) {
    const int count = document()->blockCount();
    // A text document always has at least one block, so the clamp range is valid. The column is
    // clamped to the text length, which leaves out the separator.
    const QTextBlock block =
        document()->findBlockByNumber(std::clamp(state.CaretLine, 0, count - 1));
    const int column = std::clamp(state.CaretColumn, 0, block.length() - 1);
    setSelection(block.position() + column, state.SelLength);
    scrollToLine(state.FirstVisibleLine);
}

void InputEditor::rowsCalculated(const TVRowList& rows) {
    FRatesNotes.clear();
    FErrorResults.clear();
    bool anyRates = false;
    bool anyError = false;
    for (int i = 0; i < rows.count(); ++i) {
        const TVRow& row = rows.row(i);
        const TVRatesUse& rates = row.R_Rates;
        // One entry per row keeps both lists indexed by line; a row that does not use another
        // day's rates gets an empty note.
        FRatesNotes.append(rates.otherDay() ? ratesUseNote(rates) : QString());
        anyRates = anyRates || rates.otherDay();
        // The error itself; what it means is worded only when it is shown.
        FErrorResults.append(row.R_Kind == vrError ? row.R_Text : QString());
        anyError = anyError || !FErrorResults.back().isEmpty();
    }
    // When no row has a note or an error, that list is dropped, so the range checks in ratesNote
    // and errorNote answer empty and paintEvent returns early.
    if (!anyRates) FRatesNotes.clear();
    if (!anyError) FErrorResults.clear();
    // Dependencies are built only while the marks are shown.
    FDependencies = FDependencyMarks ? LineDependencies(rows) : LineDependencies();
    viewport()->update();
    if (onRowsCalculated) onRowsCalculated(rows);
}

QString InputEditor::ratesNote(int line) const {
    return line >= 0 && line < FRatesNotes.size() ? FRatesNotes[line] : QString();
}

QString InputEditor::errorNote(int line) const {
    // Only the raw error text is stored; LangErrorExplanation words it on each request.
    return line >= 0 && line < FErrorResults.size() ? LangErrorExplanation(FErrorResults[line])
                                                    : QString();
}

void InputEditor::setDependencyMarks(bool shown, const QColor& inputs, const QColor& dependents) {
    FDependencyMarks = shown;
    FInputsColor = inputs;
    FDependentsColor = dependents;
    if (!shown) FDependencies = LineDependencies();
    viewport()->update();
}

// A bar in the margin beside each line the caret's line uses, and beside
// each line that uses it, for the rows of the last calculation.
void InputEditor::paintDependencyMarks() {
    FMarkedLine = textCursor().blockNumber();
    // The caret line is recorded even when nothing is painted, so the cursor handler compares
    // against it. Lines beyond the last calculated row get no marks.
    if (!FDependencyMarks || FMarkedLine >= FDependencies.count()) return;
    const std::vector<int>& inputs = FDependencies.inputsOf(FMarkedLine);
    const std::vector<int>& dependents = FDependencies.dependentsOf(FMarkedLine);
    if (inputs.empty() && dependents.empty()) return;
    QPainter painter(viewport());
    // The bar is a sixth of the font height, but never less than 3 pixels: a height of 24 gives 4.
    const int width = std::max(3, fontMetrics().height() / 6);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        // Blocks are visited from the first visible one downwards, and the loop stops at the first
        // block below the viewport.
        if (box.top() > viewport()->height()) break;
        const int line = block.blockNumber();
        // binary_search relies on inputsOf and dependentsOf giving lists in ascending order.
        const bool input = std::binary_search(inputs.begin(), inputs.end(), line);
        const bool dependent = std::binary_search(dependents.begin(), dependents.end(), line);
        if (!input && !dependent) continue;
        const QRect bar(1, int(box.top()) + 2, width, std::max(2, int(box.height()) - 4));
        // A line that is both an input and a dependent is painted in the inputs colour.
        painter.fillRect(bar, input ? FInputsColor : FDependentsColor);
    }
}

// A small ring after the result of each line converted with another day's
// rates; its tooltip says which.
void InputEditor::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    paintDependencyMarks();
    // FMarks is rebuilt on every paint, so tooltip hit tests match what is on the screen now.
    FMarks.clear();
    if (FRatesNotes.isEmpty()) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring's diameter is a third of the font height, but at least 5 pixels: a height of 18
    // gives 6.
    const int size = std::max(5, fontMetrics().height() / 3);
    QPen pen(QColor(0xE0, 0x8A, 0x00));
    pen.setWidthF(1.5);
    painter.setPen(pen);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > viewport()->height()) break;
        if (ratesNote(block.blockNumber()).isEmpty()) continue;
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        const QRect caret = cursorRect(end);
        // The ring sits half its size to the right of the end-of-line caret and half its size
        // below the caret's top.
        const QRect mark(caret.right() + size / 2, caret.top() + size / 2, size, size);
        painter.drawEllipse(mark);
        // The hit rectangle reaches 3 pixels beyond the ring on each side, so the small ring is
        // easier to hover.
        FMarks.emplace_back(mark.adjusted(-3, -3, 3, 3), block.blockNumber());
    }
}

bool InputEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const auto& [rect, line] : FMarks) {
            if (rect.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), ratesNote(line), viewport(), rect);
                return true;
            }
        }
        // An error result explains itself.
        const QTextCursor at = cursorForPosition(help->pos());
        const QString note = errorNote(at.blockNumber());
        const qsizetype result = at.block().text().indexOf(AppOptions.ResultChar);
        // The error tip shows only past the result character of an error line; the input part of
        // the line gets no tip.
        if (!note.isEmpty() && result >= 0 && at.positionInBlock() > result) {
            QToolTip::showText(help->globalPos(), note, viewport());
            return true;
        }
        QToolTip::hideText();
        // Returning true keeps the base handling from running, so no other tooltip appears.
        event->ignore();
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void InputEditor::applyTabStop() {
    const qreal indent = pointsToPixels(this, FIndentPt) * zoom();
    FLayout->setIndent(indent);
    // The stop is measured from the paragraph's edge, the line starts at the
    // indent; a stop left of the indent keeps the default stops.
    QTextOption option = document()->defaultTextOption();
    // The stop is measured from the paragraph's edge, less the indent: a 36-point stop with an
    // 18-point indent at 96 dpi and zoom 1 gives 48 − 24 = 24 pixels from the line start.
    const qreal stop = pointsToPixels(this, FTabStopPt) * zoom() - indent;
    QList<QTextOption::Tab> tabs;
    if (FTabStopPt > 0 && stop > 0) tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
    // The document's option is reset only when the tabs actually change.
    if (option.tabs() == tabs) return;
    option.setTabs(tabs);
    document()->setDefaultTextOption(option);
}

int InputEditor::textWidth(const QString& text) const {
    // This measures with the unzoomed base font, so the width does not follow the zoom.
    return int(std::lround(QFontMetricsF(FBaseFont, this).horizontalAdvance(text)));
}

void InputEditor::freeze() {
    // Calls nest: only the first freeze turns viewport updates off, and only the matching last
    // unfreeze turns them back on and repaints. Extra unfreezes are ignored.
    if (FFreezeCount++ == 0) viewport()->setUpdatesEnabled(false);
}

void InputEditor::unfreeze() {
    if (FFreezeCount == 0) return;
    if (--FFreezeCount == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

bool InputEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void InputEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    // onPasteText may rewrite the pasted text; only plain text is ever inserted.
    const QString text = onPasteText ? onPasteText(source->text()) : source->text();
    textCursor().insertText(text);
    ensureCursorVisible();
}

void InputEditor::keyPressEvent(QKeyEvent* event) {
    // When onKeyDown returns true, the key is swallowed. onKeyDone runs after every key either
    // way.
    if (!onKeyDown || !onKeyDown(event)) QPlainTextEdit::keyPressEvent(event);
    if (onKeyDone) onKeyDone();
}

void InputEditor::contextMenuEvent(QContextMenuEvent* event) {
    if (!onContextMenu) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    // With a handler set, the built-in context menu never shows.
    onContextMenu(event->globalPos());
    event->accept();
}

void InputEditor::keyReleaseEvent(QKeyEvent* event) {
    if (onKeyUp) onKeyUp(event);
    QPlainTextEdit::keyReleaseEvent(event);
}

void InputEditor::wheelEvent(QWheelEvent* event) {
    // When the wheel handler returns true, it takes the event; otherwise the base editor handles
    // the wheel as usual.
    if (onWheel && onWheel(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void InputEditor::mouseMoveEvent(QMouseEvent* event) {
    // The base handling runs first, so the callback sees the cursor and selection already updated.
    QPlainTextEdit::mouseMoveEvent(event);
    if (onMouseMove) onMouseMove(event);
}

void InputEditor::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (onMouseUp) onMouseUp(event);
}

void InputEditor::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (onFocusIn) onFocusIn();
}

void InputEditor::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (onFocusOut) onFocusOut();
}
