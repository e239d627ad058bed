// Lengths of time added to dates: calendar months for units that count
// months or years, days for the others.
#include "core/calc/calc_formula.h"
#include "core/money/unit_library.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400;

// The length of the month unit, the twelfth of a year; 0 without one.
double monthSeconds() {
    const int index = UnitInfos.indexOf(QStringLiteral("months"));
    return index < 0 ? 0 : UnitInfos[index].coef;
}

// A unit of whole months: month, year and their spellings.
bool isCalendarUnit(const TUnitInfo& unit) {
    const double month = monthSeconds();
    if (month <= 0 || !isTimeUnit(unit) || unit.coef < month) return false;
    const double months = unit.coef / month;
    return std::fabs(months - std::round(months)) < 1e-9;
}

} // namespace

bool isTimeUnit(const TUnitInfo& AUnit) {
    return AUnit.rootId == kTimeRootUnit && AUnit.coefExpr.isEmpty();
}

// The cell holds seconds once its unit was applied, so the unit that was
// written is the last length of time the formula met: "1 months" is one
// calendar month, while 30 days or 4 weeks stay days. A value that is not a
// whole number of months (1.5 months and 3 days) moves by its days.
bool TVCalcFormula::dateStepOf(const TCalcItem& cell, double value, DateStep& step) {
    const int index = UnitInfos.indexOf(cell.un);
    if (index < 0 || !isTimeUnit(UnitInfos[index])) return false;
    const TUnitInfo& carried = UnitInfos[index];
    const double seconds = value * carried.coef;
    const int writtenIndex =
        carried.id == carried.rootId ? UnitInfos.indexOf(FLastTimeUnit) : index;
    const double month = monthSeconds();
    if (writtenIndex >= 0 && isCalendarUnit(UnitInfos[writtenIndex])) {
        const double months = seconds / month;
        if (std::fabs(months - std::round(months)) < 1e-9 && std::fabs(months) <= 12 * 9999) {
            step.months = int(std::round(months));
            return true;
        }
    }
    step.days = seconds / kSecondsPerDay;
    return true;
}
