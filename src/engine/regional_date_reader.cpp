/*
 * Reads typed date and time text under a RegionalFormat with a small cursor, Scanner.
 * readRegionalDateTime trims the text, tries scanDate and then scanTime, and accepts the text only
 * when the cursor reaches its end. scanDate picks the meaning of each number from the order in the
 * short date pattern. The result is a TDateTime: a date with time through encodeDateTime, or for a
 * time alone a fraction of a day.
 */
#include "engine/regional_date_reader.h"

#include <array>

namespace {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The order follows the first positions of d, M and y. Year-first needs y before both others,
// "MM/dd/yyyy" gives month-first, and every other pattern counts as day-first.
DateOrder dateOrderOf(const QString& pattern) {
    const auto d = pattern.indexOf(QChar('d'));
    const auto m = pattern.indexOf(QChar('M'));
    const auto y = pattern.indexOf(QChar('y'));
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m)) return DateOrder::YearMonthDay;
    if (m >= 0 && d >= 0 && m < d) return DateOrder::MonthDayYear;
    return DateOrder::DayMonthYear;
}

// A cursor over the text being read.
struct Scanner {
    // This refers to the caller's text; readRegionalDateTime keeps its trimmed copy alive for the
    // whole scan.
    const QString& text;
    int pos = 0;

    void skipBlanks() {
        while (pos < text.size() && text[pos] == QChar(' '))
            ++pos;
    }
    bool atEnd() const { return pos >= text.size(); }
    bool take(QChar c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // A run of up to 9 digits; digits counts them.
    bool number(int& value, int& digits) {
        const int start = pos;
        while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128)
            ++pos;
        digits = pos - start;
        // Nine digits at most keeps toInt within int range. On failure the cursor is left unmoved.
        if (digits == 0 || digits > 9) {
            pos = start;
            return false;
        }
        value = text.mid(start, digits).toInt();
        return true;
    }
    bool takeWord(const char* word) {
        const QString w = QString::fromLatin1(word);
        // The match ignores case, so "am" and "Pm" are accepted.
        if (text.mid(pos, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        pos += int(w.size());
        return true;
    }
};

// Places the year in the hundred years that start 50 years before the current one. If that start
// were 1975, "80" gives 1980, and "10" gives 1910, which is before the start and so becomes 2010.
int expandTwoDigitYear(int year) {
    const int centuryBase = QDate::currentDate().year() - 50;
    year += centuryBase / 100 * 100;
    if (year < centuryBase) year += 100;
    return year;
}

bool scanDate(Scanner& s, const RegionalFormat& format, QDate& date) {
    std::array<int, 3> n{0, 0, 0};
    std::array<int, 3> len{0, 0, 0};
    const int start = s.pos;
    // At least two numbers with a separator are needed. Otherwise the cursor goes back and the
    // text is tried as a time.
    if (!s.number(n[0], len[0]) || !s.take(format.dateSeparator) || !s.number(n[1], len[1])) {
        s.pos = start;
        return false;
    }
    DateOrder order = dateOrderOf(format.shortDateFormat);
    // With only two numbers, the current year is assumed.
    int year = QDate::currentDate().year(), month = 0, day = 0;
    if (s.take(format.dateSeparator) && s.number(n[2], len[2])) {
        // A first number of three or more digits, such as 1999, forces year-first whatever the
        // locale says.
        if (len[0] > 2) order = DateOrder::YearMonthDay;
        const int y = order == DateOrder::YearMonthDay ? 0 : 2;
        year = n[y];
        // Years written with more than two digits are taken literally.
        if (len[y] <= 2) year = expandTwoDigitYear(year);
        month = order == DateOrder::DayMonthYear   ? n[1]
                : order == DateOrder::MonthDayYear ? n[0]
                                                   : n[1];
        day = order == DateOrder::DayMonthYear   ? n[0]
              : order == DateOrder::MonthDayYear ? n[1]
                                                 : n[2];
    } else {
        // With two numbers, year-first patterns are read like month-first ones.
        month = order == DateOrder::DayMonthYear ? n[1] : n[0];
        day = order == DateOrder::DayMonthYear ? n[0] : n[1];
    }
    // A separator after the last number is allowed, as in "10.3." with a "." separator.
    s.take(format.dateSeparator);
    date = QDate(year, month, day);
    // An impossible date such as month 13 or 30 February fails and rewinds, so the text is then
    // read as a time.
    if (!date.isValid()) s.pos = start;
    return date.isValid();
}

// Milliseconds from a decimal fraction of a second: ".5" is 500 ms.
bool scanFraction(Scanner& s, int& msec) {
    int value = 0, digits = 0;
    if (!s.take(QChar('.'))) return true;
    if (!s.number(value, digits)) return false;
    const QString text = QString::number(value).rightJustified(digits, QChar('0'));
    // The number loses leading zeros, so rightJustified restores them: ".05" gives "05", padded to
    // "0500", cut to "050", which is 50 ms. Digits past the third are truncated.
    msec = (text + QStringLiteral("00")).left(3).toInt();
    return true;
}

// Hours with optional minutes, seconds and fraction, then an optional
// AM/PM; a bare hour needs AM or PM.
bool scanTime(Scanner& s, const RegionalFormat& format, QTime& time) {
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    if (!s.number(hour, digits)) return false;
    bool hasMinutes = false;
    if (s.take(format.timeSeparator)) {
        if (!s.number(minute, digits)) return false;
        hasMinutes = true;
        // Seconds are read only after a second separator, and a separator with no number after it
        // fails the time.
        if (s.take(format.timeSeparator) && (!s.number(second, digits) || !scanFraction(s, msec)))
            return false;
    }
    s.skipBlanks();
    if (s.takeWord("AM") || s.takeWord("PM")) {
        // takeWord has just moved past two letters, so the character two back is the A or P.
        const bool pm = s.text[s.pos - 2].toUpper() == QChar('P');
        if (hour < 1 || hour > 12) return false;
        // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (!hasMinutes) {
        // A bare hour without AM or PM is no time, so a lone number is rejected.
        return false;
    }
    // QTime rejects values such as hour 24 or minute 60.
    time = QTime(hour, minute, second, msec);
    return time.isValid();
}

} // namespace

bool readRegionalDateTime(const QString& text, const RegionalFormat& format, TDateTime& value) {
    const QString trimmed = text.trimmed();
    Scanner s{trimmed};
    QDate date;
    QTime time;
    const bool hasDate = scanDate(s, format, date);
    s.skipBlanks();
    // A time is only tried when text remains after the date.
    const bool hasTime = !s.atEnd() && scanTime(s, format, time);
    s.skipBlanks();
    if (!s.atEnd() || (!hasDate && !hasTime)) return false;
    if (!hasDate) {
        // A time alone is a fraction of a day: 18:00 gives 0.75.
        value = double(time.msecsSinceStartOfDay()) / 86400000.0;
        return true;
    }
    // A date without a time means midnight.
    value = encodeDateTime(date, hasTime ? time : QTime(0, 0));
    return true;
}
