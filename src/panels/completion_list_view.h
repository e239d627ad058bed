#pragma once

#include "core/library/completion_list.h"

#include <QListWidget>
#include <functional>
#include <vector>

// The completion list as shown: it floats over the editor without taking the
// focus, each row holds the entry's text in the colour of its kind and, below
// it in a smaller and dimmer font, the categories of its library entry. The
// row under the mouse and the selected row are filled with the hover colour.
class CompletionListView : public QListWidget {
public:
    explicit CompletionListView(QWidget* parent);

    void setEntries(std::vector<TCompletionEntry> entries);
    const std::vector<TCompletionEntry>& entries() const { return FEntries; }
    // The selected entry, or nullptr.
    const TCompletionEntry* selectedEntry() const;
    // The row under the mouse (-1 for none); the status shows its help.
    int hoveredRow() const { return FHovered; }
    // Moves the selection by rows, clamped to the first and last entry.
    void moveSelection(int rows);
    // The rows that fit in the list's height.
    int visibleRows() const;
    void setRowHeight(int height);
    int rowHeight() const { return FRowHeight; }
    // The width the entries need: at least 200 pixels, the widest text or
    // category path and room for the mark.
    int wantedWidth() const;
    // The width of the mark drawn before each entry.
    int iconWidth() const;
    // Background, font and colours of the skin.
    void applySkin(const QFont& font, const QColor& background);

    // The entry the mouse (or the selection) points at changed.
    std::function<void()> onHoverChanged;
    // A row was clicked.
    std::function<void()> onChoose;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(int row);

    std::vector<TCompletionEntry> FEntries;
    int FHovered = -1;
    int FRowHeight = 20;
};
