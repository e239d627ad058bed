#pragma once

#include <QChar>
#include <QString>

// Formats one number by a printf-style pattern. The pattern is read here and
// never handed to the C library, so no pattern can read a missing argument or
// write through one. Each conversion is
//   "%" [index ":"] [flags "-", "+", " ", "0"] [width] ["." precision] type
// with the types
//   f F    fixed point, 6 decimals unless the precision says otherwise
//   e E    scientific, "1.234500e+03"
//   g G    the shorter of the two, precision = significant digits
//   n N    fixed point with thousands grouped, 2 decimals by default
//   m M    like n with the currency symbol of the locale
// and "%%" is a percent sign. The pattern must take exactly the one number:
// at least one conversion, and every conversion on argument 0 (the first
// without an index, or any with the index 0). Anything else, a "*" width and
// widths or precisions beyond 999 raise a ConversionError.
// Thousands are grouped with thousandSeparator (null: not grouped).
QString formatPrintfPattern(const QString& pattern, double value, QChar thousandSeparator);
