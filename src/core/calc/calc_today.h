#pragma once

#include "core/base/date_time.h"

#include <QDate>

// The day the calculation takes as today, where reference dates start: the
// one set here, or the clock's when none (an invalid date) is set.
void setCalcToday(const QDate& day);
QDate calcToday();
// The same day as a reference date.
TDateTime calcTodayDate();
