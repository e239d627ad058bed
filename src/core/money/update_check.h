#pragma once

#include <QString>
#include <QThread>
#include <functional>

// The updates notice of the product's web site: its first line is the
// latest version, the rest is news.
struct TUpdateNotice {
    QString Version;
    QString News;
};

// Splits a notice at its first line break; the news are trimmed.
TUpdateNotice parseUpdateNotice(const QString& text);

// The notice's name for an interface language: "updates.cs.txt" for Czech,
// "updates.txt" for every other language.
QString updatesFileName(const QString& langCode);

// The notice's address for the settings' base address and language.
QString updatesAddress();

// Downloads the notice from address into targetFile (deleted afterwards)
// and compares its version with the current one. True when it is newer:
// news then starts with "A new version ... is available!". A failed or
// timed-out download, or an HTTP error, counts as no update and no news;
// failure (when given) then says why, and stays empty only when the notice
// was read and names a version. keepGoing, when given, is asked while the
// download runs; false ends it as a failure.
bool checkForUpdatesAt(const QString& address, const QString& targetFile,
                       const QString& currentVersion, QString& news,
                       const std::function<bool()>& keepGoing = nullptr,
                       QString* failure = nullptr);

// The same with the settings' address and the temporary folder.
bool CheckForUpdates(const QString& currentVersion, QString& news, QString* failure = nullptr);

// The check at start-up, on a thread of its own: it only downloads and reads
// the notice into its own fields, which the window reads once the thread
// has finished. The address and the target are fixed before it starts.
// Asked to stop (requestInterruption), the download ends within 100 ms.
class TVCheckForUpdatesThread : public QThread {
public:
    explicit TVCheckForUpdatesThread(const QString& currentVersion, QObject* parent = nullptr);

    const QString& CurrVersion() const { return FCurrVersion; }
    bool IsAvailable() const { return FIsAvailable; }
    const QString& LatestNews() const { return FLatestNews; }

protected:
    void run() override;

private:
    QString FCurrVersion;
    QString FAddress;
    QString FTargetFile;
    bool FIsAvailable = false;
    QString FLatestNews;
};
