#pragma once

#include <QString>

class TVDocument;

// The identity of a used file: the name with "/" for every backslash, lower
// case, so that two spellings of one file are loaded once.
QString UsedFileId(const QString& AName);

// The local file a "use" line names, ".vxlx" added when the name has another
// extension. An absolute name is taken as it is. A relative one is searched
// beside the open document (the working folder for a new one), in the
// user's library and its "__constants" folder, the same two of the shipped
// library, the documents folder, the program's folder and last where a
// download of it lands; a file whose name differs only in case counts. A
// file found nowhere is downloaded from the online library into the user's
// library folder (from another host only when the user
// allows it); a file the program downloaded itself, unchanged since, is
// fetched again from the same address when it is an hour old or more. No
// other file is ever replaced. Empty when there is no such file.
QString ResolveUsedFile(const QString& AName);

// Where a download of the used file lands: its file name in the user's
// library folder, or in "__constants" there for constants files.
QString usedFileDownloadTarget(const QString& AName, const QString& APath);

// The most a used file's download may bring.
constexpr qint64 maxUsedFileDownloadSize = 2 * 1024 * 1024;
// The largest used file that is read.
constexpr qint64 maxUsedFileSize = 20 * 1024 * 1024;

// Lets "use" lines download from the host for the rest of the run, and
// remembers it in AppOptions.AllowedHosts (saved with the settings).
void allowDownloadHost(const QString& hostName);
// Forgets the hosts the user refused, so the next "use" line asks again.
void forgetRefusedHosts();

// Without units, a constants file's lines lose the unit after their value
// (the text after the last blank, unless that is a plain number).
void dropConstantUnits(TVDocument& doc);
