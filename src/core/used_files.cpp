#include "core/used_files.h"

#include "core/app_options.h"
#include "core/curl_runner.h"
#include "engine/host.h"
#include "engine/path_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdlib>

namespace {

const QString documentExtension = QStringLiteral("vxlx");
// A downloaded file older than this is fetched again.
constexpr qint64 refreshSeconds = 3600;
// Connection timeout of a download, in seconds.
constexpr int downloadConnectTimeout = 2;

bool hasDocumentExtension(const QString& path) {
    return QFileInfo(path).suffix().compare(documentExtension, Qt::CaseInsensitive) == 0;
}

// An absolute path, or one that names a drive the way documents written on
// other systems do ("C:/...").
bool hasDrive(const QString& path) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return QDir::isAbsolutePath(path) || drive.match(path).hasMatch();
}

QStringList searchFolders() {
    const QString documentFolder = AppOptions._CurrentFileName.isEmpty()
                                       ? QDir::currentPath()
                                       : QFileInfo(AppOptions._CurrentFileName).absolutePath();
    return {documentFolder, AppOptions.FolderLibrary,
            AppOptions.FolderLibrary + QStringLiteral("__constants/"), AppOptions.FolderDocs,
            AppOptions.AppExeFolder};
}

// The file, or one whose name differs from it only in case: documents name
// their used files without regard to case.
QString existingFile(const QString& candidate) {
    const QFileInfo info(candidate);
    if (info.isFile()) return candidate;
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[\\]]"));
    if (info.fileName().isEmpty() || info.fileName().contains(wildcard)) return {};
    const QDir folder = info.absoluteDir();
    const QStringList matches = folder.entryList({info.fileName()}, QDir::Files, QDir::Name);
    return matches.isEmpty() ? QString() : folder.filePath(matches.first());
}

QString findLocally(const QString& path, const QString& target) {
    QStringList candidates;
    for (const QString& folder : searchFolders())
        candidates << QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    candidates << target;
    for (const QString& candidate : candidates) {
        const QString found = existingFile(candidate);
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool isWebAddress(const QString& name) {
    for (const char* scheme : {"https:", "http:", "ftp:"})
        if (name.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
    for (const char* site : {".com/", ".org/", ".net/"})
        if (name.contains(QLatin1String(site), Qt::CaseInsensitive)) return true;
    return false;
}

QString downloadAddress(const QString& name) {
    QString address = name;
    address.replace(u'\\', u'/');
    if (!isWebAddress(address)) address = withTrailingSlash(AppOptions.LibraryBaseUrl) + address;
    const QString lastPart = address.mid(address.lastIndexOf(u'/') + 1);
    if (QFileInfo(lastPart).suffix().compare(documentExtension, Qt::CaseInsensitive) != 0)
        address += u'.' + documentExtension;
    return address;
}

// A file of the library that is not one of the program's own and was
// written an hour ago or more (or an hour ahead: a clock put back).
bool needsRefresh(const QString& path) {
    for (const QString& file : LibraryFiles)
        if (file.compare(path, Qt::CaseInsensitive) == 0) return false;
    const QDateTime modified = QFileInfo(path).lastModified();
    if (!modified.isValid()) return false;
    return std::abs(modified.secsTo(QDateTime::currentDateTime())) >= refreshSeconds;
}

bool download(const QString& name, const QString& target) {
    if (!CurlAvailable()) return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    host().showStatus(QFileInfo(target).fileName() + QStringLiteral(" ..."));
    return RunCurl(downloadAddress(name), target, {QStringLiteral("-f")}, 0,
                   downloadConnectTimeout);
}

} // namespace

QString UsedFileId(const QString& AName) {
    QString id = AName;
    return id.replace(u'\\', u'/').toLower();
}

QString usedFileDownloadTarget(const QString& AName, const QString& APath) {
    QString folder = AppOptions.FolderLibrary;
    if (AName.contains(QLatin1String("constants"), Qt::CaseInsensitive) ||
        AName.contains(QLatin1String(".consts"), Qt::CaseInsensitive))
        folder += QStringLiteral("__constants/");
    // Only the file name of a name from a document decides where it lands,
    // so no name can write outside the library.
    return folder + QFileInfo(APath).fileName();
}

QString ResolveUsedFile(const QString& AName) {
    if (AName.trimmed().isEmpty()) return {};
    QString path = AName;
    path.replace(u'\\', u'/');
    if (!hasDocumentExtension(path)) path += u'.' + documentExtension;
    if (hasDrive(path)) return path;

    // The online library names its files in lower case.
    const QString id = UsedFileId(AName);
    const QString target = usedFileDownloadTarget(id, UsedFileId(path));
    const QString found = findLocally(path, target);
    // Only a file where downloads land is refreshed: a file of the user's own
    // must never be replaced by the library's file of that name.
    if (!found.isEmpty() && (found != target || !needsRefresh(found))) return found;
    if (download(id, target)) return target;
    return found;
}
