/*
 * Keeps a windowless editor's lines and caret. restoreState fits a saved state to the lines
 * present at the call, so the lines must be set first. setTabStop keeps a single stop and counts
 * each call.
 */
#include "core/base/text_lines_editor.h"

#include "engine/host.h"

#include <algorithm>

void TextLinesEditor::restoreState(const EditorState& state) {
    FState = state;
    const int lastLine = std::max(int(FLines.size()) - 1, 0);
    FState.CaretLine = std::clamp(state.CaretLine, 0, lastLine);
    // The column is clamped after the line, so the index is in range; with no lines the column is
    // 0.
    const int lineLength = FLines.isEmpty() ? 0 : int(FLines[FState.CaretLine].size());
    FState.CaretColumn = std::clamp(state.CaretColumn, 0, lineLength);
    FState.SelLength = std::max(state.SelLength, 0);
    FState.FirstVisibleLine = std::clamp(state.FirstVisibleLine, 0, lastLine);
}

void TextLinesEditor::setTabStop(int tabStop, int firstLineIndent) {
    FTabStops = {tabStop};
    FFirstLineIndent = firstLineIndent;
    ++FTabStopChanges;
}

int TextLinesEditor::textWidth(const QString& text) const {
    return host().textWidth(text);
}
