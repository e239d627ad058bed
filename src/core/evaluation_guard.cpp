/*
 * Bounds nested evaluation with a process-wide depth counter and a set of the items now being
 * evaluated. The constructor checks for a cycle first, then for depth, and counts and registers
 * the item only when both checks pass. The destructor undoes exactly that.
 */
#include "core/evaluation_guard.h"

#include "engine/engine_errors.h"

#include <QSet>

const QString kRecursiveDeclarationText = QStringLiteral("!ERR: Recursive declaration");
const QString kNestedTooDeeplyText = QStringLiteral("!ERR: Declarations nested too deeply");

namespace {

int nesting = 0;

QSet<const TVCacheItem*>& evaluating() {
    static QSet<const TVCacheItem*> items;
    return items;
}

} // namespace

EvaluationGuard::EvaluationGuard(TVCacheItem* AItem) : FItem(AItem) {
    if (FItem && evaluating().contains(FItem)) {
        // A throwing constructor runs no destructor, and nothing has been counted or inserted yet,
        // so the counter and set stay balanced.
        FItem = nullptr;
        throw FormulaException(kRecursiveDeclarationText);
    }
    // With kMaxNesting at 150, the 151st guard alive at once throws.
    if (nesting >= kMaxNesting) {
        FItem = nullptr;
        throw FormulaException(kNestedTooDeeplyText);
    }
    ++nesting;
    if (FItem)
        evaluating().insert(FItem);
}

EvaluationGuard::~EvaluationGuard() {
    --nesting;
    if (FItem)
        evaluating().remove(FItem);
}

bool EvaluationGuard::isEvaluating(const TVCacheItem* AItem) { return evaluating().contains(AItem); }
