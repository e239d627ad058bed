/*
 * Keeps the process-wide pool of calculation formulas and the declared functions as
 * "name=params|body" strings. getFormula takes an unlocked formula already bound to the same
 * document, sheet and period, or else rebinds the first free current one, or else makes a new one,
 * and locks what it returns until freeFormula. ClearUpToOne trims the pool after a recalculation.
 * AddFunction stores declarations and registers new names on every pooled formula, and each of
 * these changes invalidates the declaration memo.
 */
#include "core/calc/formula_pool.h"

#include "core/calc/calc_formula.h"
#include "core/calc/declaration_memo.h"

TVCalcFormulaPool* FormulaPool = nullptr;
QStringList UserFunctions;

TVCalcFormulaPool* ensureFormulaPool() {
    if (!FormulaPool) FormulaPool = new TVCalcFormulaPool;
    return FormulaPool;
}

void freeFormulaPool() {
    delete FormulaPool;
    FormulaPool = nullptr;
}

int findUserFunction(const QString& AName) {
    for (int i = 0; i < UserFunctions.size(); ++i) {
        const QString& entry = UserFunctions[i];
        // Only the text before the first '=' is compared, so "Area=w, h|w * h" matches "area".
        if (QStringView(entry).left(entry.indexOf(u'=')).compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TVCalcFormulaPool::TVCalcFormulaPool() = default;

TVCalcFormulaPool::~TVCalcFormulaPool() {
    Clear();
}

TVCalcFormula* TVCalcFormulaPool::getFormula(TVDocument* ADoc, int ASheetIndex,
                                             TDateTime APeriodStart, TDateTime APeriodEnd) {
    TVCalcFormula* found = nullptr;
    TVCalcFormula* spare = nullptr;
    // erase returns the next iterator, so a stale formula is dropped without skipping the one
    // after it.
    for (auto it = FItems.begin(); it != FItems.end();) {
        TVCalcFormula* f = it->get();
        if (f->Locked()) {
            ++it;
            continue;
        }
        if (!f->isCurrent()) { // made before the unit or currency lists were loaded again
            it = FItems.erase(it);
            continue;
        }
        if (f->Doc() == ADoc && f->SheetIndex() == ASheetIndex &&
            f->PeriodStart() == APeriodStart && f->PeriodEnd() == APeriodEnd) {
            found = f;
            break;
        }
        // The spare is the first free current formula met, not the last.
        if (!spare) spare = f;
        ++it;
    }
    if (!found && spare) {
        found = spare;
        found->rebind(ADoc, ASheetIndex, APeriodStart, APeriodEnd);
    }
    if (!found) {
        FItems.push_back(
            std::make_unique<TVCalcFormula>(ADoc, ASheetIndex, APeriodStart, APeriodEnd));
        found = FItems.back().get();
    }
    // Reset before locking, so the new user never sees the previous result's currency or units.
    found->resetEvaluationState();
    found->setLocked(true);
    return found;
}

void TVCalcFormulaPool::freeFormula(TVCalcFormula* F) {
    if (!F) return;
    F->resetEvaluationState();
    F->setLocked(false);
}

void TVCalcFormulaPool::ClearUpToOne() {
    // A formula still in use is never freed under its user.
    for (size_t i = FItems.size(); i-- > 1;)
        if (!FItems[i]->Locked()) FItems.erase(FItems.begin() + ptrdiff_t(i));
    if (!FItems.empty() && !FItems.front()->Locked() &&
        (FItems.front()->Error() != ER_Ok || !FItems.front()->isCurrent()))
        FItems.erase(FItems.begin());
    // Values are reused within one calculation only.
    declarationMemo().invalidate();
}

void TVCalcFormulaPool::Clear() {
    FItems.clear();
    UserFunctions.clear();
    declarationMemo().invalidate();
}

void TVCalcFormulaPool::AddFunction(const QString& ADeclaration) {
    const qsizetype eq = ADeclaration.indexOf(u'=');
    if (eq < 0) return;
    // "f(a, b) = a * b" gives the name "f", the params "a, b" and the definition "a, b|a * b"; an
    // empty body is read as "0".
    QString body = ADeclaration.mid(eq + 1).trimmed();
    if (body.isEmpty()) body = QStringLiteral("0");
    const QString head = ADeclaration.left(eq).trimmed();
    const qsizetype open = head.indexOf(u'(');
    if (open < 0) return;
    const QString name = head.left(open).trimmed();
    QString params = head.mid(open + 1).trimmed();
    const qsizetype close = params.lastIndexOf(u')');
    if (close < 0 || name.isEmpty()) return;
    params.truncate(close);
    const QString definition = params + u'|' + body;
    const int index = findUserFunction(name);
    if (index >= 0) {
        const QString& entry = UserFunctions[index];
        // An identical redeclaration leaves the memo as it is.
        if (entry.mid(entry.indexOf(u'=') + 1) == definition) return;
        // The stored name keeps the spelling of its first declaration; only the definition
        // changes.
        UserFunctions[index] = entry.left(entry.indexOf(u'=') + 1) + definition;
    } else {
        // Existing formulas learn the new name here; formulas made later register it through
        // registerDeclaredFunctions.
        for (auto& f : FItems)
            f->registerDeclaredFunction(name);
        UserFunctions.append(name + u'=' + definition);
    }
    // What was computed with the old body, or with the name as a variable, goes.
    declarationMemo().invalidate();
}
