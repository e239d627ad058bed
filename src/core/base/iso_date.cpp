#include "core/base/iso_date.h"

#include <QDate>
#include <cmath>

namespace {

const QDate dayZero(1899, 12, 30);

// The number at 1-based positions from..to; -1 when it does not read.
int numberAt(const QString& text, int from, int to) {
    bool ok = false;
    const int value = text.mid(from - 1, to - from + 1).toInt(&ok);
    return ok ? value : -1;
}

} // namespace

QString isoDateText(TDateTime date) {
    if (date == 0 || !std::isfinite(date) || std::fabs(date) > 1e7) return {};
    // The date part counts whole days towards zero, also before day zero.
    const QDate day = dayZero.addDays(qint64(std::trunc(date)));
    return day.toString(u"yyyy-MM-dd");
}

TDateTime readIsoDate(const QString& text, TDateTime def) {
    if (text.size() <= 2) return def;
    bool ok = false;
    const int year = text.left(4).toInt(&ok);
    if (!ok || year == 0) return 0;
    int month = numberAt(text, 6, 7);
    int day = numberAt(text, 9, 10);
    if (month < 1 || month > 12) {
        month = 1;
        day = 1;
    } else if (day < 1 || day > 31) {
        day = 1;
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1) return def;
    return TDateTime(dayZero.daysTo(date));
}
