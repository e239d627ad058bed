#include "core/calc/config_lines.h"

#include "core/calc/calc_today.h"
#include "core/calc/document.h"
#include "engine/date_utils.h"

#include <cmath>

namespace {

TDateTime referenceDateFor(const TVDocument& doc, const QString& value) {
    if (value.isEmpty()) {
        if (doc.RefDate() != 0) return doc.RefDate();
        return encodeDate(QDate(calcToday().year(), 1, 1));
    }
    if (value.compare(QLatin1String("today"), Qt::CaseInsensitive) == 0 ||
        value.compare(QLatin1String("now"), Qt::CaseInsensitive) == 0)
        return calcTodayDate();
    // Only the day of a reference date counts. The reader gives 0 for a text
    // whose year does not read (or a time alone): that is no date either.
    const TDateTime day = std::trunc(IsoTextToDateTime(value, doc.PeriodStart()));
    return day != 0 ? day : doc.PeriodStart();
}

} // namespace

bool ApplyConfig(TVDocument* ADoc, const QString& AKey, const QString& AValue) {
    if (!ADoc || AKey.toLower() != QLatin1String("ref-date")) return true;
    ADoc->SetPeriodStart(referenceDateFor(*ADoc, AValue));
    ADoc->Cache().ClearComputedFlags();
    return true;
}
