// Temporary stand-in until the sheet calculation lands.
#include "core/editor_interface.h"
#include "core/recalc_document.h"
#include "core/row_list.h"
#include "core/sheet_calculation.h"

QStringList SheetHeaderNames;

void RecalcDocument(TVDocument*, EditorInterface* AEditor, TRecalcMode, int) {
    TVRowList rows;
    AEditor->rowsCalculated(rows);
}
