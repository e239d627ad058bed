// ReadDateFlexible: the tolerant date reader for dates typed or pasted by
// the user.
#include "engine/date_utils.h"
#include "engine/regional_date_reader.h"

#include <QTimeZone>

namespace {

// "dd-Mon-yy" with English month abbreviations, as some banks and
// spreadsheets export dates; 0 when the text has another form.
TDateTime readMonthNameDate(const QString& text, TDateTime def) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Positions are fixed: two-digit day, "-" at index 2, three-letter month, "-" at index 6,
    // two-digit year, as in 05-Mar-24.
    if (text.size() != 9 || text[2] != QChar('-') || text[6] != QChar('-')) return 0;
    bool dayOk = false, yearOk = false;
    const int day = text.mid(0, 2).toInt(&dayOk);
    int year = text.mid(7, 2).toInt(&yearOk);
    if (!dayOk || !yearOk || day <= 0) return 0;
    // Two-digit years pivot at 51: 24 becomes 2024 and 51 becomes 1951.
    year += year < 51 ? 2000 : 1900;
    const QString name = text.mid(3, 3);
    for (int month = 1; month <= 12; ++month) {
        // Month names match with case, so "mar" is not read.
        if (name == QLatin1String(months[month - 1])) {
            const QDate date(year, month, day);
            // A known month with an impossible day, such as 31-Feb-24, gives def rather than 0.
            return date.isValid() ? encodeDate(date) : def;
        }
    }
    return 0;
}

enum class LocalTimeKind { Unique, Ambiguous, Skipped };

// Whether a wall-clock time occurs once, twice (the hour repeated when
// clocks go back) or never (the hour skipped when they go forward).
LocalTimeKind localTimeKind(const QDateTime& wallClock, const QTimeZone& zone) {
    // The wall-clock fields are read as if they were UTC, giving a seconds value that can be
    // shifted by each candidate offset.
    const qint64 asUtc = QDateTime(wallClock.date(), wallClock.time(), Qt::UTC).toSecsSinceEpoch();
    const auto offsetAt = [&zone](qint64 secs) {
        return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC));
    };
    // The zone's offsets a day before and a day after stand for the two sides of any nearby
    // transition.
    const int before = offsetAt(asUtc - 86400);
    const int after = offsetAt(asUtc + 86400);
    int matches = 0;
    for (int offset : {before, after}) {
        // An offset fits when the instant "wall clock minus offset" has that same offset. With
        // equal offsets only one is tried, so a time with no nearby change gives Unique.
        if (offsetAt(asUtc - offset) == offset) ++matches;
        if (before == after) break;
    }
    if (matches == 0) return LocalTimeKind::Skipped;
    return matches == 2 ? LocalTimeKind::Ambiguous : LocalTimeKind::Unique;
}

} // namespace

TDateTime adjustForDaylightSaving(TDateTime value, const QTimeZone& zone) {
    // Values up to 1, values without a time of day and invalid zones are returned unchanged.
    if (value <= 1 || !hasTimeOfDay(value) || !zone.isValid()) return value;
    const QDateTime wallClock = decodeDateTime(value);
    if (!wallClock.isValid()) return value;
    // An ambiguous time moves an hour earlier; a skipped time moves an hour later, past the gap.
    switch (localTimeKind(wallClock, zone)) {
    case LocalTimeKind::Ambiguous:
        return value - 1.0 / 24;
    case LocalTimeKind::Skipped:
        return value + 1.0 / 24;
    case LocalTimeKind::Unique:
        break;
    }
    return value;
}

TDateTime ReadDateFlexible(const QString& text, TDateTime def, bool allowMonthNames,
                           bool adjustDST) {
    const RegionalFormat& format = regionalFormat();
    TDateTime value = 0;
    // When the regional reading fails, "-", "." and "/" are replaced by the regional separator and
    // the reading is tried again; with separator ".", 3/4/2024 becomes 3.4.2024.
    if (!readRegionalDateTime(text, format, value)) {
        QString unified = text;
        for (QChar c : {QChar('-'), QChar('.'), QChar('/')})
            unified.replace(c, format.dateSeparator);
        if (!readRegionalDateTime(unified, format, value)) value = def;
    }
    // Only a value of 0 goes on to ISO and then to month names. A failed regional reading sets
    // value to def, so a nonzero def skips these forms.
    if (value == 0) value = IsoTextToDateTime(text, def, false);
    if (value == 0 && allowMonthNames) value = readMonthNameDate(text, def);
    if (adjustDST) value = adjustForDaylightSaving(value, QTimeZone::systemTimeZone());
    return value;
}
