#pragma once

#include <QString>
#include <vector>

class TVRowList;

// Replaces the references to earlier lines in an expression by their values:
// "~N" is line N of the sheet, "~~N" the line N lines above the current one
// (the current one comes right after the prior rows). A reference becomes
// " value unit ", or " (value unit) " for a negative value so the sign
// survives; a reference to no line is removed.
QString replaceLineReferences(const QString& AExpr, const TVRowList* APriorRows);

// The indexes into the prior rows (priorCount of them) of the references in
// an expression, in their order; -1 for a reference to no line.
std::vector<int> lineReferenceTargets(const QString& AExpr, int priorCount);

// The error of the first earlier line the expression refers to whose
// evaluation failed, or an empty text: a reference to an error is that error.
// A reference to a deleted line ("~!N") is the error "Line N was deleted".
QString referencedLineError(const QString& AExpr, const TVRowList* APriorRows);

// An expression still being typed ("2 +", "2.") gives the value of its
// complete part: one trailing "*", "+", "-", "." or "/" is dropped.
QString trimTrailingOperator(const QString& AExpr);
