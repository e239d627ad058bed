// Where the file of a "use" line is found, and its download from the online
// library (the real curl against a server on 127.0.0.1).
#include "core/app_options.h"
#include "core/curl_runner.h"
#include "core/used_files.h"
#include "qt_print.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program in <root>/bin with its library and documents, an open document
// in <root>/work, and the online library served from <root>/online.
class UsedFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        online = new QTemporaryDir;
        server = new TestHttpServer(online->path());
    }
    static void TearDownTestSuite() {
        delete server;
        delete online;
    }
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        AppOptions = TAppOptions{};
        setAppFolders(AppOptions, bin + "vexal");
        AppOptions._CurrentFileName = work + "budget.vxlx";
        AppOptions.LibraryBaseUrl = server->baseUrl() + "vexal/library/";
        LibraryFiles.clear();
        CurlPath.clear();
        requestsBefore = int(server->requests().size());
    }
    void TearDown() override { CurlPath = QStringLiteral("curl"); }

    void goOnline() {
        ASSERT_TRUE(server->isRunning()) << "python3 could not start the test server";
        CurlPath = QStringLiteral("curl");
    }
    void serve(const QString& path, const QByteArray& content) {
        writeTestFile(online->path() + "/vexal/library/" + path, content);
    }
    QStringList newRequests() { return server->requests().mid(requestsBefore); }
    static void age(const QString& path, int seconds) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                     QFileDevice::FileModificationTime));
    }

    static inline QTemporaryDir* online = nullptr;
    static inline TestHttpServer* server = nullptr;
    QTemporaryDir root;
    QString bin = root.path() + "/bin/";
    QString library = bin + "library/";
    QString work = root.path() + "/work/";
    int requestsBefore = 0;
};

TEST_F(UsedFiles, IdentityIgnoresCaseAndSlashKind) {
    EXPECT_EQ(UsedFileId("Lib\\Rates.VXLX"), "lib/rates.vxlx");
    EXPECT_EQ(UsedFileId("lib/rates.vxlx"), UsedFileId("LIB\\RATES.vxlx"));
}

TEST_F(UsedFiles, FoldersAreSearchedInOrder) {
    const QStringList places = {work + "rates.vxlx", library + "rates.vxlx",
                                library + "__constants/rates.vxlx", bin + "docs/rates.vxlx",
                                bin + "rates.vxlx"};
    for (const QString& place : places)
        writeTestFile(place, "x = 1\n");
    for (const QString& place : places) {
        EXPECT_EQ(ResolveUsedFile("rates"), place);
        QFile::remove(place);
    }
    EXPECT_EQ(ResolveUsedFile("rates"), QString());
}

TEST_F(UsedFiles, NamesGainTheDocumentExtension) {
    writeTestFile(work + "a.old.vxlx", "");
    writeTestFile(work + "sub/b.vxlx", "");
    writeTestFile(root.path() + "/c.vxlx", "");
    EXPECT_EQ(ResolveUsedFile("a.old"), work + "a.old.vxlx");
    EXPECT_EQ(ResolveUsedFile("sub\\b.VXLX"), work + "sub/b.vxlx");
    EXPECT_EQ(ResolveUsedFile("../c"), root.path() + "/c.vxlx");
    EXPECT_EQ(ResolveUsedFile("  "), QString());
}

TEST_F(UsedFiles, ANewDocumentSearchesTheWorkingFolder) {
    AppOptions._CurrentFileName.clear();
    writeTestFile(QDir::currentPath() + "/vexal-used-file-test.vxlx", "");
    EXPECT_EQ(ResolveUsedFile("vexal-used-file-test"),
              QDir::currentPath() + "/vexal-used-file-test.vxlx");
    QFile::remove(QDir::currentPath() + "/vexal-used-file-test.vxlx");
}

TEST_F(UsedFiles, AnAbsoluteNameIsNeitherSearchedNorDownloaded) {
    goOnline();
    EXPECT_EQ(ResolveUsedFile("/no/such/folder/rates"), "/no/such/folder/rates.vxlx");
    EXPECT_EQ(ResolveUsedFile("C:\\no\\rates"), "C:/no/rates.vxlx");
    EXPECT_TRUE(newRequests().isEmpty());
}

TEST_F(UsedFiles, AMissingFileIsDownloadedIntoTheLibraryOnce) {
    goOnline();
    serve("finance/loans.vxlx", "rate = 5%\n");
    EXPECT_EQ(ResolveUsedFile("finance/loans"), library + "loans.vxlx");
    EXPECT_EQ(readTestFile(library + "loans.vxlx"), "rate = 5%\n");
    EXPECT_EQ(newRequests(), QStringList({"/vexal/library/finance/loans.vxlx"}));

    // Found where it landed, and fresh: no second download.
    EXPECT_EQ(ResolveUsedFile("finance/loans"), library + "loans.vxlx");
    EXPECT_EQ(newRequests().size(), 1);
}

TEST_F(UsedFiles, ConstantsLandInTheConstantsFolder) {
    goOnline();
    serve("physics.consts.vxlx", "c=299792458 m/s\n");
    EXPECT_EQ(ResolveUsedFile("physics.consts"), library + "__constants/physics.consts.vxlx");
}

TEST_F(UsedFiles, ADownloadNeverLeavesTheLibrary) {
    goOnline();
    // curl takes the dots out of the address before asking.
    writeTestFile(online->path() + "/evil.vxlx", "x = 1\n");
    const QString target = ResolveUsedFile("../../../../evil");
    EXPECT_EQ(target, library + "evil.vxlx");
    EXPECT_FALSE(QFile::exists(root.path() + "/evil.vxlx"));
}

TEST_F(UsedFiles, AFailedDownloadFindsNothing) {
    goOnline();
    EXPECT_EQ(ResolveUsedFile("nowhere"), QString());
    EXPECT_EQ(newRequests(), QStringList({"/vexal/library/nowhere.vxlx"}));
    EXPECT_TRUE(QDir(library).entryList(QDir::Files).isEmpty());

    CurlPath.clear();
    EXPECT_EQ(ResolveUsedFile("nowhere"), QString());
    EXPECT_EQ(newRequests().size(), 1);
}

TEST_F(UsedFiles, AnHourOldDownloadIsRefreshed) {
    goOnline();
    writeTestFile(library + "loans.vxlx", "rate = 4%\n");
    age(library + "loans.vxlx", 3500);
    EXPECT_EQ(ResolveUsedFile("loans"), library + "loans.vxlx");
    EXPECT_TRUE(newRequests().isEmpty());

    age(library + "loans.vxlx", 3600);
    serve("loans.vxlx", "rate = 5%\n");
    EXPECT_EQ(ResolveUsedFile("loans"), library + "loans.vxlx");
    EXPECT_EQ(readTestFile(library + "loans.vxlx"), "rate = 5%\n");

    // A failed refresh keeps the old file.
    age(library + "loans.vxlx", 7200);
    QFile::remove(online->path() + "/vexal/library/loans.vxlx");
    EXPECT_EQ(ResolveUsedFile("loans"), library + "loans.vxlx");
    EXPECT_EQ(readTestFile(library + "loans.vxlx"), "rate = 5%\n");
    EXPECT_EQ(newRequests().size(), 2);
}

TEST_F(UsedFiles, ProgramFilesAndUserFilesAreNeverRefreshed) {
    goOnline();
    serve("loans.vxlx", "rate = 9%\n");
    writeTestFile(library + "loans.vxlx", "rate = 4%\n");
    age(library + "loans.vxlx", 7200);
    LibraryFiles = QStringList{library + "LOANS.vxlx"};
    EXPECT_EQ(ResolveUsedFile("loans"), library + "loans.vxlx");

    // The user's own file of the same name beside the document stays in use.
    writeTestFile(work + "loans.vxlx", "rate = 1%\n");
    age(work + "loans.vxlx", 7200);
    LibraryFiles.clear();
    EXPECT_EQ(ResolveUsedFile("loans"), work + "loans.vxlx");
    EXPECT_EQ(readTestFile(work + "loans.vxlx"), "rate = 1%\n");
    EXPECT_TRUE(newRequests().isEmpty());
}

} // namespace
