/*
 * Keeps owned snapshots in FSteps with CurrentIndex naming the shown one; AddStep drops any redo
 * tail and appends, while Undo and Redo only move the index.
 */
#include "core/undo_history.h"

#include "core/text_lines.h"

TVSheet* TVSheetUndoHistory::step(int index) const {
    return index >= 0 && index < Count() ? FSteps[size_t(index)].get() : nullptr;
}

void TVSheetUndoHistory::Clear() {
    FSteps.clear();
    CurrentIndex = -1;
}

void TVSheetUndoHistory::AddStep(const QString& AText, int ASelStart, int ASelLength,
                                 int AFirstVisibleLine) {
    // CurrentIndex is public; keep the cut inside the list whatever it holds.
    const int keep = qBound(0, CurrentIndex + 1, Count());
    // With five steps and CurrentIndex 2, keep is 3, so steps 3 and 4 go and the new snapshot
    // lands at index 3.
    FSteps.erase(FSteps.begin() + keep, FSteps.end());
    auto step = std::make_unique<TVSheet>(false);
    step->setLines(splitTextLines(AText));
    step->SelStart = ASelStart;
    step->SelLength = ASelLength;
    step->FirstVisibleLine = AFirstVisibleLine;
    FSteps.push_back(std::move(step));
    CurrentIndex = keep;
}

void TVSheetUndoHistory::Undo() {
    if (CurrentIndex >= 0) --CurrentIndex;
}

void TVSheetUndoHistory::Redo() {
    if (CurrentIndex < Count() - 1) ++CurrentIndex;
}
