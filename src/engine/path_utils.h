#pragma once

#include <QString>

// True when the folder part of fileName, lower-cased, begins with folder
// lower-cased.
bool IsInFolderOf(const QString& fileName, const QString& folder);

// The path relative to the folder of base (the program file), so settings
// survive moving the program with its data. The path stays as it is when
// it is empty or relative, when base is empty, or when the relative form
// would climb three or more folders.
QString MakeExeRelativePath(const QString& base, const QString& path);

// The inverse: an absolute path stays as it is; a relative one is taken
// from the folder of base, with "." and ".." resolved. "" for "".
QString ExpandExeRelativePath(const QString& base, const QString& path);

// The folder part of a path including its final "/"; "" when there is none.
QString folderOfPath(const QString& path);
// The path with a final "/" added when it lacks one ("" stays "").
QString withTrailingSlash(const QString& folder);
