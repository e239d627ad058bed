// Dates and times: numbers counting days from 1899-12-30, with the time of
// day as the fraction.
#include "engine/builtins.h"
#include "engine/date_arithmetic.h"
#include "engine/date_time.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"
#include "engine/number_text.h"
#include "engine/regional_date_reader.h"

namespace {

[[noreturn]] void notADate(const QString& text) {
    throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

// The argument as a date and time; a number outside the years 1 to 9999 is
// no date.
QDateTime dateTimeArgument(TFormulaCalc& c) {
    const double v = c.TopN();
    const QDateTime dt = decodeDateTime(v);
    if (!dt.isValid()) notADate(formatNumber(v));
    return dt;
}

TCalcItem number(int v) {
    return TCalcItem::number(v);
}

// A number argument truncated to an int; values no date part can take
// become -1, which every check below refuses.
int wholeArgument(TFormulaCalc& c, int item) {
    const int64_t v = truncToInt64(c.ItemN(item));
    return v < INT32_MIN || v > INT32_MAX ? -1 : int(v);
}

} // namespace

// The text read in the user's regional date and time format.
TCalcItem fnDate(TFormulaCalc& c) {
    const QString text = c.TopS();
    TDateTime value = 0;
    if (!readRegionalDateTime(text, regionalFormat(), value)) notADate(text);
    return dateItem(value);
}

TCalcItem fnNow(TFormulaCalc&) {
    return dateItem(encodeDateTime(QDateTime::currentDateTime()));
}

// Monday 1 to Sunday 7.
TCalcItem fnDayOfWeek(TFormulaCalc& c) {
    return number(dateTimeArgument(c).date().dayOfWeek());
}
TCalcItem fnYear(TFormulaCalc& c) {
    return number(dateTimeArgument(c).date().year());
}
TCalcItem fnMonth(TFormulaCalc& c) {
    return number(dateTimeArgument(c).date().month());
}
TCalcItem fnDay(TFormulaCalc& c) {
    return number(dateTimeArgument(c).date().day());
}
TCalcItem fnHour(TFormulaCalc& c) {
    return number(dateTimeArgument(c).time().hour());
}
TCalcItem fnMinute(TFormulaCalc& c) {
    return number(dateTimeArgument(c).time().minute());
}
TCalcItem fnSecond(TFormulaCalc& c) {
    return number(dateTimeArgument(c).time().second());
}
TCalcItem fnMillisecond(TFormulaCalc& c) {
    return number(dateTimeArgument(c).time().msec());
}

// The year truncated and taken as an unsigned 16-bit number.
TCalcItem fnIsLeapYear(TFormulaCalc& c) {
    const auto year = int(uint64_t(truncToInt64(c.TopN())) & 0xFFFF);
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return number(leap ? 1 : 0);
}

// A date that does not exist, such as 2023-02-30, is an error.
TCalcItem fnEncodeDate(TFormulaCalc& c) {
    const int year = wholeArgument(c, 2), month = wholeArgument(c, 1), day = wholeArgument(c, 0);
    const QDate date(year, month, day);
    if (year < 1 || year > 9999 || !date.isValid())
        throw ConversionError(QStringLiteral("There is no date %1-%2-%3")
                                  .arg(year)
                                  .arg(month, 2, 10, QLatin1Char('0'))
                                  .arg(day, 2, 10, QLatin1Char('0')));
    return dateItem(encodeDate(date));
}
