// Help: About, the web pages, the update check against a notice served on
// 127.0.0.1, and the file association.
#include "core/base/core_info.h"
#include "core/settings/app_options.h"
#include "panels/home_page.h"
#include "support_http_server.h"
#include "support_url_capture.h"
#include "support_window.h"
#include "vexal_version.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// One message box as the window showed it: its icon and its text.
struct Shown {
    QMessageBox::Icon icon;
    QString text;
};

class HelpTest : public ServedFolderTest<HelpTest, WindowTest> {
public:
    static void fillServedFolder(ServedFolder& served) {
        // Each notice has a version on its first line and the news after it; 99.0 is newer than
        // the program, and 0.0.1 is older.
        served.serve("newer/updates.txt", "99.0\nCharts in colour.\n");
        served.serve("older/updates.txt", "0.0.1\nA tour of the samples.\n");
    }

protected:
    // Stops if the served folder could not be set up, and clears the URLs captured by earlier
    // tests so opened() shows only this test's pages.
    void SetUp() override {
        ServedFolderTest::SetUp();
        if (HasFatalFailure()) return;
        UrlCapture::instance().opened.clear();
        AppOptions.HomePageUrl = "https://home.example/vexal/";
        AppOptions.DonatePageUrl = "https://home.example/donate/";
        AppOptions.DownloadPageUrl = "https://home.example/download/";
    }
    void serveUpdatesFrom(const QString& folder) {
        // The folder is appended to the server's base URL as given, so callers pass it with a
        // trailing slash.
        AppOptions.UpdatesBaseUrl = server->baseUrl() + folder;
    }
    // Records every message box; questions get the answer given.
    void recordMessages(QMessageBox::StandardButton answer = QMessageBox::No) {
        window->dialogs().message = [this, answer](QMessageBox::Icon icon, const QString&,
                                                   const QString& text,
                                                   QMessageBox::StandardButtons) {
            shown.append({icon, text});
            // Only questions get the chosen answer; every other box is acknowledged with Ok.
            return icon == QMessageBox::Question ? answer : QMessageBox::Ok;
        };
    }
    void trigger(const char* id) { window->action(id)->trigger(); }
    QList<QUrl> opened() const { return UrlCapture::instance().opened; }

    QList<Shown> shown;
};

// The About box names the program with its icon, version, what it is, its
// copyright and licence, and the versions of Qt and the chart library.
TEST_F(HelpTest, AboutShowsWhatTheProgramIs) {
    startWindow();
    QStringList texts;
    bool hasIcon = false;
    // Replaces running the dialog: collects every label's text and checks the icon label has a
    // picture, then reports the dialog as accepted.
    window->dialogs().run = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "dlgAbout");
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts.append(label->text());
        const QLabel* icon = dialog.findChild<QLabel*>("lbAboutIcon");
        hasIcon = icon && !icon->pixmap().isNull();
        return int(QDialog::Accepted);
    };
    trigger("miAbout");
    const QString all = texts.join('\n');
    EXPECT_TRUE(hasIcon);
    // Each part must appear somewhere in the joined label texts; a failure prints the whole text.
    for (const QString& part :
         {"Vexal " + vexalVersion(), vexalCopyright(), QStringLiteral("tape calculator"),
          QStringLiteral("Licence: MIT"), QStringLiteral("Qt " QT_VERSION_STR),
          QStringLiteral("Chart.js ") + chartLibraryVersion()})
        EXPECT_TRUE(all.contains(part)) << part.toStdString() << " in\n" << all.toStdString();
    EXPECT_EQ(vexalVersion(), QStringLiteral(VEXAL_VERSION));
    EXPECT_FALSE(chartLibraryVersion().isEmpty());
}

TEST_F(HelpTest, WebSiteAndDonateOpenTheirPagesInTheBrowser) {
    startWindow();
    trigger("miWebSite");
    trigger("miDonate");
    AppOptions.DonatePageUrl.clear();
    // With no donate address set, Donate opens the home page, as the third captured URL shows.
    trigger("miDonate");
    EXPECT_EQ(opened(), QList<QUrl>({QUrl("https://home.example/vexal/"),
                                     QUrl("https://home.example/donate/"),
                                     QUrl("https://home.example/vexal/")}));
}

TEST_F(HelpTest, CheckingByHandReportsTheCurrentVersionAndShowsTheNews) {
    serveUpdatesFrom("older/");
    startWindow();
    recordMessages();
    trigger("miCheckUpdates");
    // An older notice gives a single message saying the version is current, and the news panel
    // shows the notice's news text.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "You are using the current product version (" + vexalVersion() + ").");
    EXPECT_FALSE(window->Updates().tmrCheckUpdates->isActive());
    EXPECT_FALSE(part<HomePage>("pHomePage")->pNewsAndUpdates->isHidden());
    EXPECT_EQ(part<HomePage>("pHomePage")->mNews->toPlainText(), "A tour of the samples.");
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(HelpTest, ANewerVersionIsOfferedAndYesOpensTheDownloadPage) {
    serveUpdatesFrom("newer/");
    startWindow();
    recordMessages(QMessageBox::Yes);
    trigger("miCheckUpdates");
    // Waits for the offer, since the test does not assume it arrives before trigger returns.
    ASSERT_TRUE(waitFor([this] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(shown[0].text, "A new version 99.0 is available!\n\nCharts in colour.\n\n"
                             "Do you want to update now?");
    EXPECT_EQ(opened(), QList<QUrl>({QUrl("https://home.example/download/")}));
}

TEST_F(HelpTest, TheStartUpCheckRunsBesideTheWindowAndNoKeepsItAsItIs) {
    AppOptions.CheckUpdatesOnStart = true;
    serveUpdatesFrom("newer/");
    startWindow();
    recordMessages(QMessageBox::No);
    ASSERT_TRUE(waitFor([this] { return !shown.isEmpty(); }));
    // The start-up check has finished once its question has been shown.
    EXPECT_FALSE(window->Updates().running());
    EXPECT_TRUE(part<HomePage>("pHomePage")->mNews->toPlainText().startsWith("A new version 99.0"));
    EXPECT_TRUE(opened().isEmpty());
    const QStringList requests = server->requests();
    // The notice was fetched from the folder given to serveUpdatesFrom.
    EXPECT_EQ(requests.last(), "/newer/updates.txt");
}

TEST_F(HelpTest, AServerThatNeverAnswersLeavesTheWindowResponsive) {
    AppOptions.CheckUpdatesOnStart = true;
    // A folder under "hang/" is one the served test server never answers.
    serveUpdatesFrom("hang/newer/");
    startWindow();
    recordMessages();
    // The start-up check waits for the server on its own thread: the window
    // goes on calculating meanwhile, and closes at once.
    EXPECT_TRUE(window->Updates().running());
    editor().selectAll();
    QTest::keyClicks(&editor(), "6*7");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(editor().lineText(0).startsWith("6*7\t= 42"));

    // By hand, the check gives up after two seconds, and the window handles
    // its events while it waits.
    bool handled = false;
    // Fires only if the event loop runs while the manual check waits, so handled proves the window
    // kept handling events.
    QTimer::singleShot(300, [&handled] { handled = true; });
    QElapsedTimer clock;
    clock.start();
    trigger("miCheckUpdates");
    EXPECT_LT(clock.elapsed(), 10000); // the limit is 2 s; the bound only catches a hang
    EXPECT_TRUE(handled);
    // A check that read no answer says it failed, never that the version
    // is current.
    ASSERT_EQ(shown.size(), 1);
    // A check that got no answer warns, and the news panel stays hidden.
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(
        shown[0].text.startsWith("The check for updates failed: the update server did not answer"))
        << shown[0].text.toStdString();
    EXPECT_TRUE(part<HomePage>("pHomePage")->pNewsAndUpdates->isHidden());

    AppOptions.CheckUpdatesOnStart = true;
    // Starts another background check and closes the window while it is still running.
    window->Updates().startInBackground();
    EXPECT_TRUE(window->Updates().running());
    closeWindow();
}

TEST_F(HelpTest, AssociatingReportsItsEndOrWhyItFailed) {
    QTemporaryDir xdg;
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", xdg.filePath("config").toUtf8());
    startWindow();
    recordMessages();

    QFile blocker(xdg.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // A plain file as the data folder makes creating the folders below it fail, which must give a
    // Critical message.
    qputenv("XDG_DATA_HOME", xdg.filePath("file").toUtf8());
    trigger("miAssociateVexalFiles");
    // A fresh path under the temporary folder lets the second attempt succeed.
    qputenv("XDG_DATA_HOME", xdg.filePath("data").toUtf8());
    trigger("miAssociateVexalFiles");

    qputenv("XDG_DATA_HOME", savedData);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    // qgetenv returns an empty array for an unset variable, so a variable that was unset or empty
    // ends up unset.
    if (savedData.isEmpty()) qunsetenv("XDG_DATA_HOME");
    if (savedConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(
        shown[0].text.startsWith("Error creating file association:\nCannot create the folder"))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[1].text, "Files association has been finished.");
    QString entry;
    QFile file(xdg.filePath("data/applications/" VEXAL_APP_ID ".desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The desktop entry runs the program by its quoted path, with %f, the Desktop Entry field code
    // for a single file.
    EXPECT_TRUE(file.readAll().contains("Exec=\"" + AppOptions.AppExeFile.toUtf8() + "\" %f"));
}

} // namespace
