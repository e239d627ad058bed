// Date built-ins: day counts from 1899-12-30, their parts, reading a date in
// the regional format and formatting one with a pattern.
#include "engine/date_time.h"
#include "engine/regional_format.h"
#include "engine/support_engine.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct BuiltinsDatesCase {
    const char* name;
    const char* expr;
    const char* expected; // UTF-8
};

// US names and month-first dates with "/" and ":", whatever the machine's
// locale is.
class DateBuiltins : public ::testing::TestWithParam<BuiltinsDatesCase> {
protected:
    // Saves the current default locale before replacing it, so TearDown can put the machine's own
    // one back. Month and day names in the formatted dates come from this default.
    void SetUp() override {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        RegionalFormat us;
        us.thousandSeparator = QChar(',');
        us.dateSeparator = QChar('/');
        us.timeSeparator = QChar(':');
        // This short date pattern is what DATE reads, so '3/5/2024' is March 5, day 45356. It is
        // also what FORMATDATE writes for 'ddddd' and 'c'.
        us.shortDateFormat = QStringLiteral("M/d/yyyy");
        // The scope object is created after the locale is set and keeps the US separators and
        // pattern in force for as long as it lives.
        scope = std::make_unique<RegionalFormatScope>(us);
    }
    // Undoes SetUp in reverse order: the regional scope ends first, then the saved locale is
    // restored.
    void TearDown() override {
        scope.reset();
        QLocale::setDefault(saved);
    }
    QLocale saved;
    std::unique_ptr<RegionalFormatScope> scope;
};

// Shared body of every parameterized date case. The expression is streamed on failure so the
// failing row can be found.
TEST_P(DateBuiltins, Compute) {
    const BuiltinsDatesCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected)) << c.expr;
}

// 2024-01-01 is day 45292. Adding January's 31 days and February's 28 gives 45351 for 29 February,
// which the truncating case reaches from 2024.9, 2.5 and 29.9. The fraction is the time of day, so
// 45292.75 is 18:00. Day -1 is 1899-12-29, giving 1899 * 100 + 29 = 189929, and HOUR(-1.25) reads
// its quarter day as 6:00.
const BuiltinsDatesCase kParts[] = {
    {"EncodeDate", "ENCODEDATE(2024, 1, 1)", "45292"},
    {"EncodeDateTruncates", "ENCODEDATE(2024.9, 2.5, 29.9)", "45351"},
    {"EncodeImpossibleDate", "ENCODEDATE(2023, 2, 30)", "conversion: There is no date 2023-02-30"},
    {"EncodeMonthThirteen", "ENCODEDATE(2024, 13, 1)", "conversion: There is no date 2024-13-01"},
    {"EncodeYearZero", "ENCODEDATE(0, 1, 1)", "conversion: There is no date 0-01-01"},
    {"EncodeHugeYear", "ENCODEDATE(1E20, 1, 1)", "conversion: There is no date -1-01-01"},
    {"EpochIsZero", "ENCODEDATE(1899, 12, 30)", "0"},
    {"MondayIsOne", "DAYOFWEEK(ENCODEDATE(2024, 1, 1))", "1"},
    {"SundayIsSeven", "DAYOFWEEK(ENCODEDATE(2024, 1, 7))", "7"},
    {"Year", "YEAR(45292.75)", "2024"},
    {"Month", "MONTH(45351)", "2"},
    {"Day", "DAY(45351)", "29"},
    {"Hour", "HOUR(45292.75)", "18"},
    {"Minute", "MINUTE(0.5 + 7 / 1440)", "7"},
    {"Second", "SECOND(0.5 + 42 / 86400)", "42"},
    {"Millisecond", "MILLISECOND(0.5 + 0.25 / 86400)", "250"},
    {"BeforeTheEpoch", "YEAR(-1) * 100 + DAY(-1)", "189929"},
    {"TimeBeforeTheEpochCountsForward", "HOUR(-1.25)", "6"},
    {"NoDate", "YEAR(1E10)", "conversion: '10000000000' is not a valid date and time"},
    {"LeapYear", "ISLEAPYEAR(2024)", "1"},
    {"CenturyIsNoLeapYear", "ISLEAPYEAR(1900)", "0"},
    {"FourthCenturyIsLeapYear", "ISLEAPYEAR(2000)", "1"},
    {"CommonYear", "ISLEAPYEAR(2023.9)", "0"},
    {"LeapYearTakesSixteenBits", "ISLEAPYEAR(65536 + 2000)", "1"},
    {"DateInRegionalFormat", "DATE('3/5/2024')", "45356"},
    {"DateWithTime", "DATE('3/5/2024 18:00')", "45356.75"},
    {"DateYearFirst", "DATE('2024/3/5')", "45356"},
    {"NoDateText", "DATE('soon')", "conversion: 'soon' is not a valid date and time"},
};
// The lambda makes each row's name the test name, so names must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Parts, DateBuiltins, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

// A date made by a date function stays a date through + and -: a number moves
// it by days, and two dates give the days between them.
const BuiltinsDatesCase kArithmetic[] = {
    {"DatePlusDays", "YEAR(ENCODEDATE(2024, 12, 31) + 1)", "2025"},
    {"DaysPlusDate", "DAY(10 + ENCODEDATE(2024, 2, 20))", "1"},
    {"DateMinusDays", "ENCODEDATE(2024, 3, 1) - 1 = ENCODEDATE(2024, 2, 29)", "1"},
    {"DaysBetweenDates", "ENCODEDATE(2024, 3, 1) - ENCODEDATE(2024, 1, 1)", "60"},
    {"DaysLessADateAreDays", "45300 - ENCODEDATE(2024, 1, 1)", "8"},
    {"TwoDatesDoNotAdd", "ENCODEDATE(2024, 3, 1) + ENCODEDATE(2024, 1, 1)",
     "conversion: Two dates cannot be added"},
    {"BeyondTheLastYear", "ENCODEDATE(9999, 12, 31) + 1", "conversion: Date out of range"},
};
// DaysBetweenDates counts January's 31 days and February's 29 to get 60. 45300 less 45292 leaves 8
// plain days.
INSTANTIATE_TEST_SUITE_P(Arithmetic, DateBuiltins, ::testing::ValuesIn(kArithmetic),
                         [](const auto& info) { return std::string(info.param.name); });

// 45356 is Tuesday, 5 March 2024.
const BuiltinsDatesCase kFormats[] = {
    {"IsoPattern", "FORMATDATE('yyyy-mm-dd', 45356)", "2024-03-05"},
    {"ShortNumbers", "FORMATDATE('d.m.yy', 45356)", "5.3.24"},
    {"Names", "FORMATDATE('dddd, mmmm d', 45356)", "Tuesday, March 5"},
    {"ShortNames", "FORMATDATE('ddd mmm', 45356)", "Tue Mar"},
    {"LettersIgnoreCase", "FORMATDATE('YYYY-MM-DD', 45356)", "2024-03-05"},
    {"MinutesAfterHours", "FORMATDATE('hh:mm', 45356.75 + 5 / 1440)", "18:05"},
    {"MinutesAsN", "FORMATDATE('h:nn:ss.zzz', 45356.5 + 1.5 / 86400)", "12:00:01.500"},
    {"TwelveHoursAsWritten", "FORMATDATE('h:nn am/pm', 45356.75)", "6:00 pm"},
    {"TwelveHoursShort", "FORMATDATE('hh A/P', 45356.25)", "06 A"},
    {"MidnightIsTwelve", "FORMATDATE('h AM/PM', 45356)", "12 AM"},
    {"RegionalSeparators", "FORMATDATE('yyyy/mm/dd', 45356)", "2024/03/05"},
    {"QuotedLiterals", "FORMATDATE('\"day\" d ''of'' m', 45356)", "day 5 of 3"},
    {"ShortDate", "FORMATDATE('ddddd', 45356)", "3/5/2024"},
    {"DateOnlyAtMidnight", "FORMATDATE('c', 45356)", "3/5/2024"},
    {"DefaultPatternIsC", "FORMATDATE(, 45356)", "3/5/2024"},
    {"NoDateToFormat", "FORMATDATE('yyyy', 1E10)",
     "conversion: '10000000000' is not a valid date and time"},
};
// The time cases add minutes as n / 1440 and seconds as n / 86400, so 45356.75 + 5 / 1440 is
// 18:05.
INSTANTIATE_TEST_SUITE_P(Formats, DateBuiltins, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the start of the text is fixed: the date and the long time up to its seconds.
TEST_F(DateBuiltins, DateAndTimeTogetherShowTheLongTime) {
    const QString text = evaluate("FORMATDATE('c', 45356.75)");
    EXPECT_TRUE(text.startsWith("3/5/2024 6:00:00")) << text;
    EXPECT_FALSE(text.contains("UTC") || text.contains("GMT")) << text; // a day count has no zone
}

TEST_F(DateBuiltins, NamesComeFromTheLocale) {
    // Changes the default locale after SetUp. TearDown still restores the saved one, so later
    // tests keep US names.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(evaluate("FORMATDATE('dddd mmmm', 45356)"),
              QString::fromUtf8("Dienstag M\xC3\xA4rz"));
}

TEST_F(DateBuiltins, NowIsTheLocalClock) {
    // NOW is bracketed by two readings of the local clock passed through the same encoding, so its
    // value must fall between them.
    const double before = encodeDateTime(QDateTime::currentDateTime());
    TFormulaEngine e;
    const double now = e.ComputeStrN("NOW");
    const double after = encodeDateTime(QDateTime::currentDateTime());
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    // Compares against the year of the current local date, so NOW is read as local time.
    EXPECT_EQ(evaluate("YEAR(NOW) = " + QString::number(QDate::currentDate().year())), "1");
}

} // namespace
