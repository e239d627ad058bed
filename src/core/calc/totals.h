#pragma once

#include "core/base/date_time.h"

#include <QString>

class TVDocument;
class TVRowList;
struct TVRow;

// The value of a total line ("sum", "average", "subtotal" ... and the rest
// of the line applied to it, as in "sum in EUR") over ARows, the rows above
// it; also the status-bar total over all rows of a sheet. Units and
// currencies of the rows are reconciled: amounts are carried on in the
// currency of the higher line, lengths in the larger unit. AUnit receives the
// unit or currency code (empty for count and product); AErrorText is empty or
// an error beginning with "!". The period start dates the exchange rates and
// the evaluation of the rest; ADoc may be null (the rest is then ignored).
// The rows keep what each block adds up to as they are appended, so a total
// costs the same at the foot of a block of any length.
double ComputeTotal(const QString& AText, QString& AUnit, QString& AErrorText,
                    const TVRowList* ARows, TDateTime APeriodStart, TDateTime APeriodEnd,
                    TVDocument* ADoc, int ASheetIndex);

// The same total found by walking back from the foot of the rows one row at
// a time: the reference the totals gathered per block must agree with.
double ComputeTotalByWalk(const QString& AText, QString& AUnit, QString& AErrorText,
                          const TVRowList* ARows, TDateTime APeriodStart, TDateTime APeriodEnd,
                          TVDocument* ADoc, int ASheetIndex);

// The message after "!ERR: " when the rows' units cannot be added up.
QString unitsMismatchMessage();

// A line of words alone, without a digit, an operator or a reference: when
// it does not calculate it is a heading in plain words.
bool isWordsAlone(const TVRow& row);
