#pragma once

#include "core/base/editor_interface.h"

// An editor without a window: a list of lines with a caret. Text widths come
// from the host (every character 8 pixels wide without a window).
class TextLinesEditor : public EditorInterface {
public:
    TextLinesEditor() = default;
    explicit TextLinesEditor(const QStringList& lines) : FLines(lines) {}

    QStringList lines() const override { return FLines; }
    void setLines(const QStringList& lines) override { FLines = lines; }
    EditorState state() const override { return FState; }
    void restoreState(const EditorState& state) override;
    QList<int> tabStops() const override { return FTabStops; }
    void setTabStop(int tabStop, int firstLineIndent) override;
    int textWidth(const QString& text) const override;

    int firstLineIndent() const { return FFirstLineIndent; }
    // How often the tab stop was set, to see that an unchanged column is
    // left alone.
    int tabStopChanges() const { return FTabStopChanges; }

private:
    QStringList FLines;
    EditorState FState;
    QList<int> FTabStops;
    int FFirstLineIndent = 0;
    int FTabStopChanges = 0;
};
