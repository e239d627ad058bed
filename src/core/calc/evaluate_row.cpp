// The one way an expression is evaluated against a document: a formula from
// the pool, references to earlier lines replaced, the engine run, failures
// turned into result texts and declarations entered into their cache.
#include "core/calc/calc_formula.h"
#include "core/calc/declaration_memo.h"
#include "core/calc/document.h"
#include "core/calc/evaluation.h"
#include "core/calc/evaluation_guard.h"
#include "core/calc/line_references.h"
#include "core/lang/lang_consts.h"
#include "engine/engine_errors.h"
#include "engine/number_text.h"
#include "engine/work_budget.h"

#include <QRegularExpression>

namespace {

// A sheet index outside the sheets sends declarations to the document cache.
TVCache& cacheFor(TVDocument& ADoc, int ASheetIndex) {
    TVSheet* sheet = ADoc.GetSheet(ASheetIndex);
    return sheet ? sheet->Cache : ADoc.Cache();
}

int contextSheetOf(const TVDocument& ADoc, int ASheetIndex) {
    return ASheetIndex >= 0 && ASheetIndex < ADoc.SheetsCount() ? ASheetIndex : -1;
}

PVCacheItem declare(TVDocument& ADoc, int ASheetIndex, const QString& AID, const QString& AExpr,
                    TDateTime APeriodStart, TDateTime APeriodEnd) {
    TVCache& cache = cacheFor(ADoc, ASheetIndex);
    DeclarationMemo& memo = declarationMemo();
    memo.watchDocumentCache(&ADoc);
    const int before = cache.Count();
    PVCacheItem item = cache.Add(AID, AExpr, APeriodStart, APeriodEnd);
    const bool changed = cache.NeedsToClearComputedFlags();
    // An existing declaration got a new expression: everything computed from
    // it must be computed again.
    if (changed) cache.ClearComputedFlags();
    memo.noteDeclared(AID, cache.Count() != before, changed);
    if (&cache == &ADoc.Cache())
        memo.watchDocumentCache(&ADoc); // this addition is known, not a used file's
    return item;
}

void runEngine(TVCalcFormula& AFormula, const QString& AExpr, TVEvaluation& AResult) {
    QString expr = AExpr;
    if (expr.contains(u'~')) {
        const QString failed = referencedLineError(expr, AFormula.PriorRows());
        if (!failed.isEmpty()) {
            AFormula.FVolatile = true;
            AResult.Text = failed;
            return;
        }
        expr = replaceLineReferences(expr, AFormula.PriorRows());
        AFormula.FVolatile = true; // the line it is used on decides what ~~1 is
    }
    if (readsChangingValues(expr)) AFormula.FVolatile = true;
    expr = AFormula.readAsWritten(trimTrailingOperator(expr));
    const QString result = AFormula.ComputeStr(expr);
    const TFormulaCalc& calc = AFormula.Calc();
    if (!calc.data.empty() && calc.data[0].typ == fdtstring) {
        AResult.Text = result;
        return;
    }
    if (!textToNumber(result, AResult.Value)) throw FormulaException(result);
    AResult.Unit = AFormula.resultUnit(AResult.Value);
}

} // namespace

bool readsChangingValues(const QString& AExpr) {
    static const QRegularExpression words(QStringLiteral("\\b(rnd|input|msg)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return AExpr.contains(words);
}

FormulaLease::FormulaLease(TVDocument* ADoc, int ASheetIndex, TDateTime APeriodStart,
                           TDateTime APeriodEnd)
    : FFormula(FormulaPool ? FormulaPool->getFormula(ADoc, ASheetIndex, APeriodStart, APeriodEnd)
                           : new TVCalcFormula(ADoc, ASheetIndex, APeriodStart, APeriodEnd)),
      FOwned(!FormulaPool) {
}

FormulaLease::~FormulaLease() {
    if (FOwned)
        delete FFormula;
    else if (FormulaPool)
        FormulaPool->freeFormula(FFormula);
}

QString failureText(const TVCalcFormula& AFormula, const QString& AEnglishMessage) {
    // The engine raises its conversion errors in English; the user reads
    // them in the interface language.
    const QString AMessage = LangErrorText(AEnglishMessage);
    QString text;
    switch (AFormula.Error()) {
    case ER_ILLEGAL:
        text = QStringLiteral("!ILG");
        break;
    case ER_RIGHT:
        text = QStringLiteral("!EXP )");
        break;
    case ER_LEFT:
        text = QStringLiteral("!EXP (");
        break;
    case ER_SYNTAX:
        text = QStringLiteral("!ERR: ") + AMessage;
        break;
    case ER_NOTENOUGH:
        text = QStringLiteral("!PRM");
        break;
    case ER_UNKNOWN:
    case ER_VARS:
    case ER_IDENT:
        text = QStringLiteral("!ERR");
        break;
    default:
        text = AMessage;
        break;
    }
    if (text.isEmpty()) return QStringLiteral("!NAN");
    if (!text.startsWith(u'!')) text.prepend(QStringLiteral("!ERR: "));
    return text;
}

TVEvaluation evaluateExpression(TVDocument* ADoc, int ASheetIndex, const QString& AID,
                                const QString& AExpr, bool ADeclareOnly, TDateTime APeriodStart,
                                TDateTime APeriodEnd, const TVRowList* APriorRows) {
    TVEvaluation result;
    if (ADeclareOnly) {
        if (!AID.isEmpty() && ADoc)
            declare(*ADoc, ASheetIndex, AID, AExpr, APeriodStart, APeriodEnd);
        return result;
    }
    // A run whose time is up finishes no more lines.
    if (WorkBudgetRun::spent()) {
        result.Text = kCalculationStoppedText;
        return result;
    }
    FormulaLease formula(ADoc, ASheetIndex, APeriodStart, APeriodEnd);
    formula->setPriorRows(APriorRows);
    formula->FCurrDeclVarID = AID;
    DeclaringScope declaring(AID, APeriodStart, APeriodEnd);
    try {
        runEngine(*formula, AExpr, result);
    } catch (const VexalError& e) {
        result = TVEvaluation();
        result.Text = e.message() == kCalculationStoppedText ? kCalculationStoppedText
                                                             : failureText(*formula, e.message());
    }
    result.Volatile = formula->FVolatile;
    if (!AID.isEmpty() && ADoc && !result.Text.startsWith(u'!')) {
        // A shown declaration keeps the value it shows: its references to the
        // lines above are resolved here, not again on whatever line uses it.
        const QString declared =
            AExpr.contains(u'~') ? replaceLineReferences(AExpr, APriorRows) : AExpr;
        PVCacheItem item = declare(*ADoc, ASheetIndex, AID, declared, APeriodStart, APeriodEnd);
        TVCache& cache = cacheFor(*ADoc, ASheetIndex);
        if (result.Text.isEmpty())
            cache.Update(item, result.Value, result.Unit);
        else
            cache.Update(item, result.Text);
        if (!result.Volatile)
            declarationMemo().remember(
                item, {contextSheetOf(*ADoc, ASheetIndex), APeriodStart, APeriodEnd});
    }
    return result;
}

double TVDocument::EvaluateRow(int ASheetIndex, const QString& AID, const QString& AExpr,
                               QString& AUnit, QString& AText, bool ADeclareOnly,
                               TDateTime APeriodStart, TDateTime APeriodEnd,
                               const TVRowList* APriorRows) {
    const TVEvaluation result = evaluateExpression(this, ASheetIndex, AID, AExpr, ADeclareOnly,
                                                   APeriodStart, APeriodEnd, APriorRows);
    AUnit = result.Unit;
    AText = result.Text;
    return result.Value;
}
