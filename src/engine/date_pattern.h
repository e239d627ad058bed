#pragma once

#include "engine/date_time.h"
#include "engine/regional_format.h"

#include <QLocale>
#include <QString>

// Formats a date-time by a pattern of case-insensitive letters:
//   c          the short date and, unless it is midnight, the long time
//   d dd       day; ddd dddd day name; ddddd short date; dddddd long date
//   m mm       month (minutes right after an h); mmm mmmm month name
//   yy yyyy    year in two or four digits
//   h hh  n nn  s ss  z zzz   hours, minutes, seconds, milliseconds
//   t tt       short time, long time
//   am/pm a/p  12-hour clock, shown as written; ampm the locale's texts
//   / :        the regional date and time separators
//   '...' "..." literal text; other characters stand for themselves.
// Names and the short and long forms come from the locale; an empty pattern
// is "c". The value must be a date of the years 1 to 9999.
QString formatDatePattern(const QString& pattern, TDateTime value, const QLocale& locale,
                          const RegionalFormat& format);
