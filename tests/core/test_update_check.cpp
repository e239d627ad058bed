// The update check against a notice served on 127.0.0.1, with the real curl.
#include "core/money/curl_runner.h"
#include "core/money/update_check.h"
#include "core/settings/app_options.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct NoticeCase {
    const char* name;
    const char* folder; // where the notice is served; "" for a missing one
    const char* content;
    bool available;
    const char* news;
    // Left empty, the row demands that the check report no failure at all.
    const char* failure = "";
};

const NoticeCase noticeCases[] = {
    {"NewerThirdPartBeatsFourthPart", "newer", "1.1.8\nFixed the totals.\nFaster charts.\n", true,
     "A new version 1.1.8 is available!\n\nFixed the totals.\nFaster charts."},
    {"MissingFourthPartIsOlderButNewsShow", "older", "1.1.7\r\n\r\n  Spring sale  \r\n", false,
     "Spring sale"},
    {"OneLineIsTheVersionAlone", "oneline", "1.1.9", true, "A new version 1.1.9 is available!"},
    {"ByteOrderMarkIsSkipped", "bom",
     "\xEF\xBB\xBF"
     "2.0\nNews",
     true, "A new version 2.0 is available!\n\nNews"},
    {"SameVersionWithoutNews", "same", "1.1.7.28\n", false, ""},
    {"EmptyFileIsNoNotice", "empty", "", false, "", "the answer names no version"},
    {"AnHtmlPageIsNoNotice", "page", "<html>moved</html>", false, "",
     "the answer names no version"},
    {"HttpErrorCountsAsNoUpdate", "missing", nullptr, false, "",
     "the update server did not answer"},
};

// Every row's notice and both language notices sit in one served folder that the suite's tests
// share; a test picks its notice only by where the base address points.
class UpdateCheck : public ServedFolderTest<UpdateCheck, ::testing::TestWithParam<NoticeCase>> {
public:
    static void fillServedFolder(ServedFolder& served) {
        for (const NoticeCase& c : noticeCases) {
            // A row with no content gets no file, so its folder answers with an HTTP error.
            if (c.content) served.serve(QString(c.folder) + "/updates.txt", c.content);
        }
        // Both language notices are served side by side, so the request list shows which one a
        // language asked for.
        served.serve("lang/updates.cs.txt", "9.0\nNové funkce");
        served.serve("lang/updates.txt", "9.0\nNew features");
    }

protected:
    void SetUp() override {
        ServedFolderTest::SetUp();
        // When the base set-up has already failed fatally, returning here keeps that failure the
        // one reported.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(temp.isValid());
        // The temporary folder lives inside a fresh per-test directory, so leftOver sees only what
        // this check left behind.
        AppOptions.FolderTemp = temp.path() + QStringLiteral("/temp/");
        // With no language code, each row's check asks for the common updates.txt.
        AppOptions.LangCode = QString();
        CurlPath = QStringLiteral("curl");
    }
    static void serveFrom(const QString& folder) {
        // The folder is appended to the server address as given, so the tests choose whether a
        // trailing "/" is present.
        AppOptions.UpdatesBaseUrl = server->baseUrl() + folder;
    }
    // What the temporary folder holds after a check: nothing.
    QStringList leftOver() const {
        return QDir(AppOptions.FolderTemp).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    QTemporaryDir temp;
};

TEST_P(UpdateCheck, ComparesTheServedVersionWithTheCurrentOne) {
    const NoticeCase& c = GetParam();
    serveFrom(QString(c.folder) + "/");
    // Both outputs start as "stale", so a case expecting empty text proves the check overwrote
    // them.
    QString news = "stale";
    QString failure = "stale";
    EXPECT_EQ(CheckForUpdates("1.1.7.28", news, &failure), c.available);
    EXPECT_EQ(news, QString::fromUtf8(c.news));
    // Only a notice read says nothing failed.
    if (*c.failure)
        EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.failure))) << failure.toStdString();
    else
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(", ").toStdString();
}

// Each row's name becomes the test name, so the names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Notices, UpdateCheck, testing::ValuesIn(noticeCases),
                         [](const testing::TestParamInfo<NoticeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UpdateCheck, CzechAsksForItsOwnNoticeAndOtherLanguagesForTheCommonOne) {
    serveFrom("lang"); // the base address works without its trailing "/"
    QString news;
    AppOptions.LangCode = "cs";
    EXPECT_TRUE(CheckForUpdates("1.0", news));
    EXPECT_TRUE(news.endsWith(QString::fromUtf8("Nové funkce"))) << news.toStdString();
    AppOptions.LangCode = "de";
    EXPECT_TRUE(CheckForUpdates("1.0", news));
    EXPECT_TRUE(news.endsWith("New features")) << news.toStdString();
    // The server's request list spans the whole suite, so only its last two entries belong to this
    // test.
    const QStringList requests = server->requests();
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests.mid(requests.size() - 2),
              QStringList({"/lang/updates.cs.txt", "/lang/updates.txt"}));
}

TEST_F(UpdateCheck, AServerThatNeverAnswersIsGivenUpWithinTwoSeconds) {
    serveFrom("hang/newer/");
    QElapsedTimer clock;
    clock.start();
    QString news;
    EXPECT_FALSE(CheckForUpdates("1.0", news));
    EXPECT_LT(clock.elapsed(), 10000); // the limit is 2 s; the bound only catches a hang
    EXPECT_TRUE(news.isEmpty());
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST_F(UpdateCheck, TheStartUpThreadReportsThroughItsFields) {
    serveFrom("newer/");
    // The thread is built with the current version; waiting at most 10 s turns a hang into a
    // failure.
    TVCheckForUpdatesThread thread("1.1.7.28");
    thread.start();
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_TRUE(thread.IsAvailable());
    EXPECT_TRUE(thread.LatestNews().startsWith("A new version 1.1.8 is available!"));
}

TEST_F(UpdateCheck, TheStartUpThreadStopsWhenAskedWhileTheServerHangs) {
    serveFrom("hang/newer/");
    TVCheckForUpdatesThread thread("1.0");
    thread.start();
    // The pause lets the download get under way before the interruption is asked for.
    QThread::msleep(300);
    QElapsedTimer clock;
    clock.start();
    thread.requestInterruption();
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_LT(clock.elapsed(), 1500); // on its own the download would run 1.7 s more
    EXPECT_FALSE(thread.IsAvailable());
    EXPECT_TRUE(thread.LatestNews().isEmpty());
}

} // namespace
