#pragma once

#include "core/settings/app_options.h"

#include <QDate>
#include <QString>

// Results as the user sees them: rounded by the chosen kind, with the user's
// decimal and thousands separators, in scientific notation when asked. No
// unit, suffix or percent sign is added here.
QString FormatResult(double x, TRoundingKind kind);
// Whole numbers without decimals (used for percentages), other numbers as
// FormatResult.
QString FormatResultTrim(double x, TRoundingKind kind);
// A date in the user's short date format; empty for 0.
QString FormatDate(double d);
// The day a date result stands for (days from 1899-12-30, the time of day
// dropped); invalid for 0 and for numbers no date is shown for.
QDate ResultDate(double d);
