#pragma once

#include "core/calc/row.h"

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

// The result an editor line shows, as a number would be read from it: the
// text after its result separator and indicator, without the unit or
// currency word at its end ("1 234,50 EUR" gives "1 234,50"); empty for a
// line without a result.
QString lineResultNumberText(const QString& line);
// That text read as a number; false for a line without a number result.
bool lineResultNumber(const QString& line, double& value);
