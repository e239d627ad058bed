#pragma once

#include "cli/calc_output.h"

#include <QString>
#include <QTextStream>

// Line (from 1) of the named sheet (the first when the name is empty) as
// the editor shows it, then under "inputs:" the lines whose values it uses
// and under "dependents:" the lines that use it, each with its result.
// False with the reason when there is no such sheet or line.
bool writeLineExplanation(const CalculatedDocument& doc, const QString& sheetName, int line,
                          QTextStream& out, QString& error);
