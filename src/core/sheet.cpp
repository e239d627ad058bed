/*
 * Copies another sheet's lines, hidden flag and plain-text setting.
 */
#include "core/sheet.h"

void TVSheet::Assign(const TVSheet& ASource) {
    // Assigning a sheet to itself does nothing.
    if (&ASource == this) return;
    SetLines(ASource.Lines());
    HiddenFlag = ASource.HiddenFlag;
    PlainText = ASource.PlainText;
}
