// The download runner with the real curl against a server on 127.0.0.1.
#include "core/money/curl_runner.h"
#include "engine/host.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr qint64 oneMegabyte = 1024 * 1024;

struct CountingHost : HostInterface {
    int events = 0;
    void processEvents() override { ++events; }
};

class CurlRunner : public ServedFolderTest<CurlRunner> {
public:
    static void fillServedFolder(ServedFolder& served) {
        served.serve("files/doc.txt", "the document\n");
        served.serve("files/a b.txt", "with a blank\n");
        served.serve("dir/index.html", "index page\n");
        served.serve("hang/late.txt", "too late\n");
    }

protected:
    void SetUp() override {
        ServedFolderTest::SetUp();
        if (HasFatalFailure()) return;
        CurlPath = QStringLiteral("curl");
        setHost(&counting);
    }
    void TearDown() override {
        setHost(nullptr);
        CurlPath = QStringLiteral("curl");
    }

    QString target(const QString& name) const { return out.filePath(name); }
    bool folderHoldsOnly(const QStringList& names) const {
        return QDir(out.path()).entryList(QDir::Files) == names;
    }

    QTemporaryDir out;
    CountingHost counting;
};

TEST_F(CurlRunner, DownloadsIntoTheOutputFileFollowingRedirections) {
    ASSERT_TRUE(CurlAvailable());
    EXPECT_TRUE(RunCurl(server->baseUrl() + "files/doc.txt", target("doc.txt"), {"-f"}, 10, 2,
                        oneMegabyte));
    EXPECT_EQ(readTestFile(target("doc.txt")), "the document\n");

    // The server answers /dir with a redirection to /dir/.
    EXPECT_TRUE(
        RunCurl(server->baseUrl() + "dir", target("page.html"), {"-f"}, 10, 0, oneMegabyte));
    EXPECT_EQ(readTestFile(target("page.html")), "index page\n");
    EXPECT_TRUE(folderHoldsOnly({"doc.txt", "page.html"}));
}

// Redirections are checked one by one: to the same host they are followed
// and the address read is told; to another host (the same server under the
// name "localhost"), or round in a circle, the download fails and leaves
// nothing; a caller may allow more hosts.
TEST_F(CurlRunner, RedirectionsAreFollowedOnlyWhereAllowed) {
    QString readFrom;
    EXPECT_TRUE(RunCurl(server->baseUrl() + "to-here/files/doc.txt", target("doc.txt"), {"-f"}, 10,
                        2, oneMegabyte, nullptr, nullptr, &readFrom));
    EXPECT_EQ(readTestFile(target("doc.txt")), "the document\n");
    EXPECT_EQ(readFrom, server->baseUrl() + "files/doc.txt");

    for (const char* path : {"to-localhost/files/doc.txt", "loop/files/doc.txt"}) {
        EXPECT_FALSE(RunCurl(server->baseUrl() + path, target("other.txt"), {"-f"}, 10, 2,
                             oneMegabyte, nullptr, nullptr, &readFrom))
            << path;
        EXPECT_TRUE(readFrom.isEmpty());
    }
    EXPECT_TRUE(folderHoldsOnly({"doc.txt"}));
    const int requestsBefore = int(server->requests().size());
    const auto toLocalhost = [](const QUrl& next) { return next.host() == "localhost"; };
    EXPECT_TRUE(RunCurl(server->baseUrl() + "to-localhost/files/doc.txt", target("other.txt"),
                        {"-f"}, 10, 2, oneMegabyte, nullptr, toLocalhost, &readFrom));
    EXPECT_EQ(readFrom,
              QString(server->baseUrl()).replace("127.0.0.1", "localhost") + "files/doc.txt");
    EXPECT_EQ(server->requests().mid(requestsBefore),
              QStringList({"/to-localhost/files/doc.txt", "/files/doc.txt"}));
}

TEST_F(CurlRunner, AnHttpErrorWithFailLeavesNoFileAndKeepsAnOldOne) {
    EXPECT_FALSE(RunCurl(server->baseUrl() + "files/missing.txt", target("new.txt"), {"-f"}, 10, 2,
                         oneMegabyte));
    EXPECT_FALSE(QFileInfo::exists(target("new.txt")));

    writeTestFile(target("old.txt"), "kept");
    EXPECT_FALSE(RunCurl(server->baseUrl() + "files/missing.txt", target("old.txt"), {"-f"}, 10, 0,
                         oneMegabyte));
    EXPECT_EQ(readTestFile(target("old.txt")), "kept");
    EXPECT_TRUE(folderHoldsOnly({"old.txt"}));
}

TEST_F(CurlRunner, AServerThatDoesNotAnswerIsCutOffByMaxTime) {
    writeTestFile(target("late.txt"), "kept");
    EXPECT_FALSE(RunCurl(server->baseUrl() + "hang/late.txt", target("late.txt"), {"-f"}, 1, 0,
                         oneMegabyte));
    EXPECT_EQ(readTestFile(target("late.txt")), "kept");
    EXPECT_TRUE(folderHoldsOnly({"late.txt"}));
    // The wait kept the host's events running in 100 ms steps.
    EXPECT_GE(counting.events, 5);
}

TEST_F(CurlRunner, AMissingCurlFailsAtOnce) {
    CurlPath = out.filePath("no-such-curl");
    EXPECT_FALSE(CurlAvailable());
    EXPECT_FALSE(
        RunCurl(server->baseUrl() + "files/doc.txt", target("doc.txt"), {}, 10, 2, oneMegabyte));
    CurlPath.clear();
    EXPECT_FALSE(CurlAvailable());
    EXPECT_FALSE(
        RunCurl(server->baseUrl() + "files/doc.txt", target("doc.txt"), {}, 10, 2, oneMegabyte));
    EXPECT_EQ(counting.events, 0);
    EXPECT_TRUE(folderHoldsOnly({}));
}

TEST_F(CurlRunner, AnAddressWithABlankIsPassedWhole) {
    EXPECT_TRUE(
        RunCurl(server->baseUrl() + "files/a b.txt", target("ab.txt"), {"-f"}, 10, 2, oneMegabyte));
    EXPECT_EQ(readTestFile(target("ab.txt")), "with a blank\n");
    EXPECT_TRUE(server->requests().contains("/files/a%20b.txt"));
}

TEST_F(CurlRunner, AnAddressThatCouldBeReadAsAnOptionIsRefused) {
    const QString config = target("curlrc");
    // Read as curl's config file, this would fetch a document into "stolen".
    writeTestFile(config, "url = \"" + (server->baseUrl() + "files/doc.txt").toUtf8() +
                              "\"\noutput = \"" + target("stolen").toUtf8() + "\"\n");
    for (const QString& address : {QString("-K") + config, QString("--config=") + config, QString(),
                                   server->baseUrl() + "files/doc.txt\n-o" + target("x"),
                                   server->baseUrl() + "files/doc.txt\t"}) {
        EXPECT_FALSE(RunCurl(address, target("doc.txt"), {}, 10, 2, oneMegabyte))
            << address.toStdString();
    }
    EXPECT_TRUE(folderHoldsOnly({"curlrc"}));
}

// A ".curlrc" of the user's that would make every download also fetch
// another address is not read.
TEST_F(CurlRunner, TheUsersCurlConfigurationIsIgnored) {
    const QString curlrc = out.filePath("home/.curlrc");
    writeTestFile(curlrc, "url = \"" + (server->baseUrl() + "files/from-curlrc").toUtf8() + "\"\n");
    const QByteArray home = qgetenv("HOME"), curlHome = qgetenv("CURL_HOME");
    qputenv("HOME", out.filePath("home").toUtf8());
    qputenv("CURL_HOME", out.filePath("home").toUtf8());
    const bool fetched =
        RunCurl(server->baseUrl() + "files/doc.txt", target("doc.txt"), {"-f"}, 10, 2, oneMegabyte);
    qputenv("HOME", home);
    qputenv("CURL_HOME", curlHome);
    EXPECT_TRUE(fetched);
    EXPECT_FALSE(server->requests().contains("/files/from-curlrc"));
}

// The programs are cancelled (the window closes) while curl waits for an
// answer that never ends: curl is killed at once, and no download starts
// after.
TEST_F(CurlRunner, CancellingKillsTheRunningDownload) {
    EXPECT_EXIT(
        {
            struct CancellingHost : HostInterface {
                void processEvents() override { cancelRunningPrograms(); }
            } cancelling;
            setHost(&cancelling);
            // Uncancelled, this answer would arrive after 30 s and succeed.
            setMaxTransferSeconds(60);
            const bool first = RunCurl(server->baseUrl() + "hang/late.txt", target("late.txt"), {},
                                       0, 0, oneMegabyte);
            const bool second = RunCurl(server->baseUrl() + "files/doc.txt", target("doc.txt"), {},
                                        0, 0, oneMegabyte);
            std::exit(!first && !second && folderHoldsOnly({}) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Processes whose command line holds the text.
int processesWith(const QByteArray& text) {
    int count = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text)) ++count;
    }
    return count;
}

// The program dies abruptly while curl waits for an answer (as when it is
// killed): curl dies with it instead of running on alone.
TEST_F(CurlRunner, ADownloadDiesWithTheProgram) {
    const QByteArray marker =
        "hang/dies-with-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    EXPECT_EXIT(
        {
            struct DyingHost : HostInterface {
                QByteArray marker;
                void processEvents() override {
                    if (processesWith(marker) > 0) ::_exit(3);
                }
            } dying;
            dying.marker = marker;
            setHost(&dying);
            RunCurl(server->baseUrl() + marker, target("late.txt"), {}, 0, 0, oneMegabyte);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    // Waits for the condition, not for a time: the bound only ends a failure.
    QElapsedTimer waited;
    waited.start();
    while (processesWith(marker) > 0 && waited.elapsed() < 20000)
        QThread::msleep(50);
    EXPECT_EQ(processesWith(marker), 0);
}

TEST(RunAndWait, ReturnsTheExitCodeOfAProgramStartedInItsFolder) {
    QTemporaryDir folder;
    writeTestFile(folder.filePath("marker"), "");
    int exitCode = 0;
    EXPECT_TRUE(RunAndWait("sh", exitCode, {"-c", "test -f marker && exit 3"}, folder.path()));
    EXPECT_EQ(exitCode, 3);
    EXPECT_FALSE(RunAndWait(folder.filePath("missing-program"), exitCode, {}));
}

// The output is copied whole, also from a program that closes it long
// before it ends; the host's events keep running meanwhile.
TEST(RunAndWait, CopiesTheOutputOfAProgramThatClosesItEarly) {
    CountingHost counting;
    setHost(&counting);
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    int exitCode = -1;
    EXPECT_TRUE(RunAndWait("sh", exitCode, {"-c", "echo one; echo two; exec >&-; sleep 1"},
                           QString(), nullptr, &output));
    setHost(nullptr);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output.data(), "one\ntwo\n");
    EXPECT_GE(counting.events, 5);
}

} // namespace
