// Currencies and units of a calculation formula: the factors behind the
// currency and unit names, the units of variables, and the unit of a result.
#include "core/calc_formula.h"
#include "core/currency_library.h"
#include "core/exchange_rates.h"
#include "engine/evaluate_number.h"

namespace {

// A conversion expression of a unit with the value put in for x. A negative
// value is bracketed so that "x^2" squares it whole. Any failure gives 0.
double evaluateConversion(const QString& AExpr, double AValue) {
    QString number = TVCalcFormula::FloatToString(AValue);
    if (AValue < 0) number = u'(' + number + u')';
    QString text = AExpr;
    text.replace(u'x', number);
    return EvaluateNumber(text);
}

bool sameCode(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

double TVCalcFormula::currencyFactor(int AIndex) {
    if (AIndex < 0 || AIndex >= CurrencyCodes.count()) return 1;
    const QString code = CurrencyCodes[AIndex];
    if (FUnitConvFlag) {
        FUnitConvFlag = false;
        FMainCurr = u'/' + (FMainCurr.isEmpty() ? code : FMainCurr);
    }
    if (FMainCurr.isEmpty()) {
        FMainCurr = code;
        return 1;
    }
    if (sameCode(FMainCurr, code)) return 1;
    if (FMainCurr.startsWith(u'/')) {
        const QString from = FMainCurr.mid(1);
        FMainCurr = code;
        return requireExchangeRate(from, code, FPeriodStart);
    }
    return requireExchangeRate(code, FMainCurr, FPeriodStart);
}

double TVCalcFormula::unitFactor(TFormulaCalc& ACalc, int AIndex) {
    if (AIndex < 0 || AIndex >= UnitInfos.count()) return 1;
    const TUnitInfo& unit = UnitInfos[AIndex];
    // The value the unit follows stands just below the index.
    TCalcItem* before = ACalc.Num() >= 2 ? ACalc.Item(1) : nullptr;
    double value = 0;
    const bool withValue = !unit.coefExpr.isEmpty() && before && ACalc.tryNumber(*before, value);
    auto replaceValueByOne = [&]() {
        const QString keptUnit = before->un;
        *before = TCalcItem::number(1, keptUnit);
    };
    if (!FUnitConvFlag) {
        double factor = unit.coef;
        if (withValue) {
            factor = evaluateConversion(unit.coefExprToRoot(), value);
            replaceValueByOne();
        }
        ACalc.resUnit = unit.rootId;
        noteUsedUnit(unit, false, false);
        return factor;
    }
    FUnitConvFlag = false;
    double factor = 1;
    if (withValue) {
        factor = evaluateConversion(
            unit.id == unit.rootId ? unit.coefExprToRoot() : unit.coefExprFromRoot(), value);
        replaceValueByOne();
    }
    ACalc.resUnit.clear();
    noteUsedUnit(unit, true, withValue);
    return factor;
}

void TVCalcFormula::noteUsedUnit(const TUnitInfo& AUnit, bool AAlways, bool AConverted) {
    auto known = FUsedUnits.find(AUnit.rootId);
    if (AAlways || known == FUsedUnits.end() || AUnit.coef > known->Info.coef)
        FUsedUnits.insert(AUnit.rootId, {AUnit, AConverted});
}

// A variable's value arrives in its own currency or unit: amounts are
// converted into the result's currency, units into their root unit, which
// the engine then carries.
void TVCalcFormula::applyValueUnit(double& AValue, const QString& AUnit) {
    if (CurrencyCodes.contains(AUnit)) {
        if (FMainCurr.isEmpty())
            FMainCurr = AUnit;
        else if (!sameCode(FMainCurr, AUnit))
            AValue *= requireExchangeRate(AUnit, FMainCurr, FPeriodStart);
        return;
    }
    const int index = UnitInfos.indexOf(AUnit);
    if (index < 0) {
        Calc().resUnit = AUnit;
        return;
    }
    const TUnitInfo& unit = UnitInfos[index];
    if (!unit.coefExpr.isEmpty() && unit.id != unit.rootId)
        AValue = evaluateConversion(unit.coefExprToRoot(), AValue);
    else if (unit.coef != 1)
        AValue *= unit.coef;
    Calc().resUnit = unit.rootId;
    noteUsedUnit(unit, false, false);
}

QString TVCalcFormula::resultUnit(double& AValue) {
    if (!FMainCurr.isEmpty()) return FMainCurr;
    const QString unit = Calc().resUnit;
    auto used = FUsedUnits.constFind(unit);
    if (unit.isEmpty() || used == FUsedUnits.constEnd()) return unit;
    const TUnitInfo& shown = used->Info;
    if (!shown.coefExpr.isEmpty()) {
        // A unit given by expressions (a temperature) is reached by its
        // expression from the root, unless "in" already brought the value there.
        if (!used->Converted && shown.id != shown.rootId)
            AValue = evaluateConversion(shown.coefExprFromRoot(), AValue);
    } else {
        AValue /= shown.coef;
    }
    return shown.id;
}
