/*
 * Holds a fixed day that replaces the clock's date as today; an invalid date restores the clock.
 */
#include "core/calc/calc_today.h"

namespace {
// Default-constructed, so invalid: the clock decides until a day is set.
QDate fixedToday;
}

void setCalcToday(const QDate& day) {
    fixedToday = day;
}

QDate calcToday() {
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

TDateTime calcTodayDate() {
    return encodeDate(calcToday());
}
