// The variables of a calculation formula: declarations of the sheets and of
// the document, evaluated on demand and reused within one calculation.
#include "core/base/expression_tokens.h"
#include "core/calc/calc_formula.h"
#include "core/calc/declaration_memo.h"
#include "core/calc/document.h"
#include "core/calc/evaluation.h"
#include "core/calc/evaluation_guard.h"
#include "engine/engine_errors.h"
#include "engine/work_budget.h"

#include <QList>

namespace {

QString undefinedText(const QString& AID) {
    return QStringLiteral("!DEF: ") + AID;
}

// The identifiers of an expression outside quotes: the names it may read.
QStringList namesIn(const QString& AExpr) {
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < AExpr.size();) {
        const QChar c = AExpr[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            ++i;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            ++i;
        } else if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < AExpr.size() && isNamePart(AExpr[i]))
                ++i;
            names.append(AExpr.mid(start, i - start));
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace

int TVCalcFormula::contextSheet() const {
    return FDoc && FSheetIndex >= 0 && FSheetIndex < FDoc->SheetsCount() ? FSheetIndex : -1;
}

// The declaration in force: the evaluating sheet's, then those of the sheets
// before it, nearest first, then the document's (the used files').
bool TVCalcFormula::findDeclaration(const QString& AID, TVCache*& ACache,
                                    TVCacheItem*& AItem) const {
    if (!FDoc) return false;
    for (int s = contextSheet(); s >= 0; --s) {
        TVCache& cache = FDoc->GetSheet(s)->Cache;
        if (cache.FindItem(AID, FPeriodStart, FPeriodEnd, AItem)) {
            ACache = &cache;
            return true;
        }
    }
    ACache = &FDoc->Cache();
    return ACache->FindItem(AID, FPeriodStart, FPeriodEnd, AItem);
}

bool TVCalcFormula::isReady(const TVCacheItem* AItem) const {
    return AItem->Computed &&
           (AItem->_IsConst ||
            declarationMemo().recall(AItem, {contextSheet(), FPeriodStart, FPeriodEnd}));
}

void TVCalcFormula::FormulaGetVarValue(const QString& VName, int n, QString& Val, bool wantnumber) {
    if (FInUserFunction) {
        UserFncGetVarValue(VName, n, Val, wantnumber);
        return;
    }
    if ((!FCurrDeclVarID.isEmpty() && FCurrDeclVarID.compare(VName, Qt::CaseInsensitive) == 0) ||
        DeclaringScope::isDeclaring(VName, FPeriodStart, FPeriodEnd))
        throw FormulaException(kRecursiveDeclarationText);
    TVCacheItem* item = nullptr;
    if (!valueOfDeclaration(VName, item)) throw FormulaException(undefinedText(VName));
    if (item->_IsString) {
        if (item->StrValue.isEmpty()) throw FormulaException(undefinedText(VName));
        Val = item->StrValue;
        return;
    }
    double value = item->NumValue;
    if (!item->ResUnit.isEmpty()) applyValueUnit(value, item->ResUnit);
    Val = FloatToString(value);
}

// The entry of the variable, holding its value for this formula's context;
// false when there is none. A failed evaluation is raised: an undefined name
// or a cycle as it is, anything else as the variable being undefined.
bool TVCalcFormula::valueOfDeclaration(const QString& AID, TVCacheItem*& AItem) {
    if (!FDoc) return false;
    declarationMemo().watchDocumentCache(FDoc);
    TVCache* cache = nullptr;
    if (!findDeclaration(AID, cache, AItem)) return false;
    declarationMemo().noteRead(AID);
    if (isReady(AItem)) return true;
    evaluateOnDemand(*cache, AItem, true);
    return true;
}

void TVCalcFormula::evaluateOnDemand(TVCache& ACache, TVCacheItem* AItem, bool APrefetch) {
    if (APrefetch) prefetchDependencies(AItem);
    TVEvaluation result;
    {
        EvaluationGuard guard(AItem);
        result = evaluateExpression(FDoc, FSheetIndex, QString(), AItem->Expr, false, FPeriodStart,
                                    FPeriodEnd, FPriorRows);
    }
    if (result.Text.startsWith(u'!')) {
        if (result.Text.startsWith(QStringLiteral("!DEF:")) ||
            result.Text == kRecursiveDeclarationText || result.Text == kNestedTooDeeplyText ||
            result.Text == kCalculationStoppedText)
            throw FormulaException(result.Text);
        throw FormulaException(undefinedText(AItem->ID));
    }
    if (result.Text.isEmpty())
        ACache.Update(AItem, result.Value, result.Unit);
    else
        ACache.Update(AItem, result.Text);
    if (result.Volatile)
        FVolatile = true;
    else
        declarationMemo().remember(AItem, {contextSheet(), FPeriodStart, FPeriodEnd});
}

// Declarations that use one another in a long chain would be evaluated one
// inside the other, as deep as the chain is long. The declarations this one
// reads are evaluated first, deepest first, with an explicit stack, so each
// is ready when its user runs. What fails here is left to the evaluation
// proper, which reports it.
void TVCalcFormula::prefetchDependencies(TVCacheItem* AItem) {
    struct Pending {
        TVCache* Cache;
        TVCacheItem* Item;
        QStringList Names;
        qsizetype Next = 0;
    };
    QList<Pending> stack{{nullptr, AItem, namesIn(AItem->Expr)}};
    QSet<const TVCacheItem*> seen{AItem};
    while (!stack.isEmpty()) {
        Pending& top = stack.last();
        if (top.Next < top.Names.size()) {
            TVCache* cache = nullptr;
            TVCacheItem* item = nullptr;
            const QString& name = top.Names[top.Next++];
            if (findDeclaration(name, cache, item) && !seen.contains(item) && !isReady(item) &&
                !EvaluationGuard::isEvaluating(item)) {
                seen.insert(item);
                stack.append({cache, item, namesIn(item->Expr)});
            }
            continue;
        }
        const Pending done = stack.takeLast();
        if (stack.isEmpty()) break; // the declaration asked for is evaluated by the caller
        try {
            evaluateOnDemand(*done.Cache, done.Item, false);
        } catch (const VexalError&) {
            // Its user evaluates it again, meets the same failure and
            // reports it on its line; going on would only repeat it.
            return;
        }
        // A value that cannot be kept (it reads line references) is
        // evaluated again by each user anyway.
        if (!isReady(done.Item)) return;
    }
}
