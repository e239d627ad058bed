#pragma once

#include "cli/calc_options.h"
#include "cli/calc_output.h"

#include <QTextStream>

// Whether the command line asks for an exported file or a printed page.
bool wantsFileOutput(const CalcOptions& options);
// Writes the file of --export or --print; 0, or 2 with one line on err
// when the format or the target cannot be written.
int writeFileOutput(const CalcOptions& options, const CalculatedDocument& doc, QTextStream& err);
