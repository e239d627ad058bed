#pragma once

#include <QString>
#include <QStringList>

class TVDocument;
class TVRowList;

// The names of the sheet headers ("[name]" lines) met by the calculations
// since the active sheet's last calculation began; the window turns them
// into sheets.
extern QStringList SheetHeaderNames;

// Calculates one list of lines of the document: removes the results, decides
// what each line is, evaluates what needs evaluating and appends one entry
// per line to ARows (cleared first). ASheetIndex outside the document's
// sheets sends declarations to the document cache. With AWriteBack the
// results, separators and spacing are written into ALines; with
// ADeclareOnly declarations are entered without being evaluated and
// expressions are not evaluated (used and library files); with
// ATrackWidest AWidestLine receives the longest input that shows a result.
// ACaretCol and ACaretLine are the editor's caret (column, line); the column
// comes back moved by the blanks inserted before it. A plain-text sheet is
// left alone.
void CalculateSheet(TVDocument* ADoc, int ASheetIndex, QStringList& ALines, TVRowList& ARows,
                    bool AWriteBack, bool ADeclareOnly, bool ATrackWidest, QString& AWidestLine,
                    int& ACaretCol, int& ACaretLine);
