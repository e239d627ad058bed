// Dates in calculations: a date moved by days, lengths of time and calendar
// months, the days between two dates, and dates that do not exist.
#include "core/calc/line_result.h"
#include "core/settings/app_options.h"
#include "engine/date_arithmetic.h"
#include "engine/date_time.h"
#include "qt_print.h"
#include "support_binding.h"

namespace {

// One expression with its expected result; the form of "expected" decides which checks the test
// makes.
struct DateCase {
    const char* expr;
    // "yyyy-mm-dd" for a date, a number for a count, "!..." for the failure.
    const char* expected;
};

// Prints only the expression, so a failing case is named by what was evaluated.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.expr;
}

class DateArithmetic : public BindingTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateArithmetic, GivesTheDateOrTheDays) {
    const QString expected = QString::fromUtf8(GetParam().expected);
    QString unit, text;
    const double value = eval(QString::fromUtf8(GetParam().expr), &unit, &text);
    // A failure is compared as the whole text, including its "!ERR: " prefix.
    if (expected.startsWith(u'!')) {
        EXPECT_EQ(text, expected);
    } else if (expected.size() == 10 && expected[4] == u'-') {
        EXPECT_EQ(text, "");
        EXPECT_EQ(unit, kDateUnit);
        EXPECT_EQ(decodeDate(value).toString(Qt::ISODate), expected);
    } else {
        EXPECT_EQ(text, "");
        EXPECT_EQ(unit, "");
        EXPECT_DOUBLE_EQ(value, expected.toDouble());
    }
}

// Days, weeks, hours and minutes move by whole days: 36 h from 2024-01-31 lands on 2024-02-01, and
// 2880 min is 2 days. A bare number counts as days on either side of the date. refDate() gives
// 2024-01-10, the reference day these tests run under.
INSTANTIATE_TEST_SUITE_P(
    MovedByTime, DateArithmetic,
    ::testing::Values(DateCase{"date('2024-01-31') + 1", "2024-02-01"},
                      DateCase{"date('2024-03-01') - 1", "2024-02-29"},
                      DateCase{"10 + date('2024-02-20')", "2024-03-01"},
                      DateCase{"date('2024-03-01') + 30 days", "2024-03-31"},
                      DateCase{"date('2024-03-01') - 2 weeks", "2024-02-16"},
                      DateCase{"date('2024-01-31') + 36 h", "2024-02-01"},
                      DateCase{"date('2024-01-01') + 2880 min", "2024-01-03"},
                      // 487 days are 16 average months to the second, yet days.
                      DateCase{"date('2024-03-01') + 487 days", "2025-07-01"},
                      DateCase{"refDate()", "2024-01-10"}, DateCase{"refDate() + 1", "2024-01-11"},
                      DateCase{"DATE('10-Jan-24') + 1", "2024-01-11"},
                      DateCase{"encodedate(2024, 1, 1) + 7", "2024-01-08"}));

// Months and years step the calendar and stop at the month's last day. 2024-01-31 + 1 month is
// 2024-02-29 in the leap year, and 2024-02-29 + 1 year is 2025-02-28. 1.5 years from 2024-01-31 is
// 18 months, giving 2025-07-31. A calendar step followed by days adds the days afterwards:
// 2024-02-29 + 3 days is 2024-03-03.
INSTANTIATE_TEST_SUITE_P(
    MovedByTheCalendar, DateArithmetic,
    ::testing::Values(DateCase{"date('2024-01-31') + 1 months", "2024-02-29"},
                      DateCase{"date('2024-02-29') + 1 years", "2025-02-28"},
                      DateCase{"date('2024-05-31') - 1 months", "2024-04-30"},
                      DateCase{"date('2024-01-31') + 1.5 years", "2025-07-31"},
                      DateCase{"date('2024-01-31') + 1 yr", "2025-01-31"},
                      DateCase{"1 months + date('2024-01-31')", "2024-02-29"},
                      DateCase{"date('2024-01-31') + 1 months + 3 days", "2024-03-03"},
                      DateCase{"date('2024-01-31') + 0.5 months", "2024-02-15"}));

// Subtracting two dates gives a plain count: 31 days of January and 29 of February make 60. Days
// that do not exist, text that is no date, non-time units and sums of two dates all fail with
// their own messages.
INSTANTIATE_TEST_SUITE_P(
    CountsAndErrors, DateArithmetic,
    ::testing::Values(DateCase{"date('2024-03-01') - date('2024-01-01')", "60"},
                      DateCase{"yearOf(date('2024-02-29') + 1 years)", "2025"},
                      DateCase{"date('2024-02-30')", "!ERR: '2024-02-30' is not a date"},
                      DateCase{"date('soon')", "!ERR: 'soon' is not a date"},
                      DateCase{"encodedate(2024, 13, 1)", "!ERR: There is no date 2024-13-01"},
                      DateCase{"date('2024-01-01') + 5 m", "!ERR: Units mismatch"},
                      DateCase{"date('2024-01-01') + date('2024-01-02')",
                               "!ERR: Two dates cannot be added"},
                      DateCase{"3 days - date('2024-01-01')",
                               "!ERR: A date cannot be subtracted from a length of time"}));

// A declared date keeps being a date where it is used; a declared function
// receives plain day numbers, as the dates library expects.
TEST_F(BindingTest, DeclaredDatesStayDates) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    const TVRow& start = sheet.add("start = date('2024-01-31')");
    // A variable declared from a date keeps the date unit, so "start + 1 months" steps the
    // calendar: 2024-01-31 gives 2024-02-29.
    EXPECT_EQ(start.R_Unit, kDateUnit);
    const TVRow& due = sheet.add("due = start + 1 months");
    EXPECT_EQ(due.R_Unit, kDateUnit);
    EXPECT_EQ(decodeDate(due.R_Value), QDate(2024, 2, 29));
    // Lengths held in variables act as written: a year from 2024-01-31 is 2025-01-31, and 30 days
    // is 29 to 2024-02-29 plus 1, giving 2024-03-01.
    sheet.add("term = 1 years");
    EXPECT_EQ(decodeDate(sheet.add("start + term").R_Value), QDate(2025, 1, 31));
    sheet.add("wait = 30 days");
    EXPECT_EQ(decodeDate(sheet.add("start + wait").R_Value), QDate(2024, 3, 1));
    // The difference of two dated variables is a plain number: from 2024-01-31 to 2024-02-29 is 29
    // days.
    const TVRow& days = sheet.add("due - start");
    EXPECT_EQ(days.R_Unit, "");
    EXPECT_EQ(days.R_Value, 29);
    // The function works on day numbers: 2024-02-29 less 2024-01-01 is 59, plus 1 gives 60.
    sheet.add("dayOfYear(d) = d - encodedate(yearof(d), 1, 1) + 1");
    const TVRow& dayOfYear = sheet.add("dayOfYear(due)");
    EXPECT_EQ(dayOfYear.R_Unit, "");
    EXPECT_EQ(dayOfYear.R_Value, 60);
}

TEST(DateResult, IsShownInTheShortDateFormat) {
    // Resetting the options first means only the format set here shapes the text. Only the end is
    // checked, so anything before the date is left open.
    AppOptions = TAppOptions{};
    AppOptions.RegionalSettings.ShortDateFormat = QStringLiteral("d.M.yyyy");
    const QString shown =
        numberResultText(encodeDate(QDate(2024, 2, 29)), kDateUnit, PercentMode::None);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("29.2.2024"))) << shown.toStdString();
}

} // namespace
