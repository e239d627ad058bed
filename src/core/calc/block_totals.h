#pragma once

#include "core/calc/row.h"

#include <QString>

// A value line a total adds up: a declaration, an expression or a function
// declaration with a number as its result.
bool isValueRow(const TVRow& row);
// A line whose evaluation failed: a total over it cannot be known. Total
// lines are passed over like the other lines that are no values, so an
// error is named once, at the line where it arose.
bool isFailedRow(const TVRow& row);

// The rows of one block gathered from its first row down, as they are
// appended: what a total at the foot of the block needs without walking
// back through it. While every value shares one unit nothing has to be
// reconciled, and the running sum, product, minimum and maximum are the
// total; once units mix, the total walks back from the foot.
struct TVBlockRun {
    int First = 0;        // the block's first row
    int FirstFailed = -1; // its highest row whose evaluation failed, or -1
    int Values = 0;
    QString Unit;       // the unit of the first value
    bool Mixed = false; // a value of another unit joined
    double Sum = 0;
    double Product = 1;
    // The limits of a 64-bit fixed-point number with four decimals, as a
    // total begins with them.
    double Min = 922337203685477.5807;
    double Max = -922337203685477.5807;
    // The lowest rates of the block's values, and the lowest that are of
    // another day than asked for: what a total of them notes.
    TVRatesUse LowestRates;
    TVRatesUse LowestOtherDayRates;

    void restart(int first) {
        *this = TVBlockRun();
        First = first;
    }
    void add(const TVRow& row, int index);
};

// The blocks the totals at the foot of the rows read: the whole sheet, the
// block since the last group line and the run since the last empty line.
struct TVBlockRuns {
    TVBlockRun Sheet;
    TVBlockRun SinceGroup;
    TVBlockRun SinceEmpty;
    bool HasGroup = false;

    void add(const TVRow& row, int index);
};
