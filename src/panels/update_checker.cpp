#include "panels/update_checker.h"

#include "core/money/update_check.h"
#include "core/settings/app_options.h"
#include "panels/home_page.h"
#include "panels/sheet_host.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUrl>

UpdateChecker::UpdateChecker(SheetHost& host, HomePage& homePage, const QString& version,
                             QObject* parent)
    : QObject(parent), FHost(host), FHomePage(homePage), FVersion(version) {
    tmrCheckUpdates = new QTimer(this);
    tmrCheckUpdates->setObjectName(QStringLiteral("tmrCheckUpdates"));
    tmrCheckUpdates->setInterval(100);
    tmrCheckUpdates->setSingleShot(true);
    connect(tmrCheckUpdates, &QTimer::timeout, this, [this] { tmrCheckUpdatesTimer(); });
}

UpdateChecker::~UpdateChecker() {
    stop();
}

void UpdateChecker::startInBackground() {
    if (FUpdThread) return;
    FUpdThread = new TVCheckForUpdatesThread(FVersion);
    connect(FUpdThread, &QThread::finished, this, [this] { threadTerminated(); });
    FUpdThread->start();
}

// In the window's thread, once the check has ended: its news and its offer.
void UpdateChecker::threadTerminated() {
    if (!FUpdThread) return;
    FUpdThread->wait();
    const QString news = FUpdThread->LatestNews();
    const bool available = FUpdThread->IsAvailable();
    delete FUpdThread;
    FUpdThread = nullptr;
    showNews(news);
    if (available) tmrCheckUpdates->start();
}

void UpdateChecker::stop() {
    tmrCheckUpdates->stop();
    if (!FUpdThread) return;
    disconnect(FUpdThread, nullptr, this, nullptr);
    // The download is stopped within a step of 100 ms, so this wait is short.
    FUpdThread->requestInterruption();
    FUpdThread->wait();
    delete FUpdThread;
    FUpdThread = nullptr;
}

void UpdateChecker::miCheckForUpdatesClick() {
    // The window handles its events while the check waits: a second click
    // meanwhile is the same check.
    if (FChecking) return;
    const QScopedValueRollback<bool> checking(FChecking, true);
    // A check still running at start-up gives way to the one asked for.
    stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    QString news;
    QString failure;
    const bool available = CheckForUpdates(FVersion, news, &failure);
    QApplication::restoreOverrideCursor();
    showNews(news);
    if (available) {
        tmrCheckUpdates->start();
    } else if (!failure.isEmpty()) {
        // Only an answer read may say the version is current.
        FHost.dialogs().message(QMessageBox::Warning, QStringLiteral("Vexal"),
                                uiText(QStringLiteral("msg_updatecheckfailed")).arg(failure),
                                QMessageBox::Ok);
    } else {
        FHost.dialogs().message(QMessageBox::Information, QStringLiteral("Vexal"),
                                uiText(QStringLiteral("msg_nonewver")).arg(FVersion),
                                QMessageBox::Ok);
    }
}

void UpdateChecker::showNews(const QString& news) {
    if (!news.isEmpty()) FHomePage.showNews(news);
}

void UpdateChecker::tmrCheckUpdatesTimer() {
    tmrCheckUpdates->stop();
    const QString question = FHomePage.newsText() + QStringLiteral("\n\n") +
                             uiText(QStringLiteral("msg_downloadupdates"));
    if (FHost.dialogs().message(QMessageBox::Question, QStringLiteral("Vexal"), question,
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        openDownloadPage();
}

// Updating is the user's own step: the download page opens in the browser.
void UpdateChecker::openDownloadPage() {
    openWebPage(AppOptions.DownloadPageUrl);
}

bool openWebPage(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(url);
}

QString donatePageAddress() {
    QString address = uiText(QStringLiteral("donate_web_page"), QString()).trimmed();
    if (address.isEmpty()) address = AppOptions.DonatePageUrl.trimmed();
    return address.isEmpty() ? AppOptions.HomePageUrl : address;
}
