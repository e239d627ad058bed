#pragma once

#include "core/calc/row.h"

#include <QString>

// The separator characters: a single line and a double line.
constexpr QChar singleSeparatorChar = QChar(0x2014);
constexpr QChar doubleSeparatorChar = QChar(0x2550);

// Decides what a line is (its results already removed) and fills the input
// fields of the row, the result kind an evaluation is to fill (vrValue or
// vrTotalValue; vrEmpty for silent declarations, functions and titles) and
// R_Value 1 for separator lines. caretAfterFirst tells that the caret stands
// right after the first character of this line (a "=" typed there starts a
// double separator). Returns the line as it is to be stored: a typed
// separator is widened into separator characters, every other line comes back
// unchanged. Commands, configuration lines and sheet headers are only
// recognised here; acting on them is the caller's part.
QString classifyLine(const QString& raw, bool caretAfterFirst, TVRow& row);

// The characters of an expression above code 255 as identifiers "SYM_" and
// the character's code, so that a declared symbol and its uses meet.
QString symbolsToIdentifiers(const QString& expr);
