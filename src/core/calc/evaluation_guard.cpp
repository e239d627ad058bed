/*
 * Bounds nested evaluations through process-wide state that every guard shares: the current depth,
 * the count of evaluations since the outermost one began, the set of cache items under evaluation,
 * and a stack of names being declared with their periods. EvaluationGuard checks all limits before
 * it changes anything, and its destructor undoes only what the constructor added. DeclaringScope
 * pushes on construction and pops on destruction, so scopes must end in reverse order of creation.
 */
#include "core/calc/evaluation_guard.h"

#include "engine/engine_errors.h"
#include "engine/host.h"
#include "engine/work_budget.h"

#include <QSet>
#include <vector>

const QString kRecursiveDeclarationText = QStringLiteral("!ERR: Recursive declaration");
const QString kNestedTooDeeplyText = QStringLiteral("!ERR: Declarations nested too deeply");

namespace {

// Depth of guards now alive; zero means the next guard starts an outermost evaluation.
int nesting = 0;
// Nested evaluations since the outermost one began.
long evaluationsInRun = 0;

QSet<const TVCacheItem*>& evaluating() {
    static QSet<const TVCacheItem*> items;
    return items;
}

struct Declaring {
    QString ID;
    TDateTime PeriodStart;
    TDateTime PeriodEnd;
};

std::vector<Declaring>& declaring() {
    static std::vector<Declaring> ids;
    return ids;
}

} // namespace

EvaluationGuard::EvaluationGuard(TVCacheItem* AItem) : FItem(AItem) {
    host().countWork(WorkKind::NestedEvaluation);
    WorkBudgetRun::step();
    // Each check throws before nesting is raised or the item inserted, so a failed guard leaves
    // the shared state untouched; its destructor never runs.
    if (FItem && evaluating().contains(FItem)) {
        FItem = nullptr;
        throw FormulaException(kRecursiveDeclarationText);
    }
    if (nesting >= kMaxNesting) {
        FItem = nullptr;
        throw FormulaException(kNestedTooDeeplyText);
    }
    // A declared function calling itself twice per step needs 2^n calls: the
    // depth stays small while the work would take hours.
    if (nesting == 0) evaluationsInRun = 0;
    // With the limit at 250000, the 250001st guard under one outermost evaluation throws.
    if (++evaluationsInRun > MaxEvaluationsInRun) {
        FItem = nullptr;
        throw FormulaException(QStringLiteral("Endless loop stopped"));
    }
    ++nesting;
    if (FItem) evaluating().insert(FItem);
}

EvaluationGuard::~EvaluationGuard() {
    --nesting;
    if (FItem) evaluating().remove(FItem);
}

bool EvaluationGuard::isEvaluating(const TVCacheItem* AItem) {
    return evaluating().contains(AItem);
}

DeclaringScope::DeclaringScope(const QString& AID, TDateTime APeriodStart, TDateTime APeriodEnd)
    : FActive(!AID.isEmpty()) {
    // An empty ID pushes nothing, so FActive keeps the destructor from popping another scope's
    // entry.
    if (FActive) declaring().push_back({AID, APeriodStart, APeriodEnd});
}

DeclaringScope::~DeclaringScope() {
    if (FActive) declaring().pop_back();
}

bool DeclaringScope::isDeclaring(const QString& AID, TDateTime APeriodStart, TDateTime APeriodEnd) {
    // Scans the whole stack, so any enclosing declaration with the same name and period matches,
    // not just the innermost.
    for (const Declaring& d : declaring())
        if (d.PeriodStart == APeriodStart && d.PeriodEnd == APeriodEnd &&
            d.ID.compare(AID, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
