// Stands in for the sheet calculation in builds that do not have it yet: the
// window then shows the lines without results. The build leaves this file
// out as soon as the calculation is there.
#include "core/editor_interface.h"
#include "core/recalc_document.h"
#include "core/row_list.h"
#include "core/sheet_calculation.h"

QStringList SheetHeaderNames;

void RecalcDocument(TVDocument*, EditorInterface* AEditor, TRecalcMode, int) {
    TVRowList rows;
    AEditor->rowsCalculated(rows);
}
