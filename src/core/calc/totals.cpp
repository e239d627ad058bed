#include "core/calc/totals.h"

#include "core/base/keywords.h"
#include "core/calc/block_totals.h"
#include "core/calc/calc_formula.h"
#include "core/calc/document.h"
#include "core/calc/row_list.h"
#include "core/lang/lang_consts.h"
#include "core/money/currency_library.h"
#include "core/money/exchange_rates.h"
#include "core/money/unit_library.h"
#include "engine/engine_errors.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

enum class Aggregate { Sum, Mean, Median, Minimum, Maximum, Product, Count };

Aggregate aggregateOf(TTotalIdent kind) {
    switch (kind) {
    case tiAverage:
    case tiMean:
    case tiSubAverage:
    case tiSubMean:
        return Aggregate::Mean;
    case tiMedian:
    case tiSubMedian:
        return Aggregate::Median;
    case tiMinimum:
    case tiSubMinimum:
        return Aggregate::Minimum;
    case tiMaximum:
    case tiSubMaximum:
        return Aggregate::Maximum;
    case tiProduct:
    case tiSubProduct:
        return Aggregate::Product;
    case tiCount:
    case tiSubCount:
        return Aggregate::Count;
    default:
        return Aggregate::Sum;
    }
}

// The rows walked from the total upwards: what has been gathered so far, in
// the unit or currency u of the rows met.
class Gathered {
public:
    Gathered(Aggregate kind, TDateTime periodStart, ExchangeRates& rates, TVDocRates* docRates)
        : FKind(kind), FPeriodStart(periodStart), FRates(rates), FDocRates(docRates) {}

    int count() const { return FCount; }
    // Why the last add failed when it was not a mismatch of units.
    const QString& error() const { return FError; }
    const QString& unit() const { return FUnit; }

    // Adds one value row; false when its unit cannot join the others.
    bool add(double value, const QString& unit) {
        ++FCount;
        if (FKind != Aggregate::Count && FKind != Aggregate::Product &&
            (FCount == 1 || unit != FUnit) && !reconcile(unit, value))
            return false;
        switch (FKind) {
        case Aggregate::Sum:
        case Aggregate::Mean:
            FAcc += value;
            break;
        case Aggregate::Median:
            FValues.push_back(value);
            break;
        case Aggregate::Minimum:
            FMin = std::min(FMin, value);
            break;
        case Aggregate::Maximum:
            FMax = std::max(FMax, value);
            break;
        case Aggregate::Product:
            FAcc = FCount == 1 ? value : FAcc * value;
            break;
        case Aggregate::Count:
            break;
        }
        return true;
    }

    double aggregate() const {
        switch (FKind) {
        case Aggregate::Count:
            return FCount;
        case Aggregate::Mean:
            return FAcc / FCount;
        case Aggregate::Median:
            return medianOf(FValues);
        case Aggregate::Minimum:
            return FMin;
        case Aggregate::Maximum:
            return FMax;
        default:
            return FAcc;
        }
    }

private:
    static double medianOf(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }

    // What was gathered moves into another unit or currency.
    void rescale(double factor) {
        FAcc *= factor;
        FMin *= factor;
        FMax *= factor;
        for (double& v : FValues)
            v *= factor;
    }

    // The first value row fixes the unit, a plain number's empty one too;
    // the rows above must then agree with it or convert into it.
    bool reconcile(const QString& unit, double& value) {
        const int index = UnitInfos.indexOf(unit);
        if (FCount == 1) {
            FUnit = unit;
            if (CurrencyCodes.contains(unit))
                FCurrency = unit;
            else if (index >= 0)
                FDefinition = UnitInfos[index];
            return true;
        }
        if (CurrencyCodes.contains(unit)) {
            if (FCurrency.isEmpty()) return false;
            if (FCurrency.compare(unit, Qt::CaseInsensitive) != 0) {
                // The total is carried on in the currency of the higher line.
                try {
                    rescale(FRates.requireRate(FCurrency, unit, FPeriodStart, FDocRates));
                } catch (const VexalError& e) {
                    FError = e.message();
                    return false;
                }
                FCurrency = FUnit = unit;
            }
            return true;
        }
        if (index < 0 || !FDefinition) return false;
        const TUnitInfo& e = UnitInfos[index];
        if (e.rootId != FDefinition->rootId) return false;
        const double v = e.coef, w = FDefinition->coef;
        if (v > w) { // the total moves to the larger unit
            rescale(w / v);
            FUnit = e.id;
            FDefinition = e;
        } else if (v < w) {
            value = value * v / w;
        }
        return true;
    }

    Aggregate FKind;
    TDateTime FPeriodStart;
    ExchangeRates& FRates;
    TVDocRates* FDocRates;
    int FCount = 0;
    QString FError;
    double FAcc = 0;
    QString FUnit;
    QString FCurrency;
    std::optional<TUnitInfo> FDefinition;
    std::vector<double> FValues;
    // The limits of a 64-bit fixed-point number with four decimals.
    double FMin = 922337203685477.5807;
    double FMax = -922337203685477.5807;
};

} // namespace

// Words alone ("Groceries", "Notes about the trip") are a heading the user
// wrote above the amounts, not a calculation that failed: totals pass them
// over as they pass text lines. Any digit, operator, reference or
// declaration makes the line a calculation.
bool isWordsAlone(const TVRow& row) {
    if (row.I_Kind != viExpression) return false;
    for (const QChar ch : row.I_Expr)
        if (ch.isDigit() || QStringView(u"+*/^=()%~<>&|,;").contains(ch)) return false;
    return true;
}

QString unitsMismatchMessage() {
    return LangConst(QStringLiteral("err_unitsmismatch"));
}

namespace {

bool hasGroupLine(const TVRowList& rows) {
    for (int i = 0; i < rows.count(); ++i)
        if (rows.row(i).I_Kind == viGroup) return true;
    return false;
}

// What a total asks for: its kind, whether it is a subtotal and the rest of
// the line applied to the aggregate.
struct TotalAsked {
    TTotalIdent kind = tiNone;
    bool sub = false;
    QString rest;
};

TotalAsked totalAsked(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    const QString keyword = blank < 0 ? text : text.left(blank);
    TotalAsked asked;
    asked.kind = StrToTotalIdent(keyword);
    asked.sub = IsSubTotalExpr(keyword);
    if (blank >= 0) asked.rest = text.mid(blank + 1).trimmed();
    return asked;
}

// What the rows of a total's block came to.
struct Gathering {
    int failedLine = 0; // the highest line of the block whose evaluation failed
    int count = 0;      // the value rows gathered
    double value = 0;
    QString unit;
    QString error; // why the units could not be added up
};

// Adds up the value rows from the foot of the rows up to the row first,
// while their units can be reconciled.
void walkBack(const TVRowList& rows, int first, Gathered& gathered, TVDocRates* docRates,
              Gathering& result) {
    for (int i = rows.count() - 1; i >= first; --i) {
        const TVRow& row = rows.row(i);
        if (!isValueRow(row)) continue;
        // A total is of the rates its amounts were converted with.
        if (docRates) docRates->noteUse(row.R_Rates);
        if (!gathered.add(row.R_Value, row.R_Unit)) {
            result.error = gathered.error().isEmpty()
                               ? QStringLiteral("!ERR: ") + unitsMismatchMessage()
                               : gathered.error();
            break;
        }
    }
    result.count = gathered.count();
    result.unit = gathered.unit();
    if (result.count > 0) result.value = gathered.aggregate();
}

// The total of the block gathered as the rows were appended: at once when
// its values share a unit or the kind ignores units, else walked back from
// the foot to the first unit that cannot join.
Gathering gatherFromBlocks(const TotalAsked& asked, const TVRowList& rows, Gathered& gathered,
                           TVDocRates* docRates) {
    const TVBlockRuns& blocks = rows.blocks();
    // With group lines a block reaches up to the nearest one, across empty
    // lines; without them a block is the run of lines above the total.
    const TVBlockRun& run = !asked.sub        ? blocks.Sheet
                            : blocks.HasGroup ? blocks.SinceGroup
                                              : blocks.SinceEmpty;
    Gathering result;
    result.failedLine = run.FirstFailed + 1;
    const Aggregate kind = aggregateOf(asked.kind);
    const bool unitsIgnored = kind == Aggregate::Count || kind == Aggregate::Product;
    if (kind == Aggregate::Median || (run.Mixed && !unitsIgnored)) {
        walkBack(rows, run.First, gathered, docRates, result);
        return result;
    }
    if (docRates) {
        docRates->noteUse(run.LowestRates);
        docRates->noteUse(run.LowestOtherDayRates);
    }
    result.count = run.Values;
    if (!unitsIgnored) result.unit = run.Unit;
    switch (kind) {
    case Aggregate::Count:
        result.value = run.Values;
        break;
    case Aggregate::Product:
        result.value = run.Product;
        break;
    case Aggregate::Mean:
        result.value = run.Values > 0 ? run.Sum / run.Values : 0;
        break;
    case Aggregate::Minimum:
        result.value = run.Min;
        break;
    case Aggregate::Maximum:
        result.value = run.Max;
        break;
    default:
        result.value = run.Sum;
        break;
    }
    return result;
}

// The total found by walking back row by row to the top of the block.
Gathering gatherByWalk(const TotalAsked& asked, const TVRowList& rows, Gathered& gathered,
                       TVDocRates* docRates) {
    const bool grouped = asked.sub && hasGroupLine(rows);
    Gathering result;
    bool gathering = true;
    for (int i = rows.count() - 1; i >= 0; --i) {
        const TVRow& row = rows.row(i);
        if (row.I_Kind == viEmpty && asked.sub && !grouped) break;
        if (row.I_Kind == viGroup && asked.sub) break;
        if (isFailedRow(row)) result.failedLine = i + 1;
        if (!gathering || !isValueRow(row)) continue;
        if (docRates) docRates->noteUse(row.R_Rates);
        if (!gathered.add(row.R_Value, row.R_Unit)) {
            result.error = gathered.error().isEmpty()
                               ? QStringLiteral("!ERR: ") + unitsMismatchMessage()
                               : gathered.error();
            gathering = false; // the walk goes on only to find failed lines
        }
    }
    result.count = gathered.count();
    result.unit = gathered.unit();
    if (result.count > 0) result.value = gathered.aggregate();
    return result;
}

enum class TotalsMethod { Blocks, Walk };

double computeTotal(TotalsMethod method, const QString& AText, QString& AUnit, QString& AErrorText,
                    const TVRowList* ARows, TDateTime APeriodStart, TDateTime APeriodEnd,
                    TVDocument* ADoc, int ASheetIndex) {
    AUnit.clear();
    AErrorText.clear();
    const TotalAsked asked = totalAsked(AText);
    if (asked.kind == tiNone) return 0;
    TVDocRates* docRates = ADoc ? &ADoc->Rates() : nullptr;
    ExchangeRates& rates = ADoc ? ADoc->Context().exchangeRates() : sharedExchangeRates();
    Gathered gathered(aggregateOf(asked.kind), APeriodStart, rates, docRates);
    Gathering gathering;
    if (ARows)
        gathering = method == TotalsMethod::Blocks
                        ? gatherFromBlocks(asked, *ARows, gathered, docRates)
                        : gatherByWalk(asked, *ARows, gathered, docRates);
    AErrorText = gathering.error;
    if (gathering.failedLine > 0) {
        // As in a spreadsheet: a sum over an error is that error, never the
        // sum of the rest.
        AErrorText = QStringLiteral("!ERR: ") +
                     LangConst(QStringLiteral("err_lineerror")).arg(gathering.failedLine);
        return 0;
    }
    if (gathering.count == 0) return 0;
    const double value = gathering.value;
    AUnit = gathering.unit;
    if (asked.rest.isEmpty() || !ADoc) return value;
    const QString text =
        TVCalcFormula::FloatToString(value) + u' ' + gathering.unit + u' ' + asked.rest;
    QString unit, error;
    const double result = ADoc->EvaluateRow(ASheetIndex, QString(), text, unit, error, false,
                                            APeriodStart, APeriodEnd, ARows);
    AUnit = unit;
    if (AErrorText.isEmpty()) AErrorText = error;
    return result;
}

} // namespace

double ComputeTotal(const QString& AText, QString& AUnit, QString& AErrorText,
                    const TVRowList* ARows, TDateTime APeriodStart, TDateTime APeriodEnd,
                    TVDocument* ADoc, int ASheetIndex) {
    return computeTotal(TotalsMethod::Blocks, AText, AUnit, AErrorText, ARows, APeriodStart,
                        APeriodEnd, ADoc, ASheetIndex);
}

double ComputeTotalByWalk(const QString& AText, QString& AUnit, QString& AErrorText,
                          const TVRowList* ARows, TDateTime APeriodStart, TDateTime APeriodEnd,
                          TVDocument* ADoc, int ASheetIndex) {
    return computeTotal(TotalsMethod::Walk, AText, AUnit, AErrorText, ARows, APeriodStart,
                        APeriodEnd, ADoc, ASheetIndex);
}
