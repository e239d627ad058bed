#include "core/calc/used_files.h"

#include "core/money/curl_runner.h"
#include "core/money/download_record.h"
#include "core/settings/app_options.h"
#include "engine/host.h"
#include "engine/path_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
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
    if (!isWebAddress(address))
        address = withTrailingSlash(AppOptions.LibraryBaseUrl) + address;
    else if (!address.contains(QLatin1String("://")))
        address.prepend(QStringLiteral("http://")); // as curl reads an address without a scheme
    const QString lastPart = address.mid(address.lastIndexOf(u'/') + 1);
    if (QFileInfo(lastPart).suffix().compare(documentExtension, Qt::CaseInsensitive) != 0)
        address += u'.' + documentExtension;
    return address;
}

bool isParentPart(const QString& part) {
    return part == QLatin1String("..");
}

// A name that leaves the folders it is looked up in: absolute, with a
// drive, or climbing out with "..".
bool leavesItsFolder(const QString& path) {
    return hasDrive(path) || std::ranges::any_of(path.split(u'/'), isParentPart);
}

bool isConstantsName(const QString& name) {
    return name.contains(QLatin1String("constants"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String(".consts"), Qt::CaseInsensitive);
}

// A download that is an hour old or more (or an hour ahead: a clock put
// back), made by the program from this very address and unchanged since.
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

bool isAllowedHost(const QUrl& address) {
    const QString hostName = address.host().toLower();
    return !hostName.isEmpty() && allowedHosts().contains(hostName);
}

// Hosts the user refused in this run, so a document is not asked about at
// every recalculation.
QSet<QString> refusedHosts;

// The library's host is trusted; any other only once the user allows it.
bool mayContact(const QString& address) {
    const QString hostName = QUrl(address).host().toLower();
    if (hostName.isEmpty() || refusedHosts.contains(hostName)) return false;
    if (isAllowedHost(QUrl(address))) return true;
    if (!host().allowHost(hostName, address)) {
        refusedHosts.insert(hostName);
        return false;
    }
    allowDownloadHost(hostName);
    return true;
}

// A redirection is followed only to a host a download may reach without
// asking: the library's or one the user allowed.
bool download(const QString& address, const QString& target) {
    if (target.isEmpty() || !CurlAvailable() || runningProgramsCancelled() || !mayContact(address))
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    host().showStatus(QFileInfo(target).fileName() + QStringLiteral(" ..."));
    QString readFrom;
    if (!RunCurl(address, target, {QStringLiteral("-f")}, 0, downloadConnectTimeout,
                 maxUsedFileDownloadSize, nullptr, isAllowedHost, &readFrom))
        return false;
    recordDownload(target, address, {}, readFrom);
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

QString usedFileDownloadTarget(const QString& AName, const QString& AAddress) {
    const QUrl address(AAddress);
    const QString scheme = address.scheme().toLower();
    const QString authority =
        address.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLower();
    if (!address.isValid() || scheme.isEmpty() || authority.isEmpty() || authority.startsWith(u'.'))
        return {};
    QStringList parts;
    for (const QString& part : address.path(QUrl::PrettyDecoded).split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || isParentPart(part)) return {};
        parts.append(part);
    }
    if (parts.isEmpty()) return {};
    if (address.hasQuery()) parts.last() += u'?' + address.query(QUrl::PrettyDecoded);
    // Downloads keep to a folder of their own, one branch per scheme and
    // host, so no download takes the name of a shipped or a user's file, and
    // two addresses never share one.
    QString folder = usedFileDownloadsFolder();
    if (isConstantsName(AName)) folder += QStringLiteral("__constants/");
    return folder + scheme + u'/' + authority + u'/' + parts.join(u'/');
}

QString usedFileDownloadsFolder() {
    return userLibraryFolder() + QStringLiteral("__downloads/");
}

bool usedFileNameAllowed(const QString& AName) {
    if (AppOptions.UsedFilesAnywhere) return true;
    QString path = AName.trimmed();
    path.replace(u'\\', u'/');
    if (isWebAddress(path)) return !std::ranges::any_of(path.split(u'/'), isParentPart);
    return !leavesItsFolder(path);
}

QString ResolveUsedFile(const QString& AName) {
    if (AName.trimmed().isEmpty() || !usedFileNameAllowed(AName)) return {};
    QString path = AName;
    path.replace(u'\\', u'/');
    if (!hasDocumentExtension(path)) path += u'.' + documentExtension;
    if (hasDrive(path)) return path;

    // The online library names its files in lower case.
    const QString id = UsedFileId(AName);
    const QString address = downloadAddress(id);
    const QString target = usedFileDownloadTarget(id, address);
    // A web address names nothing on this computer but its download.
    const QString found = isWebAddress(path) ? existingFile(target) : findLocally(path, target);
    // A file found is used as it is; only one the program downloaded from
    // this very address is fetched again, and a failed refresh keeps it.
    if (!found.isEmpty()) {
        if (found == target && needsRefresh(found, address)) download(address, target);
        return found;
    }
    if (target.isEmpty() || QFileInfo(target).isSymLink()) return {};
    if (download(address, target)) return target;
    return {};
}
