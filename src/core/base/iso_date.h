#pragma once

#include "core/base/date_time.h"

#include <QString>

// Reference dates in the document file are written "yyyy-mm-dd". These cover
// the date part only, which is all a reference date uses.

// "yyyy-mm-dd" for the date part of the value; empty for 0.
QString isoDateText(TDateTime date);
// The date read from "yyyy-mm-dd" (anything after the day is ignored): a year
// that does not read, or 0, gives 0; a month outside 1..12 gives 1 January of
// the year; a day outside 1..31 gives the first of the month; an impossible
// date such as 2024-02-30, or a text of 2 characters or fewer, gives def.
TDateTime readIsoDate(const QString& text, TDateTime def);
