/*
 * Turns a choice of sheets into an export plan or a print plan, and turns a print plan into page
 * text. Both planners pick their sheets through chosenSheets, which stores pointers into the
 * caller's vector, so each plan is valid only while that vector lives. Export keeps hidden sheets
 * when all sheets are asked for, while print drops them. Export uses the printing skin only for
 * HTML, PDF and RTF. Print always classifies looks in the current skin but takes its template and
 * paper colours from the printing skin. printPlanPage then feeds the plan through PrintRows and
 * PrintPage.
 */
#include "core/output/output_plan.h"

#include "core/settings/app_options.h"
#include "core/settings/skin.h"

#include <QFileInfo>

namespace {

// The sheets of a choice: all of them, those that are not hidden, or the
// chosen one.
std::vector<const TVOutputSheet*> chosenSheets(const std::vector<TVOutputSheet>& sheets,
                                               const TVOutputChoice& choice, bool withHidden) {
    std::vector<const TVOutputSheet*> chosen;
    if (choice.allSheets) {
        for (const TVOutputSheet& sheet : sheets)
            if (withHidden || !sheet.hidden) chosen.push_back(&sheet);
    } else if (choice.sheetIndex >= 0 && choice.sheetIndex < int(sheets.size())) {
        chosen.push_back(&sheets[size_t(choice.sheetIndex)]);
    }
    return chosen;
}

// The skin whose colours a page or rich text is written in: the skin for
// printing, unless it is the current one.
TAppSkin printingSkin() {
    TAppSkin skin = AppOptions.Skin;
    // The skin starts as a copy of the current one, so SelectSkin is called only when the printing
    // skin has a different name.
    if (AppOptions.printSkin != AppOptions.Skin.Name) SelectSkin(skin, AppOptions.printSkin);
    return skin;
}

} // namespace

QString sheetOutputName(const QString& baseName, const QString& sheetName, int visibleSheets) {
    // With ShowSingleSheet off, base "Budget" and sheet "Q1" give "Budget" for one visible sheet
    // and "Budget - Q1" for two.
    if (!AppOptions.ShowSingleSheet && visibleSheets <= 1) return baseName;
    return baseName + QStringLiteral(" - ") + sheetName;
}

int visibleSheetCount(const std::vector<TVOutputSheet>& sheets) {
    int count = 0;
    for (const TVOutputSheet& sheet : sheets)
        if (!sheet.hidden) ++count;
    return count;
}

TVExportPlan planExport(const std::vector<TVOutputSheet>& sheets, const TVOutputChoice& choice,
                        const QString& target) {
    TVExportPlan plan;
    plan.format = ExportFormatOf(target);
    plan.job.sheets = chosenSheets(sheets, choice, true);
    plan.job.allSheets = choice.allSheets;
    // Multi-sheet depends on isMultiSheet over the chosen sheets, not on a plain count as in
    // print.
    plan.job.multiSheet = choice.allSheets && isMultiSheet(plan.job.sheets);
    plan.job.title = QFileInfo(target).completeBaseName();
    const bool coloured = plan.format == TExportFormat::Html || plan.format == TExportFormat::Pdf ||
                          plan.format == TExportFormat::Rtf;
    plan.settings = TVOutputSettings::fromOptions(coloured ? printingSkin() : AppOptions.Skin);
    return plan;
}

TVPrintPlan planPrint(const std::vector<TVOutputSheet>& sheets, const TVOutputChoice& choice,
                      const QString& baseName) {
    TVPrintPlan plan;
    plan.sheets = chosenSheets(sheets, choice, false);
    plan.multiSheet = choice.allSheets && plan.sheets.size() > 1;
    plan.title = baseName;
    // Only a single-sheet print names its sheet, and the visible count is taken over all sheets,
    // not the chosen ones.
    if (!choice.allSheets && !plan.sheets.empty())
        plan.title =
            sheetOutputName(baseName, plan.sheets.front()->name, visibleSheetCount(sheets));
    plan.settings = TVOutputSettings::fromOptions(AppOptions.Skin);
    plan.pageTemplate = ReadPrintTemplate(AppOptions.FolderSkins, AppOptions.printSkin);
    plan.pageColors = printingSkin().print;
    return plan;
}

QString printPlanPage(const TVPrintPlan& plan) {
    const QString rows = PrintRows(plan.sheets, plan.multiSheet, plan.settings);
    return PrintPage(plan.pageTemplate, plan.title, rows, plan.settings, plan.pageColors);
}
