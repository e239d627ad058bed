#pragma once

#include <QString>

// Whether the whole text is a number for the lenient reader, which takes "."
// or "," or the regional separator as the decimal separator and accepts
// groups of three digits: "1,234.56", "1.234,56" and "1 234,56" are numbers,
// "12,34,5" and "2 * y" are not. A declaration whose expression is such a
// number is a constant.
bool isLenientNumber(const QString& text);

// Where the user's decimal separator is a comma, "1,5" in an expression is
// one and a half: each number written with a decimal comma (a comma between
// digits, no blank after it) is given the engine's decimal point, and its
// groups of three lose their dots when the thousands separator is a dot
// ("1.250,5" is 1250.5). A comma followed by a blank stays the separator of
// arguments, as does ";". Quoted text and every other form stay as they are;
// with a decimal point nothing changes.
QString readDecimalCommas(const QString& AExpr);
