/*
 * Looks up user-interface texts by id in three layers. First come the replacements given to
 * setUiText, then the built-in English table, then the core's named texts through LangConst. The
 * replacements and the hash of English defaults are function-local statics, each built on its
 * first use, so lookups work whenever they are first called. Setting an empty text removes a
 * replacement, so the English default, or the core's text, shows again. uiTextIds lists only the
 * English table's ids.
 */
#include "panels/ui_texts.h"

#include "core/lang/lang_consts.h"

#include <QHash>

namespace {

// One built-in text: the id, written as a component and property such as "acNew.Caption" or as a
// bare name such as "msg_clearsheet", and its English wording.
struct NamedText {
    const char* id;
    // Read as UTF-8, because some texts, such as the separator-line captions, are not plain ASCII;
    // the ids are read as Latin-1.
    const char* english;
};

// The English defaults. Captions of the separator-line commands are the
// lines they draw.
const NamedText englishTexts[] = {
    // Commands.
    {"acNew.Caption", "New"},
    {"acOpen.Caption", "Open"},
    {"acSave.Caption", "Save"},
    {"acSaveAs.Caption", "Save as ..."},
    {"acCloseDocument.Caption", "Close"},
    {"acCloseDocument.Hint", "Close the document; an empty one takes its place"},
    {"acReopenDocument.Caption", "Reopen closed document"},
    {"acReopenDocument.Hint", "Open the document closed last again"},
    {"acSaveAsSnippet.Caption", "Save as snippet ..."},
    {"acSaveAsSample.Caption", "Save as sample ..."},
    {"acSaveAsDeclaration.Caption", "Save as declaration ..."},
    {"acSaveAsDeclaration.Hint", "Save file as a declaration into the library"},
    {"acSaveSelAsSnippet.Caption", "Selection as snippet ..."},
    {"acSaveSelAsSnippet.Hint", "Save selection as snippet"},
    {"acExport.Caption", "Export"},
    {"acExportAll.Caption", "Export all"},
    {"acPrint.Caption", "Print"},
    {"acPrintAll.Caption", "Print all"},
    {"acExit.Caption", "Exit"},
    {"acCut.Caption", "Cut"},
    {"acCopy.Caption", "Copy"},
    {"acPaste.Caption", "Paste"},
    {"acUndo.Caption", "Undo"},
    {"acRedo.Caption", "Redo"},
    {"acClear.Caption", "Clear"},
    {"acClear.Hint", "Clear current sheet"},
    {"acFindText.Caption", "Find"},
    {"acFindNext.Caption", "Find next ..."},
    {"acFindPrev.Caption", "Find previous ..."},
    {"acReplaceText.Caption", "Replace"},
    {"acGoToLine.Caption", "Go to line ..."},
    {"acGoToLine.Hint", "Go to line"},
    {"acToggleComment.Caption", "Toggle comment"},
    {"acSingleLine.Caption", "————"},
    {"acDoubleLine.Caption", "════"},
    {"acSurroundWPar.Caption", "Surround with parentheses"},
    {"acOpenFileAtCursor.Caption", "Open file at cursor"},
    {"acRecalc.Caption", "Recalc"},
    {"acRecalcAll.Caption", "Recalc all"},
    {"acRefreshRates.Caption", "Refresh stored rates"},
    {"acRefreshRates.Hint", "Replace the exchange rates kept with the document by current ones"},
    {"acUpdateRates.Caption", "Update exchange rates"},
    {"acUpdateRates.Hint", "Download the latest exchange rates now"},
    {"acAddSheet.Caption", "Add sheet"},
    {"acDelSheet.Caption", "Delete sheet"},
    {"acRenameSheet.Caption", "Rename sheet"},
    {"acRenameSheet.Hint", "Rename current sheet"},
    {"acDuplicateSheet.Caption", "Duplicate sheet"},
    {"acMoveLeft.Caption", "Move left"},
    {"acMoveRight.Caption", "Move right"},
    {"acHomePage.Caption", "Home page"},
    {"acSuggest.Caption", "Function library"},
    {"acButtons.Caption", "Toolbar"},
    {"acCodeCompletion.Caption", "Code completion"},
    {"acCodeCompletionLocal.Caption", "Code completion (local)"},
    {"acChartsPopup.Caption", "Chart"},
    {"miCarryOver.Caption", "Carry over the result"},
    {"miNextNumber.Caption", "Next number ..."},
    {"miPrevNumber.Caption", "Previous number ..."},

    // Menus.
    {"miFile.Caption", "File"},
    {"miEdit.Caption", "Edit"},
    {"miView.Caption", "View"},
    {"miTools.Caption", "Tools"},
    {"miSettings.Caption", "Settings"},
    {"miHelp.Caption", "Help"},
    {"miRecentFiles.Caption", "Recent files"},
    {"miRefDate.Caption", "Document reference date"},
    {"miAddToDefUSEs.Caption", "Add to the default used files"},
    {"miRemoveFromDefUSEs.Caption", "Remove from the default used files"},
    {"miDefUSEs.Caption", "Default used files"},
    {"miLoadDefUSEs.Caption", "Load the default used files list"},
    {"miSaveDefUSEs.Caption", "Save as the default used files list"},
    {"miResultsIndicator.Caption", "Results indicator"},
    {"miResultsMinSpacing.Caption", "Results min. spacing"},
    {"miResultsAlignment.Caption", "Results alignment"},
    {"miAlignLeft.Caption", "Left"},
    {"miAlignRight.Caption", "Right"},
    {"miLineSpacing.Caption", "Line spacing"},
    {"miSpacingSingle.Caption", "Single"},
    {"miSpacing125.Caption", "1.25 lines"},
    {"miSpacing15.Caption", "1.5 lines"},
    {"miSpacingDouble.Caption", "Double"},
    {"miTotalsBold.Caption", "Totals in bold"},
    {"miShowHorzScrollbar.Caption", "Show horizontal scrollbar"},
    {"miShowTabs.Caption", "Show tabs"},
    {"miShowSingleSheet.Caption", "Show single sheet"},
    {"miShowPageDots.Caption", "Show page dots"},
    {"miHomePageOnStart.Caption", "Show home page on start"},
    {"miShowLineDependencies.Caption", "Mark what a line uses"},
    {"miFont.Caption", "Font"},
    {"miToolbarFont.Caption", "Toolbar font"},
    {"miLibraryFont.Caption", "Library font"},
    {"miZoom.Caption", "Zoom In / Out    (Ctrl+Wheel)"},
    {"miHelpContents.Caption", "Help"},
    {"miWebSite.Caption", "Web site"},
    {"miCheckUpdates.Caption", "Check for updates"},
    {"miAssociateVexalFiles.Caption", "Associate Vexal files"},
    {"miDonate.Caption", "Donate"},
    {"miAbout.Caption", "About"},
    {"miSkin.Caption", "Skin"},
    {"miPrintSkin.Caption", "Skin for printing"},
    {"miLanguage.Caption", "Language"},
    {"miDecimalSeparator.Caption", "Decimal separator"},
    {"miDecimalDot.Caption", ".  (dot)"},
    {"miDecimalComma.Caption", ",  (comma)"},
    {"miThousandsSep.Caption", "Thousands separator"},
    {"miThousandsNone.Caption", "None"},
    {"miThousandsSpace.Caption", "Space"},
    {"miThousandsComma.Caption", ",  (comma)"},
    {"miThousandsDot.Caption", ".  (dot)"},
    {"miRounding.Caption", "Rounding"},
    {"miRoundingNone.Caption", "No rounding"},
    {"miRounding1.Caption", "1 decimal place"},
    {"miRounding2.Caption", "2 decimal places"},
    {"miRounding3.Caption", "3 decimal places"},
    {"miRounding4.Caption", "4 decimal places"},
    {"miRounding5.Caption", "5 decimal places"},
    {"miRounding6.Caption", "6 decimal places"},
    {"miRoundingIntegers.Caption", "Integers"},
    {"miRoundingThousands.Caption", "Thousands"},
    {"miRoundingMillions.Caption", "Millions"},
    {"miRoundingBillions.Caption", "Billions"},
    {"miENotation.Caption", "Scientific notation"},
    {"miAutoCalcDelay.Caption", "Auto-calculation delay"},
    {"miAutoSrcFormat.Caption", "Automatic formatting"},
    {"miUsePasteCorrections.Caption", "Check syntax of pasted numbers"},
    {"miCheckPastedCurrSymb.Caption", "Check pasted currency symbols"},
    {"miUseUnits.Caption", "Recognize units"},
    {"miUseCurrencies.Caption", "Recognize currencies"},
    {"miUseEmoticons.Caption", "Recognize emoticons"},
    {"miAddUSEsDest.Caption", "Destination of used files"},
    {"miAddUSEsDest0.Caption", "Previous line"},
    {"miAddUSEsDest1.Caption", "Top of the sheet"},
    {"miAddUSEsDest2.Caption", "Bottom of hidden sheet"},
    {"miAddUSEsDest3.Caption", "Top of hidden sheet"},
    {"miSkipHomePageFromTab.Caption", "Skip home page from TABs"},
    {"miOpenAtCursorInNewWindow.Caption", "Open file at cursor in a new window"},
    {"miLibraryAsMenu.Caption", "Library as a menu"},
    {"miCheckUpdatesOnStart.Caption", "Check updates on start"},
    {"miPrintToPDF.Caption", "Print to PDF"},
    {"miButtonsAppearance.Caption", "Toolbar appearance"},
    {"miButtonsLighter.Caption", "Lighter"},
    {"miButtonsNormal.Caption", "Normal"},
    {"miButtonsDarker.Caption", "Darker"},
    {"miUseMainMenu.Caption", "Use main menu"},
    {"miMarkSheetHidden.Caption", "Mark sheet as hidden"},
    {"miShowHiddenSheets.Caption", "Show hidden sheets"},
    {"miTotal.Caption", "Total"},
    {"miCount.Caption", "Count"},
    {"miAverage.Caption", "Average"},
    {"miMedian.Caption", "Median"},
    {"miMinimum.Caption", "Minimum"},
    {"miMaximum.Caption", "Maximum"},
    {"miProduct.Caption", "Product"},

    // Status bar, page dots and home page.
    {"lbToolbarStatus.Hint", "Toolbar"},
    {"lbLibraryStatus.Hint", "Function library"},
    {"shpHomeDot.Hint", "Home page"},
    {"heNewFile.Caption", "New file"},
    {"heNewFile.Hint", "Create a new file"},
    {"heOpenFile.Caption", "Open file"},
    {"heOpenFile.Hint", "Open an existing file"},
    {"heSuggestions.Caption", "Suggestions"},
    {"lbSuggestCaption.Caption", "Suggestions:"},
    {"btnedSearch.TextHint", "Search ..."},
    {"miAddToIgnoreList.Caption", "Add to ignore list"},
    {"miIgnoreList.Caption", "Ignore list"},
    {"miLoadIgnoreList.Caption", "Load ignore list"},
    {"miSaveIgnoreList.Caption", "Save as ignore list"},
    {"acHelp.Caption", "Help"},
    {"heSuggestions.Hint", "Show suggestions panel"},
    {"heToolbar.Caption", "Toolbar"},
    {"heToolbar.Hint", "Show the calculator toolbar"},

    // Calculator toolbar.
    {"miEditToolbar.Caption", "Edit toolbar"},
    {"miDeleteToolbar.Caption", "Delete toolbar"},
    {"miToolbarPos.Caption", "Toolbar position"},
    {"miToolbarPosLeft.Caption", "Left"},
    {"miToolbarPosRight.Caption", "Right"},
    {"msg_clearsheet", "Do you want to clear the whole sheet? Undo brings it back."},
    {"str_unsavedchanges", "%1 (unsaved changes %2)"},
    {"msg_unsavedkept", "The unsaved changes of the last session were kept as a document of their "
                        "own, listed among the recent files:\n\n%1"},
    {"msg_filetoolarge", "The file is too large to open (over %1 MB)."},
    {"msg_fileisfolder", "This is a folder, not a document."},
    {"msg_laststatenotsaved", "The text could not be kept for the next start: %1"},
    {"msg_settingsnotsaved", "The settings could not be saved: %1\n\n%2\n\nChanged settings last "
                             "only until the program ends."},
    {"msg_librarynotread", "These library files could not be read and are left out of the "
                           "library:\n\n%1"},
    {"str_about_description", "A tape calculator: write calculations line by line, with units, "
                              "currencies and dates, and see each result at the end of its line."},
    {"str_about_license", "Licence: %1 (see the file LICENSE)"},
    {"str_about_versions", "Built with Qt %1, running on Qt %2. Charts: Chart.js %3."},
    {"msg_savetoolbarAs", "Save as ..."},
    {"lbRecentFiles.Caption", "Recent files:"},
    {"miOpenRecentFile.Caption", "Open"},
    {"miRemoveRecentFile.Caption", "Remove from list"},
    {"lbNews.Caption", "News and updates:"},

    // Find bar.
    {"lbFind.Caption", "Text to find:"},
    {"lbReplace.Caption", "Replace with:"},
    {"cbAsk.Caption", "Ask before each replacement"},
    {"sbReplaceAll.Caption", "Replace all"},
    {"sbFindNext.Hint", "Next (Enter, F3)"},
    {"sbFindPrev.Hint", "Previous (Shift+Enter, Shift+F3)"},
    {"sbFindClose.Hint", "Close (Esc)"},
    {"str_find_notfound", "\"%1\" not found"},
    {"str_find_continued", "Continued in sheet \"%1\""},
    {"str_find_wrapped_top", "Reached the end, continued from the top"},
    {"str_find_wrapped_bottom", "Reached the top, continued from the bottom"},
    {"str_find_wrapped_sheet", "Search wrapped around to sheet \"%1\""},
    {"str_replaced_count", "Replaced: %1"},

    // Messages and named texts.
    {"msg_updatecheckfailed", "The check for updates failed: %1."},
    {"str_assocerror", "Error creating file association:"},
    {"msg_cannotwritefile", "Cannot write the file."},
    {"msg_commandfailed", "The command failed:"},
    {"msg_allowhost", "This document wants to download a used file from %1:\n\n%2\n\n"
                      "Allow downloads from %1?"},
    {"str_allowhost", "Download from %1"},
    {"str_ratesRefreshed", "Stored rates refreshed: %1 amounts changed."},
    {"str_ratesObtained", "Exchange rates of %1 obtained."},
    {"str_ratesNotUpdated", "The exchange rates were not updated: %1."},
    {"str_export", "Export"},
    {"str_print", "Print"},
    // Charts.
    {"miCharts.Caption", "Charts"},
    {"pumCharts.Caption", "Charts"},
    {"miLoadIgnoreListPopup.Caption", "Load ignore list"},
    {"miChartPie.Caption", "Pie"},
    {"miChartDoughnut.Caption", "Doughnut"},
    {"miChartBar.Caption", "Bar"},
    {"miChartHorzBar.Caption", "Horizontal bar"},
    {"miChartStackedBar.Caption", "Stacked bar"},
    {"miChartStackedHorz.Caption", "Stacked horizontal"},
    {"miChartLine.Caption", "Line"},
    {"miChartArea.Caption", "Area"},
    {"miChartStackedArea.Caption", "Stacked area"},
    {"miChartRadar.Caption", "Radar"},
    {"miChartPolarArea.Caption", "Polar area"},
    {"miChartPrefs.Caption", "Preferences"},
    {"miChartValueLabels.Caption", "Value labels "},
    {"miChartCurves.Caption", "Curves"},
};

// Starts empty, so until setUiText is called every lookup falls through to the English table.
QHash<QString, QString>& replacements() {
    static QHash<QString, QString> texts;
    return texts;
}

const QHash<QString, QString>& defaults() {
    // Built once, on the first call; C++ guarantees this static is set up exactly once even when
    // several threads call in.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> table;
        for (const NamedText& t : englishTexts)
            table.insert(QString::fromLatin1(t.id), QString::fromUtf8(t.english));
        return table;
    }();
    return texts;
}

} // namespace

// Replacements win over the English table: after setUiText("miFile.Caption", "Datei") this returns
// "Datei", and after setUiText("miFile.Caption", "") it returns "File" again. An id found in
// neither hash goes to LangConst with the caller's fallback.
QString uiText(const QString& id, const QString& fallback) {
    const auto replaced = replacements().constFind(id);
    if (replaced != replacements().constEnd()) return *replaced;
    const auto english = defaults().constFind(id);
    if (english != defaults().constEnd()) return *english;
    // The named texts the core shares (messages, categories, totals) live in
    // the core's table, in the current language.
    return LangConst(id, fallback);
}

QString uiText(const QString& id) {
    // The id itself is the fallback handed to LangConst.
    return uiText(id, id);
}

void setUiText(const QString& id, const QString& text) {
    // An empty text cannot be stored, so a replacement can never blank a text out; it only removes
    // the override.
    if (text.isEmpty())
        replacements().remove(id);
    else
        replacements().insert(id, text);
}

QStringList uiTextIds() {
    // Gives the table's ids in table order; ids known only from replacements or from the core's
    // table are not included.
    QStringList ids;
    for (const NamedText& t : englishTexts)
        ids.append(QString::fromLatin1(t.id));
    return ids;
}
