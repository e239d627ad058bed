/*
 * Copies a sheet's lines and two flags; self-copy does nothing.
 */
#include "core/calc/sheet.h"

void TVSheet::Assign(const TVSheet& ASource) {
    if (&ASource == this) return;
    setLines(ASource.lines());
    HiddenFlag = ASource.HiddenFlag;
    PlainText = ASource.PlainText;
}
