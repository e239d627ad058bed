#pragma once

#include "core/calc/row.h"

#include <QString>

// The line with blanks put around the operators of its expression part, as
// the row analysed it: 1+2 becomes 1 + 2, f(a,b) becomes f(a, b). The title
// and the comment are left alone, and so is quoted text. When caretColumn is
// given (the caret is on this line), it is moved right by each blank
// inserted before it.
QString spaceOperators(const QString& raw, const TVRow& row, int* caretColumn = nullptr);
