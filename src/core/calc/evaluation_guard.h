#pragma once

#include "core/base/date_time.h"

#include <QString>

struct TVCacheItem;

// The result texts of a declaration that uses itself, directly or through
// other declarations, and of evaluations nested beyond any sensible depth.
extern const QString kRecursiveDeclarationText;
extern const QString kNestedTooDeeplyText;

// Nested evaluations: declarations evaluated on demand, shift() and calls of
// declared functions. The depth is bounded so that no text can exhaust the
// stack, the number of them under one outermost evaluation is bounded so that
// no text can keep the program busy for hours, and a declaration met again
// while it is being evaluated is a cycle.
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
    static constexpr int kMaxNesting = 256;
    // Nested evaluations one outermost evaluation may start (about a second
    // of work); tests lower it.
    static inline long MaxEvaluationsInRun = 250000;

private:
    TVCacheItem* FItem;
};

// A variable being declared by an evaluation under way. A nested evaluation
// for the same period that reads it is a cycle: "&a = b + 1" and "b = a + 1"
// use each other just as "x = x + 1" uses itself. At another period (shift)
// it reads an earlier declaration instead, which is no cycle.
class DeclaringScope {
public:
    DeclaringScope(const QString& AID, TDateTime APeriodStart, TDateTime APeriodEnd);
    ~DeclaringScope();
    DeclaringScope(const DeclaringScope&) = delete;
    DeclaringScope& operator=(const DeclaringScope&) = delete;

    // Names compare without regard to case, as for a direct use.
    static bool isDeclaring(const QString& AID, TDateTime APeriodStart, TDateTime APeriodEnd);

private:
    bool FActive;
};
