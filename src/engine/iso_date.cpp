// Reading ISO 8601 dates and times (IsoTextToDateTime) and writing dates.
#include "engine/date_utils.h"

#include <QDateTime>
#include <cmath>

namespace {

constexpr int minutesPerDay = 24 * 60;

// The number in `length` characters from 1-based position `pos` (fewer when
// the text ends first); `bad` when they are not all digits.
int numberAt(const QString& text, int pos, int length, int bad) {
    const QString part = text.mid(pos - 1, length);
    if (part.isEmpty()) return bad;
    for (QChar c : part) {
        if (c < QChar('0') || c > QChar('9')) return bad;
    }
    return part.toInt();
}

QChar charAt(const QString& text, int pos) {
    return pos >= 1 && pos <= text.size() ? text[pos - 1] : QChar();
}

bool isSign(QChar c) {
    return c == QChar('+') || c == QChar('-');
}

int inRange(int value, int low, int high) {
    return value >= low && value <= high ? value : 0;
}

// A clock "hh:mm[:ss[.fff]]" with an optional zone, positions 1-based.
struct Clock {
    int hour = 0, minute = 0, second = 0, msec = 0;
    int zonePos = 0;
};

// Seconds, milliseconds and the position of a zone offset; hours and
// minutes have been read and checked by the caller.
void readClockTail(const QString& t, Clock& clock) {
    const int len = int(t.size());
    if (len <= 6 || charAt(t, 6) == QChar('Z')) return;
    if (isSign(charAt(t, 6))) {
        clock.zonePos = 6;
        return;
    }
    clock.second = inRange(numberAt(t, 7, 2, -1), 0, 59);
    if (len <= 9 || charAt(t, 9) == QChar('Z')) return;
    if (isSign(charAt(t, 9))) {
        clock.zonePos = 9;
        return;
    }
    const int p = int(std::max(t.lastIndexOf(QChar('+')), t.lastIndexOf(QChar('-')))) + 1;
    if (p == 0) {
        clock.msec = numberAt(t, 10, len, 0);
    } else if (p > 10) {
        clock.msec = numberAt(t, 10, p - 10, 0);
        clock.zonePos = p;
    }
}

// The zone offset in minutes, positive east of UTC.
int zoneOffsetMinutes(const QString& t, int pos) {
    const int hours = inRange(numberAt(t, pos + 1, 2, -1), 0, 23);
    const int minutes = inRange(numberAt(t, pos + 4, 2, -1), 0, 59);
    const int offset = hours * 60 + minutes;
    return charAt(t, pos) == QChar('-') ? -offset : offset;
}

// Minutes of the day after moving to UTC; dayShift gets the day change.
int toUtcMinutes(const Clock& clock, const QString& t, int& dayShift) {
    int total = clock.hour * 60 + clock.minute - zoneOffsetMinutes(t, clock.zonePos);
    dayShift = int(std::floor(double(total) / minutesPerDay));
    total -= dayShift * minutesPerDay;
    return total;
}

// The time of day as a fraction, or -1 when it is no valid time.
double clockFraction(const Clock& clock, const QString& t, bool toUTC, int& dayShift) {
    dayShift = 0;
    int hour = clock.hour, minute = clock.minute;
    if (toUTC && clock.zonePos > 0) {
        const int total = toUtcMinutes(clock, t, dayShift);
        hour = total / 60;
        minute = total % 60;
    }
    const QTime time(hour, minute, clock.second, clock.msec);
    if (!time.isValid()) return -1;
    return double(time.msecsSinceStartOfDay()) / 86400000.0;
}

bool readHourMinute(const QString& t, Clock& clock) {
    clock.hour = numberAt(t, 1, 2, -1);
    clock.minute = numberAt(t, 4, 2, -1);
    return clock.hour >= 0 && clock.hour <= 23 && clock.minute >= 0 && clock.minute <= 59;
}

TDateTime readTimeOnly(const QString& t, TDateTime def, bool toUTC) {
    Clock clock;
    if (!readHourMinute(t, clock)) return def;
    readClockTail(t, clock);
    int dayShift = 0; // a time alone keeps no day change
    const double fraction = clockFraction(clock, t, toUTC, dayShift);
    return fraction < 0 ? def : fraction;
}

// A "Z" time with a fraction is read by the full ISO reader so the fraction
// counts as a decimal fraction of a second.
TDateTime readFullIso(const QString& text, TDateTime def, bool toUTC) {
    const QDateTime utc = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!utc.isValid()) return def;
    return encodeDateTime(toUTC ? utc.toUTC() : utc.toLocalTime());
}

bool hasZuluFraction(const QString& clockText) {
    return clockText.endsWith(QChar('Z')) && clockText.size() > 9 &&
           charAt(clockText, 9) != QChar('Z') && !isSign(charAt(clockText, 9)) &&
           charAt(clockText, 6) != QChar('Z') && !isSign(charAt(clockText, 6));
}

TDateTime readDate(const QString& t, TDateTime def, bool toUTC) {
    const int year = numberAt(t, 1, 4, 0);
    if (year <= 0) return 0;
    const int month = numberAt(t, 6, 2, -1);
    if (month < 1 || month > 12) return encodeDate(QDate(year, 1, 1));
    const int day = numberAt(t, 9, 2, -1);
    if (day < 1 || day > 31) return encodeDate(QDate(year, month, 1));
    const QDate date(year, month, day);
    if (!date.isValid()) return def;
    const qint64 dayNumber = qint64(encodeDate(date));
    if (t.size() <= 11) return double(dayNumber);
    const QString clockText = t.mid(11);
    Clock clock;
    if (!readHourMinute(clockText, clock)) return double(dayNumber);
    if (hasZuluFraction(clockText)) return readFullIso(t, def, toUTC);
    readClockTail(clockText, clock);
    int dayShift = 0;
    const double fraction = clockFraction(clock, clockText, toUTC, dayShift);
    if (fraction < 0) return double(dayNumber);
    return combineDayAndTime(dayNumber + dayShift, fraction);
}

} // namespace

QString DateToIsoText(TDateTime date) {
    if (date == 0) return {};
    const QDate d = decodeDate(date);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

TDateTime IsoTextToDateTime(const QString& text, TDateTime def, bool toUTC) {
    if (text.size() <= 2) return def;
    if (text[2] == QChar(':')) return readTimeOnly(text, def, toUTC);
    return readDate(text, def, toUTC);
}
