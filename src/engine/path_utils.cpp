/*
 * Converts paths between absolute form and a form relative to the folder of a base file, using two
 * small helpers that split off the folder part and add a final "/". MakeExeRelativePath and
 * ExpandExeRelativePath undo each other for paths near the base, and both keep a final "/" on
 * folder paths.
 */
#include "engine/path_utils.h"

#include <QDir>
#include <QFileInfo>

QString folderOfPath(const QString& path) {
    const auto slash = path.lastIndexOf(QChar('/'));
    // The slash is kept: "a/b/c.txt" gives "a/b/", and "c.txt" gives "".
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString withTrailingSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QChar('/'))) return folder;
    return folder + QChar('/');
}

bool IsInFolderOf(const QString& fileName, const QString& folder) {
    // Only the folder part is compared, as a case-insensitive text prefix: "C:/Data/x.txt" is in
    // "c:/data/".
    return folderOfPath(fileName).toLower().startsWith(folder.toLower());
}

QString MakeExeRelativePath(const QString& base, const QString& path) {
    if (path.isEmpty()) return {};
    if (base.isEmpty() || QDir::isRelativePath(path)) return path;
    const QString baseFolder = folderOfPath(QDir::cleanPath(base));
    if (baseFolder.isEmpty() || QDir::isRelativePath(baseFolder)) return path;
    QString relative = QDir(baseFolder).relativeFilePath(path);
    if (path.endsWith(QChar('/'))) relative = withTrailingSlash(relative);
    // Example: base "/a/b/c/d/prog" and path "/x/y" give "../../../../x/y", which climbs too far,
    // so "/x/y" is kept.
    if (relative.contains(QStringLiteral("../../../")) || QDir::isAbsolutePath(relative))
        return path;
    return relative;
}

QString ExpandExeRelativePath(const QString& base, const QString& path) {
    if (path.isEmpty()) return {};
    if (QDir::isAbsolutePath(path)) return path;
    // Example: base "/opt/app/prog" and "../data/" give "/opt/data", and the next line restores
    // the "/" that cleanPath drops.
    QString full = QDir::cleanPath(QFileInfo(folderOfPath(base) + path).absoluteFilePath());
    if (path.endsWith(QChar('/'))) full = withTrailingSlash(full);
    return full;
}
