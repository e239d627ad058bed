#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>

// A label that acts as a button: a click runs onClick, hovering shows the
// hover colours when they are set.
class ClickLabel : public QLabel {
public:
    explicit ClickLabel(const QString& text = QString(), QWidget* parent = nullptr);

    std::function<void(QMouseEvent*)> onClick;
    void setColors(const QColor& background, const QColor& text, const QColor& hoverBackground,
                   const QColor& hoverText);
    // A label that stays in its hot colours (the active tab).
    void setHot(bool hot);
    // A text wider than the label ends in "…" instead of being cut off.
    void setElided(bool elided);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyColors(bool hover);

    QColor FBackground, FText, FHoverBackground, FHoverText;
    bool FHot = false;
    bool FElided = false;
};

// One sheet tab: its name and the underline shown on the active tab.
class SheetTab : public QWidget {
public:
    SheetTab(const QString& name, QWidget* parent);
    ClickLabel* Label;
    QWidget* Underline;
    void setActive(bool active, const QColor& underline);
};

// A round page dot.
class PageDot : public QWidget {
public:
    explicit PageDot(QWidget* parent);
    std::function<void()> onClick;
    // The pointer entered (true) or left (false) the dot.
    std::function<void(bool)> onHover;
    void setColor(const QColor& color);
    const QColor& color() const { return FColor; }
    QSize sizeHint() const override { return {20, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor FColor;
};
