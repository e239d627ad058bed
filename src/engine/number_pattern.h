#pragma once

#include <QChar>
#include <QString>

// Formats a number by a picture pattern:
//   "0"  a digit, shown also when it is a leading or trailing zero
//   "#"  a digit, shown only when significant
//   "."  the decimal point (always "."), "," anywhere: group the thousands
//   "E+0", "E-0" (or "e"): scientific notation; "+" shows the sign of the
//        exponent always, "-" only when negative; the zeros give its least
//        number of digits
//   ';'  separates the sections for positive, negative and zero values
//   '...' and "..." literal text; any other character stands for itself.
// An empty pattern gives the general number text. A number with more than 18
// digits before the point gives the general text unless the section is
// scientific. thousandSeparator null means no grouping.
QString formatNumberPattern(const QString& pattern, double value, QChar thousandSeparator);
