#pragma once

#include "core/settings/app_options.h"

#include <QString>
#include <QStringList>
#include <functional>

class EditorInterface;
class TVDocument;
class TVRowList;

// Calculates a range of the document's sheets in order (AMode: all sheets,
// the sheets up to the active one, or the active one alone). The active
// sheet's lines are the editor's: its results are written back, its total
// becomes the document's CurrentTotal and its results column is laid out.
// The editor's caret, selection and first visible line are kept. The caller
// clears the document cache first when the range starts at the first sheet.
// The result carries the names of the active sheet's "[name]" lines, which
// the window turns into sheets. The whole run has one time budget
// (documentRunMilliseconds); lines it does not reach show
// kCalculationStoppedText. When the calculation let the window process its
// events and the user changed the text meanwhile, the editor keeps the
// user's text and the result says the run was interrupted.
struct RecalcResult {
    QStringList SheetHeaders;
    bool Interrupted = false;
};
RecalcResult RecalcDocument(TVDocument* ADoc, EditorInterface* AEditor, TRecalcMode AMode,
                            int AActiveSheet);

// The time one run over a whole document may take, in milliseconds: the
// setting calcTimeLimit (seconds) when set, else the program's default.
int documentRunMilliseconds();
// The program's default: 2 seconds in the window, more where nobody waits
// at the keyboard.
void setDefaultDocumentRunSeconds(int seconds);

// Calculates every sheet in order, each in turn as the active sheet of the
// editor editorFor gives it (plain-text sheets are passed over): each editor
// ends as RecalcDocument with rmAllSheetsToCurrent would leave it, but the
// whole document is calculated once, in time linear in its sheets. The
// document cache is cleared first.
void RecalcEachSheet(TVDocument* ADoc, const std::function<EditorInterface*(int)>& editorFor);

// The status-bar total of a calculated sheet: the document's total kind over
// its rows, formatted with its unit, or the error that kept it from being
// computed; empty when the document shows no total.
QString statusBarTotal(TVDocument& doc, const TVRowList& rows, int sheetIndex);
