#include "core/used_files.h"

#include "core/app_options.h"
#include "core/curl_runner.h"
#include "core/download_record.h"
#include "engine/host.h"
#include "engine/path_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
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
    QStringList folders{documentFolder};
    // The user's library before the shipped one: a file downloaded there is
    // the one the document gets.
    for (const QString& library : libraryFolders())
        folders << library << library + QStringLiteral("__constants/");
    return folders << AppOptions.FolderDocs << AppOptions.AppExeFolder;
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

// A file the program downloaded from this address itself, unchanged since,
// and written an hour ago or more (or an hour ahead: a clock put back).
// Every other file, the program's own and the user's, is never refreshed.
bool needsRefresh(const QString& path, const QString& address) {
    for (const QString& file : LibraryFiles)
        if (file.compare(path, Qt::CaseInsensitive) == 0) return false;
    TDownloadRecord record;
    if (!findUnchangedDownload(path, record) || record.Address != address) return false;
    return std::abs(record.Time.secsTo(QDateTime::currentDateTime())) >= refreshSeconds;
}

QStringList allowedHosts() {
    QStringList hosts;
    for (const QString& host : AppOptions.AllowedHosts.split(QLatin1Char(','), Qt::SkipEmptyParts))
        hosts.append(host.trimmed().toLower());
    hosts.append(QUrl(AppOptions.LibraryBaseUrl).host().toLower());
    return hosts;
}

// Hosts the user refused in this run, so a document is not asked about at
// every recalculation.
QSet<QString> refusedHosts;

// The library's host is trusted; any other only once the user allows it.
bool mayContact(const QString& address) {
    const QString hostName = QUrl(address).host().toLower();
    if (hostName.isEmpty() || refusedHosts.contains(hostName)) return false;
    if (allowedHosts().contains(hostName)) return true;
    if (!host().allowHost(hostName, address)) {
        refusedHosts.insert(hostName);
        return false;
    }
    allowDownloadHost(hostName);
    return true;
}

bool download(const QString& address, const QString& target) {
    if (!CurlAvailable() || runningProgramsCancelled() || !mayContact(address)) return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    host().showStatus(QFileInfo(target).fileName() + QStringLiteral(" ..."));
    if (!RunCurl(address, target, {QStringLiteral("-f")}, 0, downloadConnectTimeout,
                 maxUsedFileDownloadSize))
        return false;
    recordDownload(target, address);
    return true;
}

} // namespace

void allowDownloadHost(const QString& hostName) {
    const QString name = hostName.trimmed().toLower();
    if (name.isEmpty() || allowedHosts().contains(name)) return;
    refusedHosts.remove(name);
    if (!AppOptions.AllowedHosts.isEmpty()) AppOptions.AllowedHosts += QLatin1Char(',');
    AppOptions.AllowedHosts += name;
}

void forgetRefusedHosts() {
    refusedHosts.clear();
}

QString UsedFileId(const QString& AName) {
    QString id = AName;
    return id.replace(u'\\', u'/').toLower();
}

QString usedFileDownloadTarget(const QString& AName, const QString& APath) {
    QString folder = userLibraryFolder();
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
    const QString address = downloadAddress(id);
    const QString found = findLocally(path, target);
    // A file found is used as it is; only one the program downloaded from
    // this very address is fetched again, and a failed refresh keeps it.
    // A download therefore never lands on a file of another origin.
    if (!found.isEmpty()) {
        if (found == target && needsRefresh(found, address)) download(address, target);
        return found;
    }
    if (QFileInfo(target).isSymLink()) return {};
    if (download(address, target)) return target;
    return {};
}
