#pragma once

#include <QChar>
#include <QString>

// True when every character is a blank, "+", ",", "-", ".", a digit, "E",
// "e", or the regional thousands or decimal separator; true for "".
bool IsNumberText(const QString& text);

// Reads a number whose decimal separator may be ".", "," or the regional
// one, with optional grouping: "1,234.56", "1.234,56" and "1 234,56" are all
// 1234.56, "1,234,567" is 1234567, a single separator is the decimal one
// ("1,234" is 1.234). decSep is the separator the text was read with.
bool ReadFloatFlexible(const QString& text, double& value, QChar& decSep);
bool TryReadFloat(const QString& text, double& value);
// The number, or def when the text does not read.
double ReadFloatDef(const QString& text, double def);

// A plain number with the given decimal separator and no grouping:
// surrounding blanks, an optional sign, digits with an optional fraction and
// an optional exponent. Fails on overflow.
bool readFloatWithSeparator(const QString& text, QChar decSep, double& value);
