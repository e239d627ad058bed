#pragma once

#include "core/calc/block_totals.h"
#include "core/calc/row.h"

#include <QString>
#include <memory>
#include <vector>

// One line's entry in the rows list of a calculation: the result text shown
// after the line (empty when it shows nothing) and the line's row.
struct TVRowEntry {
    QString Text;
    std::unique_ptr<TVRow> Row;
};

// The rows of one sheet's calculation, one entry per line in order. The rows
// above a line are its prior rows: line references and totals read them.
class TVRowList {
public:
    int count() const { return int(FEntries.size()); }
    bool isEmpty() const { return FEntries.empty(); }
    void clear() {
        FEntries.clear();
        forgetBlocks();
    }
    TVRow& append(const QString& text, std::unique_ptr<TVRow> row) {
        FEntries.push_back({text, std::move(row)});
        return *FEntries.back().Row;
    }
    const QString& text(int i) const { return FEntries[size_t(i)].Text; }
    void setText(int i, const QString& text) { FEntries[size_t(i)].Text = text; }
    // A row taken to be changed: the blocks gathered over it are gathered
    // again.
    TVRow& row(int i) {
        if (i < FGathered) forgetBlocks();
        return *FEntries[size_t(i)].Row;
    }
    const TVRow& row(int i) const { return *FEntries[size_t(i)].Row; }

    // The blocks that end at the last row, gathered as far as the rows go.
    const TVBlockRuns& blocks() const {
        for (; FGathered < count(); ++FGathered)
            FBlocks.add(row(FGathered), FGathered);
        return FBlocks;
    }

private:
    void forgetBlocks() {
        FBlocks = {};
        FGathered = 0;
    }

    std::vector<TVRowEntry> FEntries;
    mutable TVBlockRuns FBlocks;
    mutable int FGathered = 0;
};
