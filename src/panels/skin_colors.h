#pragma once

#include "core/base/colors.h"
#include "core/library/library_tree.h"
#include "core/settings/app_options.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

inline QColor toQColor(TColor color) {
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

// A panel of the window in two colours: its background (also of its fields
// and buttons) and its text.
inline void paintPanelColors(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, background);
    p.setColor(QPalette::ButtonText, text);
    widget->setPalette(p);
}

// The colour of the two colours' mean.
inline QColor halfway(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// The skin's text colour of a library entry's kind, as the editor colours
// the same things in a sheet.
inline QColor libraryKindColor(TVLibInfoKind kind) {
    const TAppSkin& skin = AppOptions.Skin;
    switch (kind) {
    case likFormula:
        return toQColor(skin.variable);
    case likConstant:
    case likFunction:
        return toQColor(skin.funcId);
    case likOperator:
        return toQColor(skin.normalOp);
    case likUnit:
    case likCurrency:
        return toQColor(skin.exprUnit);
    case likSnippet:
    case likSample:
        return toQColor(skin.title);
    case likDocument:
        return toQColor(skin.plainText);
    case likCommand:
        return toQColor(skin.command);
    case likConfig:
        return toQColor(skin.config);
    }
    return toQColor(skin.plainText);
}
