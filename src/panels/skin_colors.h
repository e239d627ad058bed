#pragma once

#include "core/colors.h"

#include <QColor>

inline QColor toQColor(TColor color) {
    return QColor(redOf(color), greenOf(color), blueOf(color));
}
