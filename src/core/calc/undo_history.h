#pragma once

#include "core/calc/sheet.h"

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

    // A long session on a big sheet must not hold every snapshot: beyond
    // either limit the oldest snapshots go, but the newest two always stay,
    // so the last edit can be undone whatever the sheet's size.
    int MaxSteps = 1000;
    qsizetype MaxChars = 16 * 1024 * 1024; // characters of all snapshots together
    qsizetype totalChars() const { return FTotalChars; }

    int CurrentIndex = -1; // -1 when the history is empty
    // Set while a snapshot is put back or a sheet is loaded, so the
    // recalculation this causes records no step.
    bool Paused = false;

private:
    void dropOldest();

    std::vector<std::unique_ptr<TVSheet>> FSteps;
    std::vector<qsizetype> FSizes; // characters of each snapshot
    qsizetype FTotalChars = 0;
};
