#pragma once

#include "core/row.h"

#include <QString>

// How a number result is shown as a percentage.
enum class PercentMode {
    None,       // a plain number
    Hundredths, // the value is a fraction (a "%" number): shown times 100
    AsIs,       // the value already counts percent (a "%" comment or unit)
};

// The text a line shows after its input for a number result: the result
// separator, the indicator and the formatted number with its unit. With the
// results aligned right the unit is padded to three characters, and a
// result without unit ends in four blanks, so numbers line up.
QString numberResultText(double value, const QString& unit, PercentMode percent);

// The text a line shows after its input for a text or error result.
QString textResultText(const QString& text);

// Rounds to the nearest whole number, halves to the even one.
int roundHalfEven(double x);
