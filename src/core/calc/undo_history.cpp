/*
 * Keeps whole-sheet snapshots in FSteps, with FSizes holding each one's character count at the
 * same index and FTotalChars their sum. AddStep cuts the redo tail, appends a snapshot and then
 * trims the oldest ones, while Undo and Redo only move CurrentIndex.
 */
#include "core/calc/undo_history.h"

#include "core/base/text_lines.h"

#include <algorithm>

namespace {

// Each line counts one extra character for its line break, so {"ab","c"} gives 2 + 3 = 5.
qsizetype charsOf(const QStringList& lines) {
    qsizetype total = lines.size();
    for (const QString& line : lines)
        total += line.size();
    return total;
}

} // namespace

TVSheet* TVSheetUndoHistory::step(int index) const {
    return index >= 0 && index < Count() ? FSteps[size_t(index)].get() : nullptr;
}

void TVSheetUndoHistory::Clear() {
    FSteps.clear();
    FSizes.clear();
    FTotalChars = 0;
    CurrentIndex = -1;
}

void TVSheetUndoHistory::AddStep(const QString& AText, int ASelStart, int ASelLength,
                                 int AFirstVisibleLine) {
    // CurrentIndex is public; keep the cut inside the list whatever it holds.
    const int keep = qBound(0, CurrentIndex + 1, Count());
    // The sizes of the discarded redo tail are subtracted before the erase, so FTotalChars keeps
    // matching FSizes.
    for (size_t i = size_t(keep); i < FSizes.size(); ++i)
        FTotalChars -= FSizes[i];
    FSteps.erase(FSteps.begin() + keep, FSteps.end());
    FSizes.erase(FSizes.begin() + keep, FSizes.end());
    auto step = std::make_unique<TVSheet>(false);
    step->setLines(splitTextLines(AText));
    step->SelStart = ASelStart;
    step->SelLength = ASelLength;
    step->FirstVisibleLine = AFirstVisibleLine;
    FSizes.push_back(charsOf(step->lines()));
    FTotalChars += FSizes.back();
    FSteps.push_back(std::move(step));
    CurrentIndex = keep;
    dropOldest();
}

void TVSheetUndoHistory::dropOldest() {
    size_t drop = 0;
    qsizetype total = FTotalChars;
    // A MaxSteps below two acts as two, and the loop always stops with two steps left, even if
    // MaxChars is still exceeded.
    while (FSteps.size() - drop > 2 &&
           (int(FSteps.size() - drop) > std::max(MaxSteps, 2) || total > MaxChars)) {
        total -= FSizes[drop];
        ++drop;
    }
    if (drop == 0) return;
    FSteps.erase(FSteps.begin(), FSteps.begin() + qsizetype(drop));
    FSizes.erase(FSizes.begin(), FSizes.begin() + qsizetype(drop));
    FTotalChars = total;
    // Indexes shift down by the number dropped; for example, 3 dropped moves index 1000 to 997.
    CurrentIndex = std::max(CurrentIndex - int(drop), 0);
}

void TVSheetUndoHistory::Undo() {
    // Undo can reach -1, where CurrentStep returns nullptr.
    if (CurrentIndex >= 0) --CurrentIndex;
}

void TVSheetUndoHistory::Redo() {
    if (CurrentIndex < Count() - 1) ++CurrentIndex;
}
