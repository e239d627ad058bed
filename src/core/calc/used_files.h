#pragma once

#include <QString>

class TVDocument;

// The identity of a used file: the name with "/" for every backslash, lower
// case, so that two spellings of one file are loaded once.
QString UsedFileId(const QString& AName);

// The local file a "use" line names, ".vxlx" added when the name has another
// extension. A relative name is searched beside the open document (the
// working folder for a new one), in the user's library and its
// "__constants" folder, the same two of the shipped library, the documents
// folder, the program's folder and last where a download of it lands; a
// file whose name differs only in case counts. A file found nowhere is
// downloaded from the online library (from another host only when the user
// allows it); a download the program made itself, unchanged since, is
// fetched again from the very same address when it is an hour old or more.
// No other file is ever replaced. A web address is looked for only where
// its download lands. An absolute name, or one with "..", is refused (empty)
// unless the user allows used files from anywhere; then it is taken as it
// is. Empty when there is no such file.
QString ResolveUsedFile(const QString& AName);

// False for a name that leaves the folders used files are looked up in (an
// absolute name, one with a drive or with ".."), unless
// AppOptions.UsedFilesAnywhere allows it.
bool usedFileNameAllowed(const QString& AName);

// The folder of the user's library where downloads land, with a slash.
QString usedFileDownloadsFolder();

// Where the download of a used file from address lands: in the downloads
// folder (its "__constants" folder for a constants file), under the
// address's scheme, host and path; empty for an address that gives no safe
// place (no host, "." or ".." parts).
QString usedFileDownloadTarget(const QString& AName, const QString& AAddress);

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
