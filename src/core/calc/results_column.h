#pragma once

#include <QString>
#include <QStringList>

class EditorInterface;
class TVRowList;

// Lays out the results column of the sheet shown in the editor, after its
// calculation: lines are the editor's lines with their results, one per row.
// With results aligned right, blanks after the indicator make every result
// end in the same column. The editor's tab stop is placed after the widest
// input (widestLine; at least the minimum of the options), and separator
// lines are made as wide as the inputs and results together.
void layoutResultsColumn(EditorInterface& editor, QStringList& lines, const TVRowList& rows,
                         const QString& widestLine);
