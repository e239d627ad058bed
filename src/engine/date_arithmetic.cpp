// Dates in sums and differences: a date moved by days or by a length of
// time, and the days between two dates.
#include "engine/date_arithmetic.h"

#include "engine/date_time.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"

#include <cmath>

namespace {

bool isDate(const TCalcItem& c) {
    return c.un == kDateUnit;
}

// The date moved by whole calendar months: a day that the month lacks
// becomes its last day (31 January + 1 month is 29 February 2024).
double addMonths(double date, int months) {
    const double day = std::floor(date);
    const QDate moved = decodeDate(day).addMonths(months);
    if (!moved.isValid() || moved.year() < 1 || moved.year() > 9999)
        throw ConversionError(QStringLiteral("Date out of range"));
    return encodeDate(moved) + (date - day);
}

void setDate(TCalcItem& c, double days) {
    if (!decodeDate(days).isValid()) throw ConversionError(QStringLiteral("Date out of range"));
    c = dateItem(days);
}

// The date moved by the other operand: a plain number counts days, a length
// of time moves by its days or calendar months.
void moveDate(TFormulaEngine& engine, TCalcItem& result, double date, const TCalcItem& by,
              double amount, int sign) {
    if (by.un.isEmpty()) return setDate(result, date + sign * amount);
    DateStep step;
    if (!engine.dateStepOf(by, amount, step))
        throw ConversionError(QStringLiteral("Units mismatch"));
    if (step.months != 0) return setDate(result, addMonths(date, sign * step.months));
    setDate(result, date + sign * step.days);
}

} // namespace

bool dateArithmetic(TFormulaEngine& engine, TCalcItem& a, const TCalcItem& b, double x, double y,
                    int sign) {
    const bool leftDate = isDate(a), rightDate = isDate(b);
    if (!leftDate && !rightDate) return false;
    if (leftDate && rightDate) {
        if (sign > 0) throw ConversionError(QStringLiteral("Two dates cannot be added"));
        a = TCalcItem::number(x - y); // the days from one to the other
    } else if (leftDate) {
        moveDate(engine, a, x, b, y, sign);
    } else if (sign > 0) {
        const TCalcItem by = a;
        moveDate(engine, a, y, by, x, 1);
    } else if (a.un.isEmpty()) {
        a = TCalcItem::number(x - y); // a count of days less a date stays a count
    } else {
        throw ConversionError(QStringLiteral("A date cannot be subtracted from a length of time"));
    }
    return true;
}
