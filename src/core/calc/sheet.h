#pragma once

#include "core/calc/value_cache.h"

#include <QStringList>

// One sheet: its lines in order, the editor state saved with it, and the
// values declared in it.
class TVSheet : public QStringList {
public:
    // Lines carry no attached objects, so AOwnsObjects only records whether
    // the sheet was made as a document sheet (true) or a snapshot (false).
    explicit TVSheet(bool AOwnsObjects = true) : OwnsObjects(AOwnsObjects) {}
    TVSheet(const TVSheet&) = delete;
    TVSheet& operator=(const TVSheet&) = delete;

    // Copies the lines and the two flags, not the editor state or the cache.
    void Assign(const TVSheet& ASource);
    const QStringList& lines() const { return *this; }
    void setLines(const QStringList& ALines) { QStringList::operator=(ALines); }
    void setLines(QStringList&& ALines) { QStringList::operator=(std::move(ALines)); }

    int SelStart = 0;         // caret position in the sheet's editor
    int SelLength = 0;        // length of the selection
    int FirstVisibleLine = 0; // first line shown in the editor
    bool HiddenFlag = false;  // not shown as a tab unless hidden sheets are shown
    TVCache Cache;            // the values declared in this sheet
    bool PlainText = false;   // a list edited in the editor, neither calculated nor saved
    const bool OwnsObjects;
};
