#pragma once

#include "core/calc/row.h"

#include <functional>
#include <vector>

class TVRowList;

// What the lines of a calculated sheet take from one another. A line's
// inputs are the lines above it whose values it uses: the latest
// declarations of the variables and functions it names (not a function's
// own parameters), the lines its references name ("~N" the Nth line, "~~N"
// N lines up), and the lines a total adds up (its block, failed lines
// included, since they make the total fail). Its dependents are the lines
// whose inputs include it. Names declared in other sheets or used files
// have no line here.
class LineDependencies {
public:
    LineDependencies() = default;
    // The rows of a sheet by index, 0 to count - 1.
    LineDependencies(int count, const std::function<const TVRow&(int)>& rowAt);
    explicit LineDependencies(const TVRowList& rows);
    explicit LineDependencies(const std::vector<TVRow>& rows);

    int count() const { return int(FInputs.size()); }
    // Ascending line indexes; empty for a line outside the sheet.
    const std::vector<int>& inputsOf(int line) const;
    const std::vector<int>& dependentsOf(int line) const;

private:
    std::vector<std::vector<int>> FInputs;
    std::vector<std::vector<int>> FDependents;
};
