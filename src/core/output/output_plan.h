#pragma once

#include "core/output/print_page.h"
#include "core/output/sheet_export.h"

#include <QString>
#include <vector>

// What Export, Export all, Print and Print all write, planned once for the
// window and vexal-calc: which of the calculated sheets, under which title,
// with which settings. A plan points into the sheets it was made from, which
// must outlive it; the writers take it from there.

// The sheets asked for: every sheet, or the one at sheetIndex (the shown
// sheet in the window, the --sheet one in vexal-calc).
struct TVOutputChoice {
    bool allSheets = false;
    int sheetIndex = -1;
};

// A name for the output of one sheet: the base name with " - " and the
// sheet's name when the setting shows a single sheet's name or more than
// one sheet is visible; the base name alone otherwise.
QString sheetOutputName(const QString& baseName, const QString& sheetName, int visibleSheets);

// The number of sheets that are not hidden.
int visibleSheetCount(const std::vector<TVOutputSheet>& sheets);

struct TVExportPlan {
    TExportFormat format = TExportFormat::Csv;
    TVExportJob job;
    // Pages and rich text in the colours of the skin for printing; plain
    // text and CSV in the current skin, whose colours they do not use.
    TVOutputSettings settings;
};

// The export into target: "Export all" takes every sheet, hidden ones too;
// the page title is target's name without extension. No sheet for an index
// out of range.
TVExportPlan planExport(const std::vector<TVOutputSheet>& sheets, const TVOutputChoice& choice,
                        const QString& target);
TVExportPlan planExport(std::vector<TVOutputSheet>&&, const TVOutputChoice&,
                        const QString&) = delete;

struct TVPrintPlan {
    std::vector<const TVOutputSheet*> sheets;
    bool multiSheet = false; // sheet name rows between the sheets
    QString title;
    // The looks are classified in the current skin; the total captions are
    // the named texts of the interface language.
    TVOutputSettings settings;
    // The print template of the skin for printing, and that skin's colours
    // on paper.
    QString pageTemplate;
    TPrintColors pageColors;
};

// The printed page: "Print all" takes the visible sheets and is multi-sheet
// with more than one; "Print" takes the chosen sheet, even a hidden one
// that is shown, and names it in the title (sheetOutputName).
TVPrintPlan planPrint(const std::vector<TVOutputSheet>& sheets, const TVOutputChoice& choice,
                      const QString& baseName);
TVPrintPlan planPrint(std::vector<TVOutputSheet>&&, const TVOutputChoice&, const QString&) = delete;

// The page text of a print plan: the template filled with the title, the
// page colours and the rows.
QString printPlanPage(const TVPrintPlan& plan);
