#pragma once

#include "core/sheet.h"

#include <QString>
#include <memory>
#include <vector>

// Undo and redo of the edited sheet as whole snapshots: the editor's text
// (results included) with its caret, selection and first visible line,
// recorded after each recalculation.
class TVSheetUndoHistory {
public:
    TVSheetUndoHistory() = default;
    TVSheetUndoHistory(const TVSheetUndoHistory&) = delete;
    TVSheetUndoHistory& operator=(const TVSheetUndoHistory&) = delete;

    int Count() const { return int(FSteps.size()); }
    // The snapshot at a position, or nullptr outside the history.
    TVSheet* step(int index) const;

    void Clear();
    // Drops the redo tail and records a snapshot after the current one.
    void AddStep(const QString& AText, int ASelStart, int ASelLength, int AFirstVisibleLine);
    // The snapshot the editor shows, or nullptr.
    TVSheet* CurrentStep() const { return step(CurrentIndex); }
    void Undo();
    void Redo();

    int CurrentIndex = -1; // -1 when the history is empty
    // Set while a snapshot is put back or a sheet is loaded, so the
    // recalculation this causes records no step.
    bool Paused = false;

private:
    std::vector<std::unique_ptr<TVSheet>> FSteps;
};
