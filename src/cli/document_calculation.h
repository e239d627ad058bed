#pragma once

#include "cli/calc_options.h"
#include "cli/calc_output.h"

class TVDocument;

// The settings, data folders, today's date and the download switch of the
// options; false with a one-line reason.
bool loadSettings(const CalcOptions& options, QString& error);

// Each sheet in turn as the active sheet, the sheets before it calculated
// first, its results written back; the total is the status-bar total of the
// document's active sheet.
// With keepLooks the rows and the editor's colours of every line are kept.
CalculatedDocument calculateDocument(TVDocument& doc, bool keepRows, bool keepLooks = false);
