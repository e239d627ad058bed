#pragma once

#include <QString>

// The identity of a used file: the name with "/" for every backslash, lower
// case, so that two spellings of one file are loaded once.
QString UsedFileId(const QString& AName);

// The local file a "use" line names, ".vxlx" added when the name has another
// extension. An absolute name is taken as it is. A relative one is searched
// beside the open document (the working folder for a new one), in the
// library, its "__constants" folder, the documents folder, the program's
// folder and last where a download of it lands; a file whose name differs
// only in case counts. A file found nowhere is downloaded from the online
// library into the library folder; a downloaded file is fetched again when
// it is an hour old or more. Empty when there is no such file.
QString ResolveUsedFile(const QString& AName);

// Where a download of the used file lands: its file name in the library
// folder, or in "__constants" there for constants files.
QString usedFileDownloadTarget(const QString& AName, const QString& APath);
