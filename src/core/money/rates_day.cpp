/*
 * Converts between a calendar day and its two outside forms: a reference day count and
 * "yyyy-mm-dd" text.
 */
#include "core/money/rates_day.h"

#include <cmath>

RatesDay RatesDay::fromDayCount(double dayCount) {
    // The bound keeps trunc and the qint64 cast in range; 1e7 days is about 27,000 years.
    if (!std::isfinite(dayCount) || std::fabs(dayCount) > 1e7) return {};
    return RatesDay(QDate(1899, 12, 30).addDays(qint64(std::trunc(dayCount))));
}

RatesDay RatesDay::fromText(const QString& text) {
    // Text of any other length is refused before it is parsed.
    if (text.size() != 10) return {};
    return RatesDay(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")));
}

QString RatesDay::text() const {
    return FDay.isValid() ? FDay.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
