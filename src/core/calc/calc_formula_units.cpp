// Currencies and units of a calculation formula: the factors behind the
// currency and unit names, the units of variables, and the unit of a result.
#include "core/calc/calc_formula.h"
#include "core/calc/document.h"
#include "core/money/currency_library.h"
#include "core/money/exchange_rates.h"
#include "core/money/unit_dimensions.h"
#include "engine/engine_errors.h"
#include "engine/evaluate_number.h"
#include "engine/unit_algebra.h"

#include <QHash>
#include <algorithm>
#include <cmath>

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

[[noreturn]] void unitsMismatch() {
    throw ConversionError(QStringLiteral("Units mismatch"));
}

// A value the results column would show as 0.00 although it is not 0.
bool showsAsZero(double shown, double exact) {
    return exact != 0 && std::isfinite(shown) && std::fabs(shown) < 0.005;
}

bool isFactorUnit(const TUnitInfo& AUnit) {
    return AUnit.coefExpr.isEmpty();
}

// The code units of the operands that follow an opcode in a compiled program.
int operandUnitsOf(char16_t opcode, const QString& program, qsizetype at) {
    switch (opcode) {
    case 222:
    case 232:
    case 233:
    case 253:
        return 1;
    case 219:
    case 220:
    case 242:
    case 244:
    case 245:
    case 248:
        return 2;
    case 234:
        return 3;
    case 254:
        return 4;
    case 231:
    case 246: { // a text: its int32 length, then the text
        if (at + 2 >= program.size()) return int(program.size());
        const quint32 length =
            quint32(program[at + 1].unicode()) | (quint32(program[at + 2].unicode()) << 16);
        return 2 + int(std::min<quint32>(length, quint32(program.size())));
    }
    default:
        return 0;
    }
}

// The last operation of the program is a comparison or a logical one: its
// result is a truth value, whatever the currency of its operands.
bool endsInTruthValue(const QString& program) {
    char16_t last = 0;
    for (qsizetype at = 0; at < program.size();) {
        const char16_t opcode = program[at].unicode();
        if (opcode != 224) last = opcode;
        at += 1 + operandUnitsOf(opcode, program, at);
    }
    switch (last) {
    case 33:  // not
    case 38:  // and
    case 60:  // <
    case 61:  // =
    case 62:  // >
    case 124: // or
    case 223: // like
    case 247: // xor
    case 249: // <=
    case 250: // >=
    case 252: // <>
        return true;
    default:
        return false;
    }
}

} // namespace

TVDocRates* TVCalcFormula::docRates() const {
    return FDoc ? &FDoc->Rates() : nullptr;
}

ExchangeRates& TVCalcFormula::exchangeRates() const {
    return FDoc ? FDoc->Context().exchangeRates() : sharedExchangeRates();
}

double TVCalcFormula::currencyFactor(TFormulaCalc& ACalc, int AIndex) {
    if (AIndex < 0 || AIndex >= CurrencyCodes.count()) return 1;
    const QString code = CurrencyCodes[AIndex];
    if (FUnitConvFlag) {
        FUnitConvFlag = false;
        checkConversionSource(ACalc.Num() >= 2 ? ACalc.Item(1) : nullptr, nullptr);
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
        return exchangeRates().requireRate(from, code, FPeriodStart, docRates());
    }
    return exchangeRates().requireRate(code, FMainCurr, FPeriodStart, docRates());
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
    checkConversionSource(before, &unit);
    double factor = 1;
    // The value as the check left it: it may have been brought into the root.
    if (withValue && ACalc.tryNumber(*before, value)) {
        factor = evaluateConversion(
            unit.id == unit.rootId ? unit.coefExprToRoot() : unit.coefExprFromRoot(), value);
        replaceValueByOne();
    }
    ACalc.resUnit.clear();
    noteUsedUnit(unit, true, withValue);
    return factor;
}

void TVCalcFormula::noteUsedUnit(const TUnitInfo& AUnit, bool AAlways, bool AConverted) {
    if (isTimeUnit(AUnit)) FLastTimeUnit = AUnit.id;
    auto known = FUsedUnits.find(AUnit.rootId);
    if (AAlways || known == FUsedUnits.end()) {
        FUsedUnits.insert(AUnit.rootId, {AUnit, AConverted, false, AAlways ? TUnitInfo() : AUnit});
        return;
    }
    const bool mixed = known->Mixed || known->Info.id != AUnit.id;
    TUnitInfo smallest = known->Smallest;
    if (!smallest.id.isEmpty() && AUnit.coefExpr.isEmpty() && AUnit.coef < smallest.coef)
        smallest = AUnit;
    if (AUnit.coef > known->Info.coef) *known = {AUnit, AConverted, false, {}};
    known->Mixed = mixed;
    known->Smallest = smallest;
}

// What "in" or "to" converts must be of the target's kind: a unit of the
// same dimension, or an amount of money for a currency (ATarget null). A
// plain number takes the target as it is.
void TVCalcFormula::checkConversionSource(TCalcItem* ABefore, const TUnitInfo* ATarget) const {
    const QString unit = ABefore && ABefore->un != kPercentUnit ? ABefore->un : QString();
    if (!ATarget) {
        if (FMainCurr.isEmpty() && !unit.isEmpty()) unitsMismatch();
        return;
    }
    if (unit.isEmpty()) {
        if (!FMainCurr.isEmpty()) unitsMismatch();
        return;
    }
    // 6 l / 100 km in mpg: litres per distance turn into distance per litre.
    if (!sameExpandedUnit(unit, ATarget->rootId) &&
        (ABefore->typ != fdtnumber || !convertByDimension(unit, ATarget->rootId, ABefore->data)))
        unitsMismatch();
    ABefore->un = ATarget->rootId; // "mps*s" in km is a length
}

double TVCalcFormula::compoundConversion(TFormulaCalc& ACalc, const QString& ATarget) {
    TCalcItem* before = ACalc.Num() >= 2 ? ACalc.Item(1) : nullptr;
    double value = 0;
    if (!before || !ACalc.tryNumber(*before, value)) unitsMismatch();
    // kJ/(kg*K) is kJ over kg and K: everything after the "/" is below it.
    QString target = ATarget;
    target.remove(u' ');
    target.remove(u'(');
    target.remove(u')');
    TUnitPowers roots;
    QString currency;
    std::vector<const TUnitInfo*> parts;
    for (const auto& [name, exp] : unitPowersOf(target).Items) {
        const int index = UnitInfos.indexOf(name);
        if (index >= 0 && isFactorUnit(UnitInfos[index])) {
            roots.add(UnitInfos[index].rootId, exp);
            parts.push_back(&UnitInfos[index]);
        } else if (index < 0 && exp == 1 && currency.isEmpty() && CurrencyCodes.contains(name)) {
            currency = name;
        } else {
            unitsMismatch(); // a temperature scale or a currency below the line
        }
    }
    if (currency.isEmpty() != FMainCurr.isEmpty() || FMainCurr.startsWith(u'/')) unitsMismatch();
    const QString source = before->un == kPercentUnit ? QString() : before->un;
    const QString rootText = roots.text();
    if (!sameExpandedUnit(source, rootText) &&
        (source.isEmpty() || before->typ != fdtnumber ||
         !convertByDimension(source, rootText, before->data)))
        unitsMismatch();
    before->un = rootText;
    // The result is shown in the target's units: they are the ones written.
    for (const TUnitInfo* part : parts)
        noteUsedUnit(*part, true, false);
    if (currency.isEmpty() || sameCode(currency, FMainCurr)) return 1;
    const double rate = exchangeRates().requireRate(FMainCurr, currency, FPeriodStart, docRates());
    FMainCurr = currency;
    return rate != 0 ? 1 / rate : 1;
}

double TVCalcFormula::plainNumberScale(const QString& AUnit) const {
    auto used = FUsedUnits.constFind(AUnit);
    if (used == FUsedUnits.constEnd() || !isFactorUnit(used->Info)) return 1;
    return used->Info.coef;
}

// A variable's value arrives in its own currency or unit: amounts are
// converted into the result's currency, units into their root unit, which
// the engine then carries.
void TVCalcFormula::applyValueUnit(double& AValue, const QString& AUnit) {
    // "cup" is a unit and "CUP" a currency: a unit id matches exactly first.
    const int index = UnitInfos.indexOf(AUnit);
    if (index < 0 && CurrencyCodes.contains(AUnit)) {
        applyCurrency(AValue, AUnit);
        return;
    }
    if (index < 0) {
        applyCompoundUnit(AValue, AUnit);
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

void TVCalcFormula::applyCurrency(double& AValue, const QString& ACode) {
    if (FMainCurr.isEmpty())
        FMainCurr = ACode;
    else if (!sameCode(FMainCurr, ACode))
        AValue *= exchangeRates().requireRate(ACode, FMainCurr, FPeriodStart, docRates());
}

// A unit that is no single unit of the library, as results show them
// ("EUR/h", "km^2", "kWh/km"): a currency in it converts like an amount, its
// units go to their roots, and the engine carries the root text.
void TVCalcFormula::applyCompoundUnit(double& AValue, const QString& AUnit) {
    if (AUnit == kPercentUnit) {
        Calc().resUnit = AUnit;
        return;
    }
    TUnitPowers roots;
    bool withCurrency = false;
    for (const auto& [name, exp] : unitPowersOf(AUnit).Items) {
        if (!withCurrency && exp == 1 && !UnitInfos.contains(name) &&
            CurrencyCodes.contains(name)) {
            withCurrency = true;
            applyCurrency(AValue, name);
            continue;
        }
        const int index = UnitInfos.indexOf(name);
        if (index < 0 || !isFactorUnit(UnitInfos[index])) {
            roots.add(name, exp);
            continue;
        }
        const TUnitInfo& unit = UnitInfos[index];
        AValue *= std::pow(unit.coef, exp);
        roots.add(unit.rootId, exp);
        noteUsedUnit(unit, false, false);
    }
    Calc().resUnit = roots.text();
}

QString TVCalcFormula::resultUnit(double& AValue) {
    const QString unit = Calc().resUnit;
    // 10 EUR > 5 USD is true, not 1 EUR.
    if (unit.isEmpty() && endsInTruthValue(Compiled())) return {};
    if (unit == kPercentUnit) return FMainCurr.isEmpty() ? unit : FMainCurr;
    if (unit.isEmpty()) return FMainCurr;
    auto used = FUsedUnits.constFind(unit);
    if (!FMainCurr.isEmpty() || used == FUsedUnits.constEnd())
        return compoundResultUnit(AValue, unit);
    const TUnitInfo& shown = used->Info;
    if (!isFactorUnit(shown)) {
        // A unit given by expressions (a temperature) is reached by its
        // expression from the root, unless "in" already brought the value there.
        if (!used->Converted && shown.id != shown.rootId)
            AValue = evaluateConversion(shown.coefExprFromRoot(), AValue);
    } else {
        const double rootValue = AValue;
        AValue /= shown.coef;
        // 0.1 mg/kg/min * 70 kg * 30 min is 210 mg, not 0.00 kg.
        const TUnitInfo& smallest = used->Smallest;
        if (showsAsZero(AValue, rootValue) && !smallest.id.isEmpty() && smallest.coef > 0 &&
            smallest.coef < shown.coef) {
            AValue = rootValue / smallest.coef;
            return smallest.id;
        }
    }
    return shown.id;
}

namespace {

// The units written for each root unit a result may be shown in: those of
// one kind written alone, and the parts of compound units written (kmph,
// which stands for km/h, shows lengths in km and times in h).
QHash<QString, TUnitInfo> writtenUnits(const QMap<QString, TVUsedUnit>& AUsed) {
    QHash<QString, TUnitInfo> written;
    for (auto it = AUsed.constBegin(); it != AUsed.constEnd(); ++it)
        if (!it->Mixed && isFactorUnit(it->Info)) written.insert(it.key(), it->Info);
    for (auto it = AUsed.constBegin(); it != AUsed.constEnd(); ++it) {
        if (it->Mixed) continue;
        for (const auto& part : unitPowersOf(unitExpansionOf(it->Info.id)).Items) {
            const int index = UnitInfos.indexOf(part.first);
            if (index < 0 || !isFactorUnit(UnitInfos[index])) continue;
            const TUnitInfo& info = UnitInfos[index];
            if (!written.contains(info.rootId)) written.insert(info.rootId, info);
        }
    }
    return written;
}

// Alias names of the result written out, kept only when that cancels
// something: kmph*h is km, while kmph alone stays kmph.
TUnitPowers simplified(const TUnitPowers& APowers) {
    TUnitPowers expanded;
    for (const auto& [name, exp] : APowers.Items) {
        const QString expansion = unitExpansionOf(name);
        if (expansion.isEmpty()) {
            expanded.add(name, exp);
            continue;
        }
        for (const auto& part : unitPowersOf(expansion).Items)
            expanded.add(part.first, part.second * exp);
    }
    return expanded.Items.size() < APowers.Items.size() ? expanded : APowers;
}

// The result's dimension made of the units written (l and km for 6 l / 100
// km), with the fewest powers that show the value as more than 0.00; empty
// when no such product exists. AValue comes in root units and leaves in the
// unit returned.
QString unitOfWrittenUnits(double& AValue, const QString& AUnit,
                           const QHash<QString, TUnitInfo>& AWritten) {
    UnitDimension target{};
    if (!unitDimensionOf(AUnit, target)) return {};
    std::vector<std::pair<TUnitInfo, UnitDimension>> parts;
    for (const TUnitInfo& info : AWritten) {
        UnitDimension d{};
        if (parts.size() < 4 && unitDimensionOf(info.rootId, d)) parts.emplace_back(info, d);
    }
    std::sort(parts.begin(), parts.end(),
              [](const auto& a, const auto& b) { return a.first.id < b.first.id; });
    QString best;
    double bestValue = 0;
    int bestPowers = 0;
    std::vector<int> exps(parts.size(), -3);
    for (;;) {
        UnitDimension d{};
        double factor = 1;
        int powers = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            for (size_t k = 0; k < d.size(); ++k)
                d[k] += parts[i].second[k] * exps[i];
            factor *= std::pow(parts[i].first.coef, exps[i]);
            powers += std::abs(exps[i]);
        }
        const double value = AValue / factor;
        if (d == target && powers > 0 && !showsAsZero(value, AValue) &&
            (best.isEmpty() || powers < bestPowers)) {
            TUnitPowers shown;
            for (size_t i = 0; i < parts.size(); ++i)
                shown.add(parts[i].first.id, exps[i]);
            best = shown.text();
            bestValue = value;
            bestPowers = powers;
        }
        size_t i = 0;
        while (i < exps.size() && ++exps[i] > 3)
            exps[i++] = -3;
        if (i == exps.size()) break;
    }
    if (!best.isEmpty()) AValue = bestValue;
    return best;
}

// The unit of the root AUnit that counts AFactor root units, when the
// library has one (the shortest name of those: kW, not kilowatt); empty
// otherwise.
QString unitOfSameSize(const QString& AUnit, double AFactor) {
    const int root = UnitInfos.indexOf(AUnit);
    if (root < 0 || UnitInfos[root].rootId != AUnit || !std::isfinite(AFactor)) return {};
    QString best;
    for (int i = 0; i < UnitInfos.count(); ++i) {
        const TUnitInfo& unit = UnitInfos[i];
        if (unit.rootId == AUnit && isFactorUnit(unit) &&
            std::fabs(unit.coef - AFactor) <= 1e-9 * AFactor &&
            (best.isEmpty() || unit.id.size() < best.size()))
            best = unit.id;
    }
    return best;
}

} // namespace

// A compound result, or one with a currency, is shown in the units the user
// wrote: 40 h * 25 EUR is 1,000 EUR and not 144,000 seconds' worth, 10 km /
// 2 h is 5 kmph. With a currency, units in the numerator are what the amount
// was paid for and drop out (40 h at 25 EUR is 1,000 EUR); those in the
// denominator make a rate (EUR/h).
QString TVCalcFormula::compoundResultUnit(double& AValue, const QString& AUnit) {
    const double rootValue = AValue;
    const QString shownUnit = compoundShownUnit(AValue, AUnit);
    const bool compound =
        shownUnit.contains(u'/') || shownUnit.contains(u'*') || shownUnit.contains(u'^');
    if (FMainCurr.isEmpty() && compound && AValue != 0 && !showsAsZero(AValue, rootValue)) {
        // kWh / h is a power: shown in the unit of power of that size, kW.
        const QString named = unitOfSameSize(AUnit, rootValue / AValue);
        if (!named.isEmpty()) return named;
    }
    if (!FMainCurr.isEmpty() || !showsAsZero(AValue, rootValue)) return shownUnit;
    // 6 l / 100 km is 6e-8 m2: not 0.00 km2 but 0.06 l/km, in the units
    // written (the largest of each kind).
    double value = rootValue;
    QHash<QString, TUnitInfo> largest; // per root, the largest unit written
    for (auto it = FUsedUnits.constBegin(); it != FUsedUnits.constEnd(); ++it)
        if (isFactorUnit(it->Info)) largest.insert(it.key(), it->Info);
    const QString written = unitOfWrittenUnits(value, AUnit, largest);
    if (written.isEmpty()) return shownUnit;
    AValue = value;
    return written;
}

QString TVCalcFormula::compoundShownUnit(double& AValue, const QString& AUnit) {
    const QHash<QString, TUnitInfo> written = writtenUnits(FUsedUnits);
    TUnitPowers roots;
    for (const auto& [name, exp] : unitPowersOf(AUnit).Items) {
        if (written.contains(name) || unitExpansionOf(name).isEmpty()) {
            roots.add(name, exp);
            continue;
        }
        for (const auto& part : unitPowersOf(unitExpansionOf(name)).Items)
            roots.add(part.first, part.second * exp);
    }
    TUnitPowers shown;
    for (const auto& [name, exp] : roots.Items) {
        auto unit = written.constFind(name);
        if (unit == written.constEnd()) {
            shown.add(name, exp);
            continue;
        }
        AValue /= std::pow(unit->coef, exp);
        shown.add(unit->id, exp);
    }
    shown = simplified(shown);
    if (FMainCurr.isEmpty()) return shown.text();
    TUnitPowers rate;
    rate.add(FMainCurr, 1);
    for (const auto& [name, exp] : shown.Items)
        if (exp < 0) rate.add(name, exp);
    return rate.text();
}
