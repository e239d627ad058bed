#pragma once

#include <QDate>
#include <QString>

// The day a set of exchange rates is of, or is asked for: a calendar day,
// written "yyyy-mm-dd" in rates files, document files and the cache's keys.
// A default-constructed day is no day.
class RatesDay {
public:
    RatesDay() = default;
    explicit RatesDay(const QDate& day) : FDay(day) {}

    // The day of a reference date (a day count from 1899-12-30, only the
    // whole days counting); no day for a count that is no date.
    static RatesDay fromDayCount(double dayCount);
    // The day written "yyyy-mm-dd"; no day for any other text.
    static RatesDay fromText(const QString& text);

    bool isValid() const { return FDay.isValid(); }
    const QDate& date() const { return FDay; }
    // "yyyy-mm-dd"; empty for no day.
    QString text() const;
    // The name of the day's rates file, "yyyy-mm-dd.vxlr".
    QString fileName() const { return text() + QStringLiteral(".vxlr"); }

    friend bool operator==(const RatesDay&, const RatesDay&) = default;
    friend auto operator<=>(const RatesDay& a, const RatesDay& b) {
        return a.FDay.toJulianDay() <=> b.FDay.toJulianDay();
    }

private:
    QDate FDay;
};
