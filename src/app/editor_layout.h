#pragma once

#include <QPlainTextDocumentLayout>

// The plain-text layout with what the results column needs on top: a fixed
// line pitch (single, one and a half, double or an exact distance) and a
// first-line indent. Lines never wrap, so every block is one line and the
// indent shifts the whole line.
class EditorLayout : public QPlainTextDocumentLayout {
public:
    explicit EditorLayout(QTextDocument* document);

    // The pitch of one line in pixels; 0 keeps the font's own line height.
    void setLinePitch(qreal pixels, qreal factor);
    void setIndent(qreal pixels);
    qreal indent() const { return FIndent; }

    QRectF blockBoundingRect(const QTextBlock& block) const override;
    // As wide as the widest line laid out, so the horizontal scroll bar can
    // reach the end of every line (and its result).
    QSizeF documentSize() const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void widenTo(qreal width) const;
    qreal lineHeightFor(qreal natural) const;
    void layoutLine(const QTextBlock& block) const;
    void relayoutAll();

    qreal FPitch = 0;  // exact pitch in pixels, when set
    qreal FFactor = 1; // multiple of the natural height otherwise
    qreal FIndent = 0;
    mutable qreal FWidth = 0;         // the widest line laid out
    mutable bool FWidthStale = false; // text went: the widest may be gone
};
