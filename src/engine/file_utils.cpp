/*
 * Wraps Qt's file classes for text files and folder trees. Reading picks the encoding from a
 * byte-order mark or from the locale. Writing encodes through QStringEncoder and commits through
 * QSaveFile, or through a temporary file that is renamed into place. The folder functions all list
 * through entries(), which applies nameFilters and includes hidden and system entries, sorted by
 * name without regard to case. Recursion steps only into real folders, never into links, and
 * ClearFolder and DeleteFolder call each other to remove a tree, guarded by isSafeFolder.
 */
#include "engine/file_utils.h"

#include "engine/path_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace {

QString decodeText(const QByteArray& bytes, bool forceUtf8) {
    // The mark is stripped: mid(3) drops the three UTF-8 bytes and mid(2) the two UTF-16 bytes, so
    // the text never starts with U+FEFF.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    // Without a mark, the locale's decoding comes first. The whole byte array is decoded again as
    // UTF-8 when forced, or when the first 512 decoded characters, lower-cased, contain
    // charset=utf-8 followed by a quote, as in an HTML meta tag.
    QString text = QStringDecoder(QStringConverter::System).decode(bytes);
    if (forceUtf8 || text.left(512).toLower().contains(QStringLiteral("charset=utf-8\"")))
        text = QString::fromUtf8(bytes);
    return text;
}

QByteArray encodeText(const QString& text, TextEncoding encoding, bool withBom) {
    QStringConverter::Encoding target = QStringConverter::System;
    switch (encoding) {
    case TextEncoding::System:
        target = QStringConverter::System;
        break;
    case TextEncoding::Utf8:
        target = QStringConverter::Utf8;
        break;
    case TextEncoding::Utf16LE:
        target = QStringConverter::Utf16LE;
        break;
    case TextEncoding::Utf16BE:
        target = QStringConverter::Utf16BE;
        break;
    }
    // WriteBom puts the mark of the target encoding at the start of the output.
    QStringEncoder encoder(target, withBom ? QStringConverter::Flag::WriteBom
                                           : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// Wildcard masks as the file dialogs of the desktop know them: "*.*" means
// every file, also those without an extension.
QStringList nameFilters(const QString& mask) {
    // An empty mask also means every file.
    if (mask.isEmpty() || mask == QStringLiteral("*.*")) return {QStringLiteral("*")};
    return {mask};
}

QFileInfoList entries(const QString& folder, const QString& mask, QDir::Filters kind) {
    QDir dir(folder);
    // An empty folder would make QDir use the working folder, so it yields no entries.
    if (folder.isEmpty() || !dir.exists()) return {};
    return dir.entryInfoList(nameFilters(mask),
                             kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name | QDir::IgnoreCase);
}

bool isRealFolder(const QFileInfo& info) {
    // Linked folders do not count as real folders, so recursion and deletion never follow them.
    return info.isDir() && !info.isSymLink();
}

// Read-only files are made writable first so they can go.
bool removeFile(const QFileInfo& info) {
    QFile file(info.absoluteFilePath());
    // A link's permissions are left alone; removing it removes only the link.
    if (!info.isSymLink() && !info.isWritable())
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    return file.remove();
}

// Guards the folder operations against an empty path (the working folder)
// and the root folder.
bool isSafeFolder(const QString& folder) {
    // Cleaning the absolute path also catches forms such as "/tmp/.." that resolve to the root.
    return !folder.isEmpty() && QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) != "/";
}

bool copyTree(const QString& source, const QString& mask, const QString& target, bool overwrite,
              bool recursive, const QString& targetRoot) {
    // Each target level is created before its files are copied; a source that is not a folder
    // gives false.
    if (!QFileInfo(source).isDir() || !QDir().mkpath(target)) return false;
    bool ok = true;
    const QString into = withTrailingSlash(target);
    for (const QFileInfo& file : entries(source, mask, QDir::Files)) {
        const QString destination = into + file.fileName();
        if (QFileInfo::exists(destination)) {
            // Without overwrite, an existing file is skipped and does not count as a failure. With
            // overwrite, the old file is removed first, because QFile::copy does not replace one.
            if (!overwrite) continue;
            QFile::remove(destination);
        }
        // ok is evaluated last, so every file is still tried after a failure.
        ok = QFile::copy(file.absoluteFilePath(), destination) && ok;
    }
    if (!recursive) return ok;
    for (const QFileInfo& sub : entries(source, QString(), QDir::Dirs)) {
        // A target inside the source is not copied into itself again.
        if (!isRealFolder(sub) || sub.canonicalFilePath() == targetRoot) continue;
        ok = copyTree(sub.absoluteFilePath(), mask, into + sub.fileName(), overwrite, true,
                      targetRoot) &&
             ok;
    }
    return ok;
}

} // namespace

bool ReadTextFile(const QString& fileName, QString& text, bool forceUtf8, QString* error) {
    text.clear();
    // A folder is refused with its own message before any open is tried.
    if (QFileInfo(fileName).isDir()) {
        if (error) *error = QStringLiteral("it is a folder");
        return false;
    }
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The device error tells a complete read from one that failed part-way.
        if (file.error() == QFileDevice::NoError) {
            text = decodeText(bytes, forceUtf8);
            return true;
        }
    }
    if (error) *error = file.errorString();
    return false;
}

bool WriteTextFile(const QString& text, const QString& fileName, TextEncoding encoding,
                   bool withBom, QString* error) {
    QSaveFile file(fileName);
    // Every failure path records the reason first, then cancelWriting discards the temporary file,
    // so the original file stays.
    const auto failed = [&file, error] {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return failed();
    // An empty text writes no bytes, not even a mark; commit then leaves an empty file.
    if (!text.isEmpty()) {
        const QByteArray bytes = encodeText(text, encoding, withBom);
        if (file.write(bytes) != bytes.size()) return failed();
    }
    // failed() returns false, so a failed commit also reports its reason.
    return file.commit() || failed();
}

bool isPlainFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool writeFileReplacingLink(const QString& path, const QByteArray& bytes) {
    // QTemporaryFile replaces XXXXXX with a unique part. The file lies in the same folder as path,
    // so the rename stays on one file system.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) return false;
    // The bytes are forced to disk before the rename, so path is not switched to a file whose
    // contents are not yet stored.
    if (::fsync(file.handle()) != 0) return false;
    // rename() replaces whatever stands at path, a link too, as one step.
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return false;
    // After the rename, the file lives at path; auto-removal is turned off so the destructor
    // leaves it alone. On any earlier failure the temporary file is still removed.
    file.setAutoRemove(false);
    return true;
}

bool ListFiles(const QString& folder, QStringList& list, const QString& mask) {
    for (const QFileInfo& info : entries(folder, mask, QDir::Files))
        list.append(withTrailingSlash(folder) + info.fileName());
    // The result reflects the whole list, including entries the caller put in before.
    return !list.isEmpty();
}

bool ListFolders(const QString& folder, QStringList& list, const QString& mask) {
    for (const QFileInfo& info : entries(folder, mask, QDir::Dirs))
        list.append(withTrailingSlash(folder) + info.fileName());
    return !list.isEmpty();
}

bool ListFilesRecursive(const QString& folder, QStringList& list, const QString& masks) {
    // Subfolders are listed first, so deeper files come before the folder's own files.
    for (const QFileInfo& sub : entries(folder, QString(), QDir::Dirs)) {
        if (isRealFolder(sub))
            ListFilesRecursive(withTrailingSlash(folder) + sub.fileName(), list, masks);
    }
    QStringList own;
    for (const QString& mask : masks.split(QChar(';'), Qt::SkipEmptyParts))
        ListFiles(folder, own, mask.trimmed());
    // A file matching two masks is listed once.
    own.removeDuplicates();
    list += own;
    return !list.isEmpty();
}

bool CopyFiles(const QString& sourceFolder, const QString& mask, const QString& targetFolder,
               bool overwrite, bool recursive) {
    if (sourceFolder.isEmpty() || targetFolder.isEmpty() || !QDir().mkpath(targetFolder))
        return false;
    // mkpath has just created the target, so it exists and its canonical path can be resolved.
    const QString targetRoot = QFileInfo(targetFolder).canonicalFilePath();
    return copyTree(sourceFolder, mask, targetFolder, overwrite, recursive, targetRoot);
}

bool DeleteFiles(const QString& folder, const QString& mask) {
    bool ok = true;
    for (const QFileInfo& file : entries(folder, mask, QDir::Files))
        ok = removeFile(file) && ok;
    return ok;
}

bool ClearFolder(const QString& folder) {
    // The link test uses the cleaned path, so a trailing slash cannot hide a link.
    if (!isSafeFolder(folder) || QFileInfo(QDir::cleanPath(folder)).isSymLink()) return false;
    for (const QFileInfo& entry : entries(folder, QString(), QDir::AllEntries)) {
        // A linked folder is removed like a file, which deletes only the link.
        const bool removed =
            isRealFolder(entry) ? DeleteFolder(entry.absoluteFilePath()) : removeFile(entry);
        if (!removed) return false;
    }
    return true;
}

bool DeleteFolder(const QString& folder) {
    if (!isSafeFolder(folder)) return false;
    // A path that is not a folder gives true only when nothing exists there.
    if (!QFileInfo(folder).isDir()) return !QFileInfo::exists(folder);
    // rmdir runs only after the contents are gone, because it removes only an empty folder.
    return ClearFolder(folder) && QDir().rmdir(folder);
}

QString UniqueFileName(const QString& folder, const QString& name, const QString& extension) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    const QString stem = withTrailingSlash(folder) + name;
    QString candidate = stem + extension;
    // A dangling link counts as taken, since exists() follows links and reports false for it. With
    // report.txt and report1.txt present, the result is report2.txt.
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + QString::number(n) + extension;
    return candidate;
}
