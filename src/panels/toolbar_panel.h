#pragma once

#include "core/base/colors.h"

#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

// One key of the calculator toolbar: a single-line label in three
// background colours (normal, under the mouse, pressed) with a rounded
// border. Tag 0 marks keys of the toolbar file, -1000 the title and -1001
// the close key.
class TCalcLabel : public QLabel {
public:
    TCalcLabel(const QString& caption, QWidget* parent);

    TColor BgColor = 0, BgHotColor = 0, BgPressed = 0;
    TColor textColor = 0, hotTextColor = 0;
    // The panel's background and border colours behind the rounded corners.
    TColor cornerColor = 0, borderColor = 0, hotBorderColor = 0;
    int Tag = 0;
    bool small = false;
    bool ellipsis = true;
    // The key's command: what it types, or empty when it types its caption.
    QString command;
    // The command, or the trimmed caption when it has none, in lower case.
    QString commandKey;
    std::function<void(TCalcLabel*)> onClick;

    // The colour the key shows now.
    TColor shownColor() const { return FShown; }
    void showColor(TColor color, bool hot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor FShown = 0;
    bool FHot = false;
};

// The calculator toolbar: the title key (which opens the toolbar menu), the
// close key and the keys of the current toolbar file, laid out in rows. The
// window decides what clicks do through the callbacks.
class ToolbarPanel : public QWidget {
public:
    explicit ToolbarPanel(QWidget* parent);

    // (Re)creates all keys for the current toolbar setting, unless they
    // were built for it already.
    void BuildToolbar();
    // The next BuildToolbar builds again whatever it built before.
    void forceRebuild() { FBuiltFor = QStringLiteral("*"); }
    // Docks on the right (padding on the right) or the left.
    void setDockedRight(bool right);
    bool dockedRight() const { return FDockedRight; }

    static constexpr int sidePadding = 32;
    static constexpr int topPadding = 16;

    // The name the keys were built for.
    const QString& builtFor() const { return FBuiltFor; }
    TCalcLabel* title() const { return FTitle; }
    TCalcLabel* closeKey() const { return FClose; }
    const std::vector<TCalcLabel*>& keys() const { return FKeys; }
    // The first key captioned so; nullptr when there is none.
    TCalcLabel* key(const QString& caption) const;

    std::function<void(TCalcLabel*)> onClick;
    // A click on the outer edge.
    std::function<void()> onEdgeClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TCalcLabel* CreateToolbarButton(const QString& caption, const QString& hintTitle,
                                    const QString& command, int left, int top, int width,
                                    int height, bool small, bool adjust);
    void clearKeys();
    void placeTitleRow();

    QString FBuiltFor;
    bool FDockedRight = true;
    int FWidest = 0;
    QFont FFont;
    TCalcLabel* FTitle = nullptr;
    TCalcLabel* FClose = nullptr;
    std::vector<TCalcLabel*> FKeys;
};
