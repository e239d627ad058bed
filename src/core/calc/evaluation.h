#pragma once

#include "core/base/date_time.h"

#include <QString>

class TVCalcFormula;
class TVDocument;
class TVRowList;

// The outcome of one evaluation.
struct TVEvaluation {
    double Value = 0;
    QString Unit; // unit or currency code of a number
    QString Text; // empty for a number; else the text result or an error beginning with "!"
    bool Volatile = false; // depends on more than declarations, sheet and period
};

// What TVDocument::EvaluateRow does, for a document that may be absent (the
// body of a declared function has none) and with the volatility of the
// result, which decides whether a declaration's value may be reused.
TVEvaluation evaluateExpression(TVDocument* ADoc, int ASheetIndex, const QString& AID,
                                const QString& AExpr, bool ADeclareOnly, TDateTime APeriodStart,
                                TDateTime APeriodEnd, const TVRowList* APriorRows);

// A formula taken for one evaluation: from FormulaPool, or made for it when
// there is no pool; handed back or freed on every exit.
class FormulaLease {
public:
    FormulaLease(TVDocument* ADoc, int ASheetIndex, TDateTime APeriodStart, TDateTime APeriodEnd);
    ~FormulaLease();
    FormulaLease(const FormulaLease&) = delete;
    FormulaLease& operator=(const FormulaLease&) = delete;
    TVCalcFormula& operator*() const { return *FFormula; }
    TVCalcFormula* operator->() const { return FFormula; }

private:
    TVCalcFormula* FFormula;
    bool FOwned;
};

// Expressions that read random numbers or ask the user: their value changes
// from one evaluation to the next, so it is never reused.
bool readsChangingValues(const QString& AExpr);

// The result text of a failed evaluation from the engine's error state and
// the message of what was raised.
QString failureText(const TVCalcFormula& AFormula, const QString& AMessage);
