/*
 * Fetches the updates notice with curl into a temporary file, reads it, deletes the file and
 * compares the version on the notice's first line with the running one. checkForUpdatesAt carries
 * the whole path. CheckForUpdates and the thread's run only supply the settings' address and a
 * target in the temporary folder. The thread fixes both in its constructor, so run reads no
 * settings, and it passes a keepGoing that turns false once interruption is requested.
 */
#include "core/money/update_check.h"

#include "core/money/curl_runner.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"

#include <QDir>
#include <QFile>

namespace {

const QString noticeFile = QStringLiteral("__updates.txt");
// The whole check takes two seconds at most: it may run while the user
// waits for the window.
constexpr int maxCheckSeconds = 2;
// A notice is a few lines; anything much larger is not one.
constexpr qint64 maxNoticeBytes = 256 * 1024;

} // namespace

// Scans to the first CR or LF. The version is the text before it and the news everything from that
// break on, both trimmed, so a CR LF pair leaves no stray break. Example: "2.1\r\nFixed charts"
// gives version "2.1" and news "Fixed charts"; a text with no break is all version and no news.
TUpdateNotice parseUpdateNotice(const QString& text) {
    TUpdateNotice notice;
    qsizetype end = 0;
    while (end < text.size() && text[end] != QChar('\r') && text[end] != QChar('\n'))
        ++end;
    notice.Version = text.left(end).trimmed();
    notice.News = text.mid(end).trimmed();
    return notice;
}

QString updatesFileName(const QString& langCode) {
    return langCode.compare(QStringLiteral("cs"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("updates.cs.txt")
               : QStringLiteral("updates.txt");
}

QString updatesAddress() {
    return withTrailingSlash(AppOptions.UpdatesBaseUrl) + updatesFileName(AppOptions.LangCode);
}

bool checkForUpdatesAt(const QString& address, const QString& targetFile,
                       const QString& currentVersion, QString& news,
                       const std::function<bool()>& keepGoing, QString* failure) {
    // Both outputs are cleared before anything can fail, so a failure never hands back earlier
    // news or reasons.
    news.clear();
    if (failure) failure->clear();
    const auto fail = [failure](const QString& reason) {
        if (failure) *failure = reason;
        return false;
    };
    if (!CurlAvailable()) return fail(QStringLiteral("the curl program is missing"));
    // The target's folder is created first, so the download has a folder to write into.
    QDir().mkpath(folderOfPath(targetFile));
    QString text;
    // The -f option makes curl fail on an HTTP error status, so an error page is never read as a
    // notice. ReadTextFile runs only after a successful download.
    const bool read = RunCurl(address, targetFile, {QStringLiteral("-f")}, maxCheckSeconds, 0,
                              maxNoticeBytes, keepGoing) &&
                      ReadTextFile(targetFile, text, true);
    // Removed whether or not reading succeeded, so a stale notice never stays for the next check.
    QFile::remove(targetFile);
    if (!read) return fail(QStringLiteral("the update server did not answer (%1)").arg(address));
    const TUpdateNotice notice = parseUpdateNotice(text);
    if (notice.Version.isEmpty() || !notice.Version.front().isDigit())
        return fail(QStringLiteral("the answer names no version"));
    // Only a strictly newer version counts. An equal or older one returns false but still hands
    // back the notice's news.
    if (CompareVersions(notice.Version, currentVersion) == 1) {
        news = QStringLiteral("A new version %1 is available!").arg(notice.Version);
        if (!notice.News.isEmpty()) news += QStringLiteral("\n\n") + notice.News;
        return true;
    }
    news = notice.News;
    return false;
}

bool CheckForUpdates(const QString& currentVersion, QString& news, QString* failure) {
    return checkForUpdatesAt(updatesAddress(), AppOptions.FolderTemp + noticeFile, currentVersion,
                             news, nullptr, failure);
}

TVCheckForUpdatesThread::TVCheckForUpdatesThread(const QString& currentVersion, QObject* parent)
    : QThread(parent), FCurrVersion(currentVersion), FAddress(updatesAddress()),
      FTargetFile(AppOptions.FolderTemp + noticeFile) {
}

void TVCheckForUpdatesThread::run() {
    FLatestNews.clear();
    FIsAvailable = checkForUpdatesAt(FAddress, FTargetFile, FCurrVersion, FLatestNews,
                                     [this] { return !isInterruptionRequested(); });
}
