#pragma once

#include "engine/date_time.h"
#include "engine/regional_format.h"

#include <QString>

// Reads a date, a date and a time, or a time alone written in the given
// regional format: numbers separated by the date separator in the order of
// the short date format (a first number of three or more digits is a year,
// so year-first dates read everywhere), two numbers meaning day and month of
// the current year, two-digit years placed within 50 years of today; then
// hours, minutes, optional seconds with a fraction, and "AM"/"PM".
bool readRegionalDateTime(const QString& text, const RegionalFormat& format, TDateTime& value);
