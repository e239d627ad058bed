#pragma once

#include <QObject>
#include <QString>

class HomePage;
class QTimer;
class SheetHost;
class TVCheckForUpdatesThread;

// The update check of the window: in the background at start-up, in the
// foreground from Help; news go to the home page's news panel, and a newer
// version is offered shortly after. There is no installer to run here:
// updating opens the product's download page in the browser, and nothing
// downloaded is ever started.
class UpdateChecker : public QObject {
public:
    UpdateChecker(SheetHost& host, HomePage& homePage, const QString& version, QObject* parent);
    ~UpdateChecker() override;

    // Starts the check on its own thread; the window goes on meanwhile.
    void startInBackground();
    // Help > "Check for updates": checks at once (two seconds at most, the
    // window still processing its events) and tells the user either way.
    void miCheckForUpdatesClick();
    // The window closes: a running check is stopped (its download ends at
    // once), and no offer is made any more.
    void stop();
    bool running() const { return FUpdThread != nullptr; }

    // Offers a newer version 100 ms after it was found.
    QTimer* tmrCheckUpdates = nullptr;

private:
    void threadTerminated();
    void showNews(const QString& news);
    void tmrCheckUpdatesTimer();
    void openDownloadPage();

    SheetHost& FHost;
    HomePage& FHomePage;
    QString FVersion;
    TVCheckForUpdatesThread* FUpdThread = nullptr;
    bool FChecking = false;
};

// Opens a web page in the user's browser; false when the address is no
// web address or no browser took it.
bool openWebPage(const QString& address);
// The page Help > "Donate" opens: the language's donate_web_page, else the
// settings' donation page, else the home page.
QString donatePageAddress();
