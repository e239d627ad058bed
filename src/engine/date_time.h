#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A date-time as days since 1899-12-30 with the time of day as the fraction.
// Days before that date are negative and the fraction still counts forward
// from midnight: -1.25 is 1899-12-29 06:00.
using TDateTime = double;

// The serial number of a date; 0 for an invalid date.
TDateTime encodeDate(const QDate& date);
// The date and time combined; the time adds to a positive day and subtracts
// from a negative one so the fraction keeps meaning "time of day".
TDateTime encodeDateTime(const QDate& date, const QTime& time);
TDateTime encodeDateTime(const QDateTime& dateTime);
// Combines a day number with a time of day given as a fraction 0 <= f < 1.
TDateTime combineDayAndTime(qint64 day, double timeFraction);

// The date part; invalid for a value that is not finite or lies outside
// the years 1 to 9999.
QDate decodeDate(TDateTime value);
// The time of day, rounded to the millisecond.
QTime decodeTime(TDateTime value);
// Date and time as a local date-time without zone conversion.
QDateTime decodeDateTime(TDateTime value);

// True when the value carries a time of day other than midnight.
bool hasTimeOfDay(TDateTime value);
