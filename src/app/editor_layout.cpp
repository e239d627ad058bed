/*
 * Replaces the plain-text document layout so that each block is laid out as one line at a chosen
 * pitch and indent. It also tracks the widest line for the document width. blockBoundingRect lays
 * a block out again whenever the base layout has laid it out by itself. widenTo and documentSize
 * keep FWidth, which grows as lines are laid out and is rebuilt from every block after text is
 * removed. Changing the pitch or the indent clears all layouts and reports a new size.
 */
#include "app/editor_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

EditorLayout::EditorLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {
}

void EditorLayout::setLinePitch(qreal pixels, qreal factor) {
    if (FPitch == pixels && FFactor == factor) return;
    FPitch = pixels;
    FFactor = factor;
    relayoutAll();
}

void EditorLayout::setIndent(qreal pixels) {
    if (FIndent == pixels) return;
    FIndent = pixels;
    relayoutAll();
}

qreal EditorLayout::lineHeightFor(qreal natural) const {
    // An exact pitch wins over the factor, and both round to whole pixels: a natural height of 17
    // at factor 1.5 gives 25.5, which rounds to 26.
    if (FPitch > 0) return std::round(FPitch);
    return std::round(natural * FFactor);
}

// Lays the block's text out as one line, indented, with the extra height of
// the line pitch split above and below the text so the caret stays centred.
void EditorLayout::layoutLine(const QTextBlock& block) const {
    QTextLayout* layout = block.layout();
    const qreal margin = document()->documentMargin();
    layout->setTextOption(document()->defaultTextOption());
    layout->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        // A huge width means the line never breaks, whatever the text option says.
        line.setLineWidth(1e7);
        const qreal height = lineHeightFor(line.height());
        // Half of the extra height goes above the text, floored: a pitch of 26 for a 17-pixel line
        // puts 4 pixels above and the other 5 below.
        const qreal above = height > line.height() ? std::floor((height - line.height()) / 2) : 0;
        line.setPosition(QPointF(margin + FIndent, y + above));
        // A pitch smaller than the natural height never squeezes lines; each step is at least the
        // line's own height.
        y += std::max(height, line.height());
    }
    layout->endLayout();
    if (layout->lineCount() > 0) {
        const QTextLine first = layout->lineAt(0);
        widenTo(first.x() + first.naturalTextWidth() + margin);
    }
}

void EditorLayout::widenTo(qreal width) const {
    // While the width is stale, documentSize rebuilds it from every block, so growing it here
    // would be wasted.
    if (FWidthStale || width <= FWidth) return;
    FWidth = width;
    // blockBoundingRect and documentSize are const but still reach this point, so the signal is
    // emitted through a const_cast.
    emit const_cast<EditorLayout*>(this)->documentSizeChanged(documentSize());
}

QSizeF EditorLayout::documentSize() const {
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    if (FWidthStale) {
        FWidthStale = false;
        FWidth = 0;
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            if (!layout || layout->lineCount() == 0) continue;
            const QTextLine line = layout->lineAt(0);
            FWidth =
                std::max(FWidth, line.x() + line.naturalTextWidth() + document()->documentMargin());
        }
    }
    size.setWidth(std::max(size.width(), FWidth));
    return size;
}

void EditorLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    // An insertion can only widen the text, and widenTo handles that. A removal may take away the
    // widest line, so the next documentSize scans every block again.
    if (charsRemoved > 0) FWidthStale = true;
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

QRectF EditorLayout::blockBoundingRect(const QTextBlock& block) const {
    if (!block.isValid()) return {};
    QTextLayout* layout = block.layout();
    // The base layout lays blocks out on its own (when the text changes);
    // a line not at our indent is one of those and is laid out again.
    if (layout->lineCount() == 0 || layout->lineAt(0).x() != document()->documentMargin() + FIndent)
        layoutLine(block);
    QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (!block.isVisible()) return rect;
    qreal height = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        height += std::max(lineHeightFor(line.height()), line.height());
    }
    // Only the last block carries the bottom document margin, so scrolling to the end leaves that
    // margin below the text.
    if (!block.next().isValid()) height += document()->documentMargin();
    rect.setHeight(height);
    return rect;
}

void EditorLayout::relayoutAll() {
    FWidth = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        block.layout()->clearLayout();
    requestUpdate();
    emit documentSizeChanged(documentSize());
}
