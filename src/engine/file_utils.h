#pragma once

#include <QString>
#include <QStringList>

// How WriteTextFile encodes a text. System is the locale's encoding (UTF-8
// on current systems).
enum class TextEncoding { System, Utf8, Utf16LE, Utf16BE };

// Reads a whole text file. A byte-order mark selects UTF-8, UTF-16LE or
// UTF-16BE; without one the text is decoded with the locale's encoding, and
// as UTF-8 when forceUtf8 is set or its first 512 characters declare
// charset=utf-8" (HTML pages). False, with text empty, on any error; error,
// when given, then receives the reason.
bool ReadTextFile(const QString& fileName, QString& text, bool forceUtf8 = false,
                  QString* error = nullptr);

// Creates or replaces the file atomically: an interrupted write leaves the
// old file in place. An empty text leaves an empty file. On failure error,
// when given, receives the system's message.
bool WriteTextFile(const QString& text, const QString& fileName,
                   TextEncoding encoding = TextEncoding::System, bool withBom = false,
                   QString* error = nullptr);

// A file of its own: it exists and is not a link.
bool isPlainFile(const QString& path);

// Writes the bytes to a new file beside path and renames it over path: an
// interrupted write leaves the old file, and a link standing at path is
// replaced by the file, never written through.
bool writeFileReplacingLink(const QString& path, const QByteArray& bytes);

// Append the full paths of the files, or of the subfolders, of folder that
// match the mask ("*" and "?" wildcards, case-insensitive; "*.*" is every
// file), without descending. True when the list is not empty afterwards.
bool ListFiles(const QString& folder, QStringList& list,
               const QString& mask = QStringLiteral("*.*"));
bool ListFolders(const QString& folder, QStringList& list,
                 const QString& mask = QStringLiteral("*"));
// The files of every subfolder depth-first, then the folder's own files
// matching the masks (separated by ";") mask by mask. Linked folders are not
// followed.
bool ListFilesRecursive(const QString& folder, QStringList& list, const QString& masks);

// Creates the target folder and copies the matching files into it, an
// existing file only with overwrite; with recursive also every subfolder.
// False when the source is missing or a copy failed.
bool CopyFiles(const QString& sourceFolder, const QString& mask, const QString& targetFolder,
               bool overwrite, bool recursive);

// Deletes the matching files, read-only ones too; false when any remained.
bool DeleteFiles(const QString& folder, const QString& mask);
// Deletes everything inside the folder, subfolders included (links are
// removed, never followed); stops at the first failure. A folder that is
// itself a link is not cleared: what it points to is not the folder's.
bool ClearFolder(const QString& folder);
// ClearFolder, then removes the folder itself.
bool DeleteFolder(const QString& folder);

// folder + name + extension when no such file exists, else folder + name + N
// + extension for the smallest free N from 1. Creates the folder; "" when it
// cannot be created.
QString UniqueFileName(const QString& folder, const QString& name, const QString& extension);
