#pragma once

#include <QHash>
#include <QString>
#include <vector>

// Where each line of a sheet went in an edit: the new index (from 0) of
// every old line, -1 for a line the edit deleted.
using LineMoves = std::vector<int>;

// The moves of an edit of a sheet of oldCount lines that replaced the
// removed lines from first on (0-based) by added lines: the lines above
// stay, those below move by added - removed. A line the edit only changed
// (removed and added both 1 at the same place) stays where it was.
LineMoves movesOfEdit(int oldCount, int first, int removed, int added);
// The moves of a block of count lines taken from first and put back so
// that it starts at line to of the result (lines moved up or down).
LineMoves movesOfBlockMove(int oldCount, int first, int count, int to);

// The line with each "~N" of its expression renumbered to follow its
// line's move; "~~N" (a distance, not a line) stays as written. A reference
// to a deleted line becomes "~!N" (N its old number), which the
// calculation shows as the error "Line N was deleted". Comments, quoted
// text, the result after resultChar and lines that are comments or
// headings are left alone. changed tells whether anything was rewritten.
// revived gives deleted lines a place again: "~!N" becomes "~" and the new
// number of line revived[N] (from 0), as when a cut line is pasted.
QString renumberLineReferences(const QString& line, const LineMoves& moves, QChar resultChar,
                               bool* changed = nullptr, const QHash<int, int>& revived = {});
