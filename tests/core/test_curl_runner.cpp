// The download runner with the real curl against a server on 127.0.0.1.
#include "core/curl_runner.h"
#include "engine/host.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CountingHost : HostInterface {
    int events = 0;
    void processEvents() override { ++events; }
};

class CurlRunner : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        served = new QTemporaryDir;
        writeTestFile(served->filePath("files/doc.txt"), "the document\n");
        writeTestFile(served->filePath("files/a b.txt"), "with a blank\n");
        writeTestFile(served->filePath("dir/index.html"), "index page\n");
        writeTestFile(served->filePath("hang/late.txt"), "too late\n");
        server = new TestHttpServer(served->path());
    }
    static void TearDownTestSuite() {
        delete server;
        delete served;
    }
    void SetUp() override {
        ASSERT_TRUE(server->isRunning()) << "python3 could not start the test server";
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

    static inline QTemporaryDir* served = nullptr;
    static inline TestHttpServer* server = nullptr;
    QTemporaryDir out;
    CountingHost counting;
};

TEST_F(CurlRunner, DownloadsIntoTheOutputFileFollowingRedirections) {
    ASSERT_TRUE(CurlAvailable());
    EXPECT_TRUE(RunCurl(server->baseUrl() + "files/doc.txt", target("doc.txt"), {"-f"}, 10, 2));
    EXPECT_EQ(readTestFile(target("doc.txt")), "the document\n");

    // The server answers /dir with a redirection to /dir/.
    EXPECT_TRUE(RunCurl(server->baseUrl() + "dir", target("page.html"), {"-f"}, 10, 0));
    EXPECT_EQ(readTestFile(target("page.html")), "index page\n");
    EXPECT_TRUE(folderHoldsOnly({"doc.txt", "page.html"}));
}

TEST_F(CurlRunner, AnHttpErrorWithFailLeavesNoFileAndKeepsAnOldOne) {
    EXPECT_FALSE(
        RunCurl(server->baseUrl() + "files/missing.txt", target("new.txt"), {"-f"}, 10, 2));
    EXPECT_FALSE(QFileInfo::exists(target("new.txt")));

    writeTestFile(target("old.txt"), "kept");
    EXPECT_FALSE(
        RunCurl(server->baseUrl() + "files/missing.txt", target("old.txt"), {"-f"}, 10, 0));
    EXPECT_EQ(readTestFile(target("old.txt")), "kept");
    EXPECT_TRUE(folderHoldsOnly({"old.txt"}));
}

TEST_F(CurlRunner, AServerThatDoesNotAnswerIsCutOffByMaxTime) {
    writeTestFile(target("late.txt"), "kept");
    EXPECT_FALSE(RunCurl(server->baseUrl() + "hang/late.txt", target("late.txt"), {"-f"}, 1, 0));
    EXPECT_EQ(readTestFile(target("late.txt")), "kept");
    EXPECT_TRUE(folderHoldsOnly({"late.txt"}));
    // The wait kept the host's events running in 100 ms steps.
    EXPECT_GE(counting.events, 5);
}

TEST_F(CurlRunner, AMissingCurlFailsAtOnce) {
    CurlPath = out.filePath("no-such-curl");
    EXPECT_FALSE(CurlAvailable());
    EXPECT_FALSE(RunCurl(server->baseUrl() + "files/doc.txt", target("doc.txt"), {}, 10, 2));
    CurlPath.clear();
    EXPECT_FALSE(CurlAvailable());
    EXPECT_FALSE(RunCurl(server->baseUrl() + "files/doc.txt", target("doc.txt"), {}, 10, 2));
    EXPECT_EQ(counting.events, 0);
    EXPECT_TRUE(folderHoldsOnly({}));
}

TEST_F(CurlRunner, AnAddressWithABlankIsPassedWhole) {
    EXPECT_TRUE(RunCurl(server->baseUrl() + "files/a b.txt", target("ab.txt"), {"-f"}, 10, 2));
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
        EXPECT_FALSE(RunCurl(address, target("doc.txt"), {}, 10, 2)) << address.toStdString();
    }
    EXPECT_TRUE(folderHoldsOnly({"curlrc"}));
}

TEST(RunAndWait, ReturnsTheExitCodeOfAProgramStartedInItsFolder) {
    QTemporaryDir folder;
    writeTestFile(folder.filePath("marker"), "");
    int exitCode = 0;
    EXPECT_TRUE(RunAndWait("sh", exitCode, {"-c", "test -f marker && exit 3"}, folder.path()));
    EXPECT_EQ(exitCode, 3);
    EXPECT_FALSE(RunAndWait(folder.filePath("missing-program"), exitCode, {}));
}

} // namespace
