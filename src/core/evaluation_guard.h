#pragma once

#include <QString>

struct TVCacheItem;

// The result texts of a declaration that uses itself, directly or through
// other declarations, and of evaluations nested beyond any sensible depth.
extern const QString kRecursiveDeclarationText;
extern const QString kNestedTooDeeplyText;

// Nested evaluations: declarations evaluated on demand, shift() and calls of
// declared functions. The depth is bounded so that no text can exhaust the
// stack, and a declaration met again while it is being evaluated is a cycle.
class EvaluationGuard {
public:
    // Raises kNestedTooDeeplyText beyond the limit; AItem, when given, is the
    // declaration now being evaluated (kRecursiveDeclarationText when it
    // already is).
    explicit EvaluationGuard(TVCacheItem* AItem = nullptr);
    ~EvaluationGuard();
    EvaluationGuard(const EvaluationGuard&) = delete;
    EvaluationGuard& operator=(const EvaluationGuard&) = delete;

    static bool isEvaluating(const TVCacheItem* AItem);
    static constexpr int kMaxNesting = 150;

private:
    TVCacheItem* FItem;
};
