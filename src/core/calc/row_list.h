#pragma once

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
    void clear() { FEntries.clear(); }
    TVRow& append(const QString& text, std::unique_ptr<TVRow> row) {
        FEntries.push_back({text, std::move(row)});
        return *FEntries.back().Row;
    }
    const QString& text(int i) const { return FEntries[size_t(i)].Text; }
    void setText(int i, const QString& text) { FEntries[size_t(i)].Text = text; }
    TVRow& row(int i) { return *FEntries[size_t(i)].Row; }
    const TVRow& row(int i) const { return *FEntries[size_t(i)].Row; }

private:
    std::vector<TVRowEntry> FEntries;
};
