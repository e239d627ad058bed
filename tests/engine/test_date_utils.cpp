/*
 * Tests date and time helpers that work on serial numbers: whole days counted from 1899-12-30,
 * plus the time of day as a fraction. The helpers at and clock build expected serials through
 * encodeDateTime and QTime. def marks the cases where reading must fail and return the given
 * default. ISO reading is checked with and without conversion to UTC, flexible reading under
 * several regional formats made active by RegionalFormatScope, and the daylight-saving adjustment
 * on Berlin's two switch days of 2024.
 */
#include "engine/date_utils.h"
#include "engine/regional_format.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

constexpr double def = -7; // a default no case yields by accident
// One millisecond as a fraction of a day, since a day has 86,400,000 ms. The comparisons allow
// half of it.
constexpr double msec = 1.0 / 86400000;

double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return encodeDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// A time with no date: 10:30 is 37,800,000 ms, which is 0.4375 of a day.
double clock(int h, int mi, int s = 0, int ms = 0) {
    return double(QTime(h, mi, s, ms).msecsSinceStartOfDay()) * msec;
}

// 1900-01-01 is 2 days after day 0. For a day before day 0 the time adds to the magnitude, so
// 06:00 on day -1 is -1.25, and decoding splits that back into the same date and time.
TEST(DateTimeSerial, CountsDaysFrom1899WithTimeAsFraction) {
    EXPECT_EQ(at(1899, 12, 30), 0);
    EXPECT_EQ(at(1900, 1, 1), 2);
    EXPECT_DOUBLE_EQ(at(1899, 12, 29, 6), -1.25);
    EXPECT_EQ(decodeDate(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(decodeTime(-1.25), QTime(6, 0));
    EXPECT_FALSE(decodeDate(std::nan("")).isValid());
    EXPECT_FALSE(decodeDate(1e12).isValid());
}

// Only the date part is written. The serial 0 and the out-of-range 1e300 both give empty text.
TEST(DateToIsoText, WritesTheDatePartOnly) {
    EXPECT_EQ(DateToIsoText(0), "");
    EXPECT_EQ(DateToIsoText(at(2024, 1, 1)), "2024-01-01");
    EXPECT_EQ(DateToIsoText(at(2024, 1, 1, 23, 59)), "2024-01-01");
    EXPECT_EQ(DateToIsoText(-1.25), "1899-12-29");
    EXPECT_EQ(DateToIsoText(1e300), "");
}

struct IsoCase {
    const char* text;
    bool toUTC;
    double expected;
};

class IsoTextToDateTimeTest : public testing::TestWithParam<IsoCase> {};

TEST_P(IsoTextToDateTimeTest, Reads) {
    const IsoCase& c = GetParam();
    EXPECT_NEAR(IsoTextToDateTime(QString::fromUtf8(c.text), def, c.toUTC), c.expected, msec / 2)
        << c.text << (c.toUTC ? " (UTC)" : "");
}

// With toUTC the offset is subtracted and may cross midnight: 01:30+02:00 becomes 23:30 of the day
// before, and 23:30-01:15 becomes 00:45 of the next year. A time alone wraps within the day, so
// 01:00+02:00 gives 23:00. Without toUTC the offset is ignored. More than three fraction digits,
// or a time alone of 24:00 or 10:60, gives the default.
INSTANTIATE_TEST_SUITE_P(
    Table, IsoTextToDateTimeTest,
    testing::Values(
        IsoCase{"", false, def}, IsoCase{"24", false, def},
        IsoCase{"2024-01-05", false, at(2024, 1, 5)}, IsoCase{"2024-02-30", false, def},
        IsoCase{"2024-13-05", false, at(2024, 1, 1)}, IsoCase{"2024-xx-05", false, at(2024, 1, 1)},
        IsoCase{"2024-02-32", false, at(2024, 2, 1)}, IsoCase{"0000-01-01", false, 0},
        IsoCase{"abcd-01-01", false, 0}, IsoCase{"2024-01-01T10:30", false, at(2024, 1, 1, 10, 30)},
        IsoCase{"2024-01-01 10:30:15", false, at(2024, 1, 1, 10, 30, 15)},
        IsoCase{"2024-01-01T25:30", false, at(2024, 1, 1)},
        IsoCase{"2024-01-01T10:30:15.250", false, at(2024, 1, 1, 10, 30, 15, 250)},
        IsoCase{"2024-01-01T10:30:15.250+02:00", false, at(2024, 1, 1, 10, 30, 15, 250)},
        IsoCase{"2024-01-01T10:30:15.250+02:00", true, at(2024, 1, 1, 8, 30, 15, 250)},
        IsoCase{"2024-01-01T01:30+02:00", true, at(2023, 12, 31, 23, 30)},
        IsoCase{"2024-12-31T23:30:00-01:15", true, at(2025, 1, 1, 0, 45)},
        IsoCase{"2024-01-01T10:30:15Z", true, at(2024, 1, 1, 10, 30, 15)},
        IsoCase{"2024-01-01T10:30:15.5Z", true, at(2024, 1, 1, 10, 30, 15, 500)},
        IsoCase{"2024-01-01T10:30:15.5X", false, at(2024, 1, 1, 10, 30, 15)},
        IsoCase{"10:30", false, clock(10, 30)}, IsoCase{"10:30:15", false, clock(10, 30, 15)},
        IsoCase{"10:30:15.5", false, clock(10, 30, 15, 5)},
        IsoCase{"10:30:15.500", false, clock(10, 30, 15, 500)},
        IsoCase{"10:30:15.1234", false, def}, IsoCase{"10:30+02:00", false, clock(10, 30)},
        IsoCase{"10:30+02:00", true, clock(8, 30)}, IsoCase{"01:00+02:00", true, clock(23, 0)},
        IsoCase{"10:30:15.250-01:30", true, clock(12, 0, 15, 250)}, IsoCase{"24:00", false, def},
        IsoCase{"10:60", false, def}, IsoCase{"ab:cd", false, def}));

// Dates before 1899-12-30 count down while their time still counts forward.
TEST(IsoTextToDateTime, TimeOfANegativeDateSubtracts) {
    EXPECT_DOUBLE_EQ(IsoTextToDateTime("1899-12-29T06:00", def, false), -1.25);
}

// Builds a format in which only the date separator, the short date pattern and the decimal
// separator are set.
RegionalFormat format(QChar dateSep, const char* shortDate, QChar decimal = QChar('.')) {
    RegionalFormat f;
    f.dateSeparator = dateSep;
    f.shortDateFormat = QString::fromLatin1(shortDate);
    f.decimalSeparator = decimal;
    return f;
}

struct FlexibleCase {
    const char* name;
    RegionalFormat format;
    const char* text;
    bool monthNames;
    double expected;
};

class ReadDateFlexibleTest : public testing::TestWithParam<FlexibleCase> {};

// The scope object makes the case's format active for this read. 0 is the default that the failing
// cases expect.
TEST_P(ReadDateFlexibleTest, Reads) {
    const FlexibleCase& c = GetParam();
    RegionalFormatScope scope(c.format);
    EXPECT_NEAR(ReadDateFlexible(QString::fromUtf8(c.text), 0, c.monthNames, false), c.expected,
                msec / 2)
        << c.text;
}

const RegionalFormat german = format(QChar('.'), "dd.MM.yy", QChar(','));
const RegionalFormat american = format(QChar('/'), "M/d/yy");
const RegionalFormat iso = format(QChar('-'), "yyyy-MM-dd");
// Text with only a day and month takes the current year.
const int thisYear = QDate::currentDate().year();

// Two-digit years split by century: 24 reads as 2024 and 51 as 1951. Month names are read only
// when allowed, and only in their exact case. The text's separator need not match the format's.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadDateFlexibleTest,
    testing::Values(
        FlexibleCase{"GermanOrder", german, "05.03.2024", false, at(2024, 3, 5)},
        FlexibleCase{"GermanTwoDigitYear", german, "05.03.24", false, at(2024, 3, 5)},
        FlexibleCase{"GermanWithTime", german, "05.03.2024 14:07:09", false,
                     at(2024, 3, 5, 14, 7, 9)},
        FlexibleCase{"GermanSlashes", german, "05/03/2024", false, at(2024, 3, 5)},
        FlexibleCase{"GermanDayMonth", german, "05.03.", false, at(thisYear, 3, 5)},
        FlexibleCase{"AmericanOrder", american, "3/5/2024", false, at(2024, 3, 5)},
        FlexibleCase{"AmericanPm", american, "3/5/2024 2:07 PM", false, at(2024, 3, 5, 14, 7)},
        FlexibleCase{"AmericanDashes", american, "3-5-2024", false, at(2024, 3, 5)},
        FlexibleCase{"YearFirstAnywhere", american, "2024-03-05", false, at(2024, 3, 5)},
        FlexibleCase{"IsoWithT", american, "2024-03-05T10:30", false, at(2024, 3, 5, 10, 30)},
        FlexibleCase{"TimeAlone", iso, "10:30", false, clock(10, 30)},
        FlexibleCase{"ImpossibleDate", german, "31.02.2024", false, 0},
        FlexibleCase{"Words", iso, "next tuesday", true, 0},
        FlexibleCase{"MonthName", iso, "05-Mar-24", true, at(2024, 3, 5)},
        FlexibleCase{"MonthNameLastCentury", iso, "05-Mar-51", true, at(1951, 3, 5)},
        FlexibleCase{"MonthNameNotAllowed", iso, "05-Mar-24", false, 0},
        FlexibleCase{"MonthNameCaseMatters", iso, "05-MAR-24", true, 0},
        FlexibleCase{"MonthNameDayZero", iso, "00-Mar-24", true, 0},
        FlexibleCase{"MonthNameImpossible", iso, "30-Feb-24", true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDateFlexible, FailureGivesTheDefault) {
    RegionalFormatScope scope(iso);
    EXPECT_EQ(ReadDateFlexible("nonsense", 42), 42);
}

// Berlin repeats 02:00-03:00 on 2024-10-27 and skips it on 2024-03-31.
TEST(AdjustForDaylightSaving, MovesRepeatedAndSkippedHours) {
    // On 2024-10-27 the repeated 02:30 moves back an hour, and on 2024-03-31 the skipped 02:30
    // moves forward one. Midnight of the switch day and times on other days stay as they are.
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid()) GTEST_SKIP() << "no time zone data on this machine";
    const double hour = 1.0 / 24;
    EXPECT_NEAR(adjustForDaylightSaving(at(2024, 10, 27, 2, 30), berlin),
                at(2024, 10, 27, 2, 30) - hour, msec);
    EXPECT_NEAR(adjustForDaylightSaving(at(2024, 3, 31, 2, 30), berlin),
                at(2024, 3, 31, 2, 30) + hour, msec);
    EXPECT_EQ(adjustForDaylightSaving(at(2024, 6, 1, 2, 30), berlin), at(2024, 6, 1, 2, 30));
    EXPECT_EQ(adjustForDaylightSaving(at(2024, 3, 31), berlin), at(2024, 3, 31));
    EXPECT_EQ(adjustForDaylightSaving(0.5, berlin), 0.5);
}

} // namespace
