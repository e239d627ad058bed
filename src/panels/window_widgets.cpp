/*
 * Small widgets of the window that react to the pointer and report through callbacks set by their
 * owner. ClickLabel colours itself by changing its palette, so hover, the hot state and the set
 * colours all meet in applyColors. SheetTab pairs such a label with an underline whose fill marks
 * the active tab, and PageDot paints a filled circle in its colour.
 */
#include "panels/window_widgets.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAutoFillBackground(true);
}

void ClickLabel::setColors(const QColor& background, const QColor& text,
                           const QColor& hoverBackground, const QColor& hoverText) {
    FBackground = background;
    FText = text;
    FHoverBackground = hoverBackground;
    FHoverText = hoverText;
    // Recomputes at once, so new colours show even while the pointer rests on the label.
    applyColors(underMouse() && isEnabled());
}

void ClickLabel::setHot(bool hot) {
    FHot = hot;
    applyColors(underMouse() && isEnabled());
}

void ClickLabel::setElided(bool elided) {
    FElided = elided;
    update();
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    // The text area is the contents rectangle shrunk by the label's margin on every side.
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (!FElided || fontMetrics().horizontalAdvance(text()) <= box.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box, int(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
}

void ClickLabel::applyColors(bool hover) {
    // Until setColors gives a valid background, the palette is left to the style.
    if (!FBackground.isValid()) return;
    QPalette p = palette();
    p.setColor(QPalette::Window, hover ? FHoverBackground : FBackground);
    // A hot label keeps the hover text colour but its plain background, so the active tab differs
    // from a hovered one.
    p.setColor(QPalette::WindowText, hover || FHot ? FHoverText : FText);
    setPalette(p);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The click counts only when the button is released over the label; pressing and then dragging
    // off cancels it.
    if (onClick && isEnabled() && rect().contains(event->position().toPoint())) onClick(event);
}

void ClickLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (isEnabled()) applyColors(true);
}

void ClickLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    applyColors(false);
}

SheetTab::SheetTab(const QString& name, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Label = new ClickLabel(name, this);
    Label->setAlignment(Qt::AlignCenter);
    Label->setCursor(Qt::PointingHandCursor);
    Underline = new QWidget(this);
    Underline->setFixedHeight(2);
    Underline->setAutoFillBackground(true);
    layout->addWidget(Label, 1);
    layout->addWidget(Underline);
}

void SheetTab::setActive(bool active, const QColor& underline) {
    QPalette p = Underline->palette();
    // An inactive tab's underline gets no fill, so its 2 pixel height stays as empty space.
    p.setColor(QPalette::Window, active ? underline : Qt::transparent);
    Underline->setPalette(p);
    Underline->setAutoFillBackground(active);
    Label->setHot(active);
}

PageDot::PageDot(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(20, 16);
}

void PageDot::setColor(const QColor& color) {
    FColor = color;
    update();
}

void PageDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FColor);
    // A 10 by 10 circle at 5,3 leaves 5 pixels on each side and 3 above and below, so it is
    // centred in the fixed 20 by 16 size.
    painter.drawEllipse(QRectF(5, 3, 10, 10));
}

void PageDot::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (onClick && rect().contains(event->position().toPoint())) onClick();
}

void PageDot::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (onHover) onHover(true);
}

void PageDot::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (onHover) onHover(false);
}
