#pragma once

#include <QString>

// Whether the whole text is a number for the lenient reader, which takes "."
// or "," or the regional separator as the decimal separator and accepts
// groups of three digits: "1,234.56", "1.234,56" and "1 234,56" are numbers,
// "12,34,5" and "2 * y" are not. A declaration whose expression is such a
// number is a constant.
bool isLenientNumber(const QString& text);
