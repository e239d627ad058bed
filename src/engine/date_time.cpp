/*
 * Converts between TDateTime serial day numbers and Qt dates and times, counting days from
 * 1899-12-30. Every decoder goes through splitValue, which rounds the value to whole milliseconds
 * and separates the day from the time of day, so decodeDate, decodeTime and hasTimeOfDay agree on
 * where a day ends.
 */
#include "engine/date_time.h"

#include <cmath>

namespace {

constexpr qint64 msecsPerDay = 86400000;

QDate epoch() {
    return QDate(1899, 12, 30);
}

// Days 0001-01-01 and 9999-12-31 as serial numbers.
constexpr qint64 firstDay = -693593;
constexpr qint64 lastDay = 2958465;

// The whole value in milliseconds, split into days and the time of day, with
// the sign carried by the days the way the serial numbers count.
bool splitValue(TDateTime value, qint64& day, qint64& msecs) {
    // One day of slack on each side lets a fraction on the first or last day pass this test; the
    // day itself is checked after the split.
    if (!std::isfinite(value) || value < double(firstDay - 1) || value > double(lastDay + 1))
        return false;
    // Rounding to the millisecond can carry into the next day: 0.9999999999 gives day 1 at time 0.
    // The split works on the magnitude, so -1.25 gives day -1 at 06:00 and -0.25 gives day 0 at
    // 06:00.
    const qint64 total = std::llround(std::fabs(value) * double(msecsPerDay));
    day = total / msecsPerDay;
    msecs = total % msecsPerDay;
    if (value < 0) day = -day;
    return day >= firstDay && day <= lastDay;
}

} // namespace

TDateTime encodeDate(const QDate& date) {
    if (!date.isValid()) return 0;
    return double(epoch().daysTo(date));
}

TDateTime combineDayAndTime(qint64 day, double timeFraction) {
    // Negative days subtract the fraction, so splitting the magnitude on decoding returns the same
    // time of day.
    return day < 0 ? double(day) - timeFraction : double(day) + timeFraction;
}

TDateTime encodeDateTime(const QDate& date, const QTime& time) {
    if (!date.isValid()) return 0;
    const double fraction = time.isValid() ? double(time.msecsSinceStartOfDay()) / msecsPerDay : 0;
    return combineDayAndTime(epoch().daysTo(date), fraction);
}

TDateTime encodeDateTime(const QDateTime& dateTime) {
    return encodeDateTime(dateTime.date(), dateTime.time());
}

QDate decodeDate(TDateTime value) {
    qint64 day = 0, msecs = 0;
    if (!splitValue(value, day, msecs)) return {};
    return epoch().addDays(day);
}

QTime decodeTime(TDateTime value) {
    qint64 day = 0, msecs = 0;
    if (!splitValue(value, day, msecs)) return {};
    return QTime::fromMSecsSinceStartOfDay(int(msecs));
}

QDateTime decodeDateTime(TDateTime value) {
    const QDate date = decodeDate(value);
    if (!date.isValid()) return {};
    return QDateTime(date, decodeTime(value));
}

bool hasTimeOfDay(TDateTime value) {
    qint64 day = 0, msecs = 0;
    return splitValue(value, day, msecs) && msecs != 0;
}
