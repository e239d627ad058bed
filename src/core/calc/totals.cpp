#include "core/calc/totals.h"

#include "core/base/keywords.h"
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

bool isValueRow(const TVRow& row) {
    return (row.I_Kind == viDeclaration || row.I_Kind == viExpression || row.I_Kind == viFncDecl) &&
           row.R_Kind == vrValue;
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

namespace {

// A line whose evaluation failed: a total over it cannot be known. Total
// lines are passed over like the other lines that are no values, so an
// error is named once, at the line where it arose.
bool isFailedRow(const TVRow& row) {
    return (row.I_Kind == viDeclaration || row.I_Kind == viExpression || row.I_Kind == viFncDecl) &&
           row.R_Kind == vrError && !IsTotalExpr(row.I_Expr) && !isWordsAlone(row);
}

bool hasGroupLine(const TVRowList& rows) {
    for (int i = 0; i < rows.count(); ++i)
        if (rows.row(i).I_Kind == viGroup) return true;
    return false;
}

} // namespace

QString unitsMismatchMessage() {
    return LangConst(QStringLiteral("err_unitsmismatch"));
}

double ComputeTotal(const QString& AText, QString& AUnit, QString& AErrorText,
                    const TVRowList* ARows, TDateTime APeriodStart, TDateTime APeriodEnd,
                    TVDocument* ADoc, int ASheetIndex) {
    AUnit.clear();
    AErrorText.clear();
    const qsizetype blank = AText.indexOf(u' ');
    const QString keyword = blank < 0 ? AText : AText.left(blank);
    const QString rest = blank < 0 ? QString() : AText.mid(blank + 1).trimmed();
    const TTotalIdent kind = StrToTotalIdent(keyword);
    if (kind == tiNone) return 0;
    const bool sub = IsSubTotalExpr(keyword);
    // With group lines a block reaches up to the nearest one, across empty
    // lines; without them a block is the run of lines above the total.
    const bool grouped = sub && ARows && hasGroupLine(*ARows);

    TVDocRates* docRates = ADoc ? &ADoc->Rates() : nullptr;
    ExchangeRates& rates = ADoc ? ADoc->Context().exchangeRates() : sharedExchangeRates();
    Gathered gathered(aggregateOf(kind), APeriodStart, rates, docRates);
    int failedLine = 0; // the highest line of the block whose evaluation failed
    bool gathering = true;
    for (int i = ARows ? ARows->count() - 1 : -1; i >= 0; --i) {
        const TVRow& row = ARows->row(i);
        if (row.I_Kind == viEmpty && sub && !grouped) break;
        if (row.I_Kind == viGroup && sub) break;
        if (isFailedRow(row)) failedLine = i + 1;
        if (!gathering || !isValueRow(row)) continue;
        // A total is of the rates its amounts were converted with.
        if (docRates) docRates->noteUse(row.R_Rates);
        if (!gathered.add(row.R_Value, row.R_Unit)) {
            AErrorText = gathered.error().isEmpty()
                             ? QStringLiteral("!ERR: ") + unitsMismatchMessage()
                             : gathered.error();
            gathering = false; // the walk goes on only to find failed lines
        }
    }
    if (failedLine > 0) {
        // As in a spreadsheet: a sum over an error is that error, never the
        // sum of the rest.
        AErrorText =
            QStringLiteral("!ERR: ") + LangConst(QStringLiteral("err_lineerror")).arg(failedLine);
        return 0;
    }
    if (gathered.count() == 0) return 0;
    const double value = gathered.aggregate();
    AUnit = gathered.unit();
    if (rest.isEmpty() || !ADoc) return value;
    const QString text = TVCalcFormula::FloatToString(value) + u' ' + gathered.unit() + u' ' + rest;
    QString unit, error;
    const double result = ADoc->EvaluateRow(ASheetIndex, QString(), text, unit, error, false,
                                            APeriodStart, APeriodEnd, ARows);
    AUnit = unit;
    if (AErrorText.isEmpty()) AErrorText = error;
    return result;
}
