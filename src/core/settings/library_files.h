#pragma once

#include <QString>
#include <QStringList>

// Reads a library text file (unit, currency, alias and rates files) as lines.
// A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the
// text is taken in the system's 8-bit encoding, or as UTF-8 when forceUtf8.
// Line ends may be LF or CR LF. ok is false when the file cannot be read.
QStringList readLibraryTextLines(const QString& fileName, bool forceUtf8, bool* ok = nullptr);

// The "*.vxlc" files directly in folder, in the order they are loaded: by
// path from the last to the first, so that where two files define the same
// name, the one that sorts last is met first and wins. A file whose base
// name, after ignorePrefix ("units/", "currencies/"), is in IgnoreList is
// left out.
QStringList libraryFilesToLoad(const QString& folder, const QString& ignorePrefix);
