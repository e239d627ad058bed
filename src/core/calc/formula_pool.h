#pragma once

#include "core/base/date_time.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TVCalcFormula;
class TVDocument;

// Calculation formulas kept for reuse: making one registers every unit and
// currency as a constant, so a recalculation takes formulas from here and
// hands them back. A formula in use is locked; a nested evaluation (a
// variable evaluated while its user is evaluated) takes another one.
class TVCalcFormulaPool {
public:
    TVCalcFormulaPool();
    ~TVCalcFormulaPool();
    TVCalcFormulaPool(const TVCalcFormulaPool&) = delete;
    TVCalcFormulaPool& operator=(const TVCalcFormulaPool&) = delete;

    int count() const { return int(FItems.size()); }
    TVCalcFormula* formula(int index) const { return FItems[size_t(index)].get(); }

    // A free formula for the document, sheet and period, locked, with the
    // currency and units of its last result forgotten. A free formula bound
    // elsewhere is bound to these instead, so new formulas are made only for
    // nested evaluations.
    TVCalcFormula* getFormula(TVDocument* ADoc, int ASheetIndex, TDateTime APeriodStart,
                              TDateTime APeriodEnd);
    // Unlocks the formula; it stays in the pool.
    void freeFormula(TVCalcFormula* F);
    // Keeps only the first formula, and that one only when its last
    // compilation succeeded. Called at the end of every recalculation.
    void ClearUpToOne();
    // Frees every formula and forgets the declared functions.
    void Clear();
    // Registers a declared function from "head(params) = body".
    void AddFunction(const QString& ADeclaration);

private:
    std::vector<std::unique_ptr<TVCalcFormula>> FItems;
};

// The one process-wide pool; created by the sheet calculation when absent.
extern TVCalcFormulaPool* FormulaPool;
// Creates FormulaPool when absent and returns it.
TVCalcFormulaPool* ensureFormulaPool();
// Frees FormulaPool (and with it the declared functions); it is absent afterwards.
void freeFormulaPool();

// The declared functions, "name=params|body" (f(a, b) = a * b gives
// "f=a, b|a * b"). Names compare without regard to case.
extern QStringList UserFunctions;
// The index of the function's entry in UserFunctions, or -1.
int findUserFunction(const QString& AName);
