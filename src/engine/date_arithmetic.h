#pragma once

#include "engine/formula_types.h"

#include <QString>

class TFormulaEngine;

// The unit a cell carries when its number is a date (days from 1899-12-30),
// so that the operators can tell a date from a count of days.
inline const QString kDateUnit = QStringLiteral("date");

// A number of days as a date.
inline TCalcItem dateItem(double days) {
    return TCalcItem::number(days, kDateUnit);
}

// A length of time as a date moves by it: whole calendar months when the
// unit written counts months or years, else days with their fraction.
struct DateStep {
    int months = 0;
    double days = 0;
};

// Adds (sign 1) or subtracts (sign -1) the operands a and b, whose numbers
// are x and y, when either of them is a date, and leaves the result in a:
// a date moved by a number of days or by a length of time, or the days from
// one date to another. False, with a untouched, when neither is a date.
bool dateArithmetic(TFormulaEngine& engine, TCalcItem& a, const TCalcItem& b, double x, double y,
                    int sign);
