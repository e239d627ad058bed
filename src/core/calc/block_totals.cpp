/*
 * Builds block totals row by row. TVBlockRuns feeds every row to the sheet run. A group line
 * restarts the since-group and since-empty runs at the next row, and an empty line restarts only
 * the since-empty run; any other row joins both runs. Each TVBlockRun counts, sums, multiplies and
 * bounds its value rows.
 */
#include "core/calc/block_totals.h"

#include "core/base/keywords.h"
#include "core/calc/totals.h"

#include <algorithm>

bool isValueRow(const TVRow& row) {
    return (row.I_Kind == viDeclaration || row.I_Kind == viExpression || row.I_Kind == viFncDecl) &&
           row.R_Kind == vrValue;
}

bool isFailedRow(const TVRow& row) {
    return (row.I_Kind == viDeclaration || row.I_Kind == viExpression || row.I_Kind == viFncDecl) &&
           row.R_Kind == vrError && !IsTotalExpr(row.I_Expr) && !isWordsAlone(row);
}

void TVBlockRun::add(const TVRow& row, int index) {
    // Keeps the first failed row since the run began; total lines never count as failed.
    if (FirstFailed < 0 && isFailedRow(row)) FirstFailed = index;
    if (!isValueRow(row)) return;
    const double value = row.R_Value;
    if (Values == 0)
        Unit = row.R_Unit;
    else if (row.R_Unit != Unit)
        Mixed = true;
    ++Values;
    Sum += value;
    Product = Values == 1 ? value : Product * value;
    Min = std::min(Min, value);
    Max = std::max(Max, value);
    // A later value's rates replace earlier ones.
    if (!row.R_Rates.isEmpty()) LowestRates = row.R_Rates;
    if (row.R_Rates.otherDay()) LowestOtherDayRates = row.R_Rates;
}

void TVBlockRuns::add(const TVRow& row, int index) {
    if (row.I_Kind == viGroup) {
        HasGroup = true;
        SinceGroup.restart(index + 1);
        SinceEmpty.restart(index + 1);
    } else if (row.I_Kind == viEmpty) {
        SinceEmpty.restart(index + 1);
    } else {
        SinceGroup.add(row, index);
        SinceEmpty.add(row, index);
    }
    Sheet.add(row, index);
}
