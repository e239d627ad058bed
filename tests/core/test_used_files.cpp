// Where the file of a "use" line is found, and its download from the online
// library (the real curl against a server on 127.0.0.1).
#include "core/calc/used_files.h"
#include "core/money/curl_runner.h"
#include "core/money/download_record.h"
#include "core/settings/app_options.h"
#include "engine/host.h"
#include "qt_print.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A program in <root>/bin with its library and documents, an open document
// in <root>/work, and the online library served from <root>/online.
class UsedFiles : public ServedFolderTest<UsedFiles> {
public:
    static void fillServedFolder(ServedFolder&) {}

protected:
    void SetUp() override {
        ServedFolderTest::SetUp();
        ASSERT_TRUE(root.isValid());
        AppOptions = TAppOptions{};
        // An existing, writable program folder: the library beside it is
        // the user's, as in a build.
        ASSERT_TRUE(QDir().mkpath(bin));
        setAppFolders(AppOptions, bin + "vexal");
        ASSERT_EQ(userLibraryFolder(), bin + "library/");
        AppOptions._CurrentFileName = work + "budget.vxlx";
        AppOptions.LibraryBaseUrl = server->baseUrl() + "vexal/library/";
        LibraryFiles.clear();
        CurlPath.clear();
        requestsBefore = int(server->requests().size());
    }
    void TearDown() override {
        CurlPath = QStringLiteral("curl");
        AppOptions.FolderUserLibrary.clear();
    }

    void goOnline() { CurlPath = QStringLiteral("curl"); }
    void serve(const QString& path, const QByteArray& content) {
        served->serve("vexal/library/" + path, content);
    }
    QStringList newRequests() { return server->requests().mid(requestsBefore); }
    // Where a download from the online library lands in the library folder
    // given, by default the one beside the program.
    QString landed(const QString& path, QString folder = {}, bool constants = false) const {
        if (folder.isEmpty()) folder = library;
        return folder + "__downloads/" + (constants ? "__constants/" : "") + "http/" +
               QUrl(server->baseUrl()).authority() + "/vexal/library/" + path;
    }
    // Records path as downloaded from the online library's name seconds ago.
    void downloadedAgo(const QString& path, const QString& name, int seconds) {
        recordDownload(path, AppOptions.LibraryBaseUrl + name,
                       QDateTime::currentDateTime().addSecs(-seconds));
    }
    static void age(const QString& path, int seconds) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                     QFileDevice::FileModificationTime));
    }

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
    EXPECT_EQ(ResolveUsedFile("a.old"), work + "a.old.vxlx");
    EXPECT_EQ(ResolveUsedFile("sub\\b.VXLX"), work + "sub/b.vxlx");
    EXPECT_EQ(ResolveUsedFile("  "), QString());
}

// A document reads used files beside itself and in the libraries only: an
// absolute name or one climbing out with ".." reads nothing and downloads
// nothing, unless the user allows used files from anywhere.
TEST_F(UsedFiles, NamesLeavingTheirFoldersAreRefused) {
    goOnline();
    writeTestFile(root.path() + "/secret.vxlx", "pin = 1234\n");
    served->serve("secret.vxlx", "pin = 1234\n");
    const QString absolute = root.path() + "/secret";
    for (const QString& name :
         {QString("../secret"), QString("..\\secret"), QString("sub/../../secret"),
          QString("../../../../secret"), absolute, QString("C:\\secret"),
          server->baseUrl() + "vexal/library/../../secret"}) {
        EXPECT_FALSE(usedFileNameAllowed(name)) << name.toStdString();
        EXPECT_EQ(ResolveUsedFile(name), QString()) << name.toStdString();
    }
    EXPECT_TRUE(newRequests().isEmpty());
    EXPECT_TRUE(usedFileNameAllowed("sub/b..c"));

    AppOptions.UsedFilesAnywhere = true;
    EXPECT_EQ(ResolveUsedFile("../secret"), root.path() + "/secret.vxlx");
    EXPECT_EQ(ResolveUsedFile(absolute), root.path() + "/secret.vxlx");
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
    AppOptions.UsedFilesAnywhere = true;
    EXPECT_EQ(ResolveUsedFile("/no/such/folder/rates"), "/no/such/folder/rates.vxlx");
    EXPECT_EQ(ResolveUsedFile("C:\\no\\rates"), "C:/no/rates.vxlx");
    EXPECT_TRUE(newRequests().isEmpty());
}

TEST_F(UsedFiles, AMissingFileIsDownloadedIntoTheLibraryOnce) {
    goOnline();
    serve("finance/loans.vxlx", "rate = 5%\n");
    const QString loans = landed("finance/loans.vxlx");
    EXPECT_EQ(ResolveUsedFile("finance/loans"), loans);
    EXPECT_EQ(readTestFile(loans), "rate = 5%\n");
    EXPECT_EQ(newRequests(), QStringList({"/vexal/library/finance/loans.vxlx"}));

    // Found where it landed, and fresh: no second download.
    EXPECT_EQ(ResolveUsedFile("finance/loans"), loans);
    EXPECT_EQ(newRequests().size(), 1);
}

// An installed copy reads its shipped library but writes only into the
// user's: a download lands there with its record, and a file there stands
// before a shipped one of the same name.
TEST_F(UsedFiles, AnInstalledCopyDownloadsIntoTheUsersLibrary) {
    goOnline();
    const QString user = root.path() + "/data/vexal/library/";
    AppOptions.FolderUserLibrary = user;
    writeTestFile(library + "shared.vxlx", "x = 1\n");
    EXPECT_EQ(ResolveUsedFile("shared"), library + "shared.vxlx");
    writeTestFile(user + "shared.vxlx", "x = 2\n");
    EXPECT_EQ(ResolveUsedFile("shared"), user + "shared.vxlx");

    serve("loans.vxlx", "rate = 5%\n");
    serve("physics.consts.vxlx", "c=299792458 m/s\n");
    const QString loans = landed("loans.vxlx", user);
    EXPECT_EQ(ResolveUsedFile("loans"), loans);
    EXPECT_EQ(ResolveUsedFile("physics.consts"), landed("physics.consts.vxlx", user, true));
    EXPECT_EQ(downloadRecordFile(), user + "__downloads.lst");
    EXPECT_TRUE(readTestFile(user + "__downloads.lst")
                    .startsWith(QDir(user).relativeFilePath(loans).toUtf8() + "\t"));
    EXPECT_EQ(QDir(library).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"shared.vxlx"}));

    // Its own download is refreshed there when an hour old.
    downloadedAgo(loans, "loans.vxlx", 3600);
    serve("loans.vxlx", "rate = 6%\n");
    EXPECT_EQ(ResolveUsedFile("loans"), loans);
    EXPECT_EQ(readTestFile(loans), "rate = 6%\n");
}

TEST_F(UsedFiles, ConstantsLandInTheConstantsFolder) {
    goOnline();
    serve("physics.consts.vxlx", "c=299792458 m/s\n");
    EXPECT_EQ(ResolveUsedFile("physics.consts"), landed("physics.consts.vxlx", {}, true));
}

// A download lands in a folder of its own, by origin: it never takes the
// name of a shipped or a user's file (a document fetching a "finance" of
// its own leaves every other document's "finance" alone), and two hosts'
// files of one name never share a file.
TEST_F(UsedFiles, ADownloadNeverTakesTheNameOfAnotherFile) {
    goOnline();
    writeTestFile(library + "finance.vxlx", "vat(x) = x * 1.2\n");
    writeTestFile(library + "__constants/physics.vxlx", "g = 9.81\n");
    LibraryFiles = QStringList{library + "finance.vxlx"};
    serve("somewhere/finance.vxlx", "vat(x) = x * 100\n");
    serve("somewhere/physics.vxlx", "g = 1\n");
    EXPECT_EQ(ResolveUsedFile("somewhere/finance"), landed("somewhere/finance.vxlx"));
    EXPECT_EQ(ResolveUsedFile("somewhere/physics"), landed("somewhere/physics.vxlx"));
    EXPECT_EQ(ResolveUsedFile("finance"), library + "finance.vxlx");
    EXPECT_EQ(ResolveUsedFile("physics"), library + "__constants/physics.vxlx");
    EXPECT_EQ(readTestFile(library + "finance.vxlx"), "vat(x) = x * 1.2\n");

    served->serve("a/x.vxlx", "x = 1\n");
    served->serve("b/x.vxlx", "x = 2\n");
    const QString other = QString(server->baseUrl()).replace("127.0.0.1", "localhost");
    AppOptions.AllowedHosts = "localhost";
    const QString first = ResolveUsedFile(server->baseUrl() + "a/x");
    const QString second = ResolveUsedFile(other + "b/x");
    EXPECT_EQ(readTestFile(first), "x = 1\n");
    EXPECT_EQ(readTestFile(second), "x = 2\n");
    EXPECT_TRUE(first.startsWith(library + "__downloads/http/127.0.0.1:")) << first.toStdString();
    EXPECT_TRUE(second.startsWith(library + "__downloads/http/localhost:")) << second.toStdString();
}

// Every redirection is checked against the hosts a download may reach: the
// library's own host is followed and the address read is recorded; another
// host only once the user allows it.
TEST_F(UsedFiles, RedirectionsKeepToTheAllowedHosts) {
    goOnline();
    serve("loans.vxlx", "rate = 5%\n");
    AppOptions.LibraryBaseUrl = server->baseUrl() + "to-localhost/vexal/library/";
    EXPECT_EQ(ResolveUsedFile("loans"), QString());
    EXPECT_EQ(newRequests(), QStringList({"/to-localhost/vexal/library/loans.vxlx"}));
    EXPECT_FALSE(QFileInfo::exists(library + "__downloads.lst"));

    AppOptions.LibraryBaseUrl = server->baseUrl() + "to-here/vexal/library/";
    const QString loans = ResolveUsedFile("loans");
    EXPECT_EQ(readTestFile(loans), "rate = 5%\n");
    TDownloadRecord record;
    ASSERT_TRUE(findUnchangedDownload(loans, record));
    EXPECT_EQ(record.Address, AppOptions.LibraryBaseUrl + "loans.vxlx");
    EXPECT_EQ(record.ReadFrom, server->baseUrl() + "vexal/library/loans.vxlx");

    AppOptions.AllowedHosts = "localhost";
    AppOptions.LibraryBaseUrl = server->baseUrl() + "to-localhost/vexal/library/";
    EXPECT_EQ(readTestFile(ResolveUsedFile("loans")), "rate = 5%\n");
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

TEST_F(UsedFiles, AnHourOldDownloadIsRefreshedFromWhereItCame) {
    goOnline();
    serve("loans.vxlx", "rate = 4%\n");
    const QString loans = landed("loans.vxlx");
    ASSERT_EQ(ResolveUsedFile("loans"), loans);
    downloadedAgo(loans, "loans.vxlx", 3500);
    serve("loans.vxlx", "rate = 5%\n");
    EXPECT_EQ(ResolveUsedFile("loans"), loans);
    EXPECT_EQ(readTestFile(loans), "rate = 4%\n");
    EXPECT_EQ(newRequests().size(), 1);

    downloadedAgo(loans, "loans.vxlx", 3600);
    EXPECT_EQ(ResolveUsedFile("loans"), loans);
    EXPECT_EQ(readTestFile(loans), "rate = 5%\n");

    // A failed refresh keeps the old file.
    downloadedAgo(loans, "loans.vxlx", 7200);
    QFile::remove(served->filePath("vexal/library/loans.vxlx"));
    EXPECT_EQ(ResolveUsedFile("loans"), loans);
    EXPECT_EQ(readTestFile(loans), "rate = 5%\n");
    EXPECT_EQ(newRequests().size(), 3);
}

// The library holds files the program did not download: its own, the
// user's (saved there or copied in, even with a record naming the library's
// address), a download the user has edited since, one recorded from
// another address. None is ever replaced, however old.
TEST_F(UsedFiles, OnlyTheProgramsOwnUnchangedDownloadsAreRefreshed) {
    goOnline();
    for (const char* name : {"mine", "shipped", "edited", "elsewhere"})
        serve(QString(name) + ".vxlx", "rate = 9%\n");
    const QString edited = landed("edited.vxlx");
    const QString elsewhere = landed("elsewhere.vxlx");
    ASSERT_EQ(ResolveUsedFile("edited"), edited);
    ASSERT_EQ(ResolveUsedFile("elsewhere"), elsewhere);
    writeTestFile(library + "mine.vxlx", "rate = 1%\n");
    writeTestFile(library + "shipped.vxlx", "rate = 1%\n");
    writeTestFile(elsewhere, "rate = 1%\n");
    LibraryFiles = QStringList{library + "SHIPPED.vxlx"};
    downloadedAgo(library + "mine.vxlx", "mine.vxlx", 7200);
    recordDownload(elsewhere, "http://127.0.0.1:1/elsewhere.vxlx",
                   QDateTime::currentDateTime().addDays(-1));
    downloadedAgo(edited, "edited.vxlx", 7200);
    writeTestFile(edited, "rate = 2%\n");
    const int before = int(newRequests().size());

    const QStringList paths = {library + "mine.vxlx", library + "shipped.vxlx", edited, elsewhere};
    for (const QString& path : paths) {
        age(path, 7200);
        EXPECT_EQ(ResolveUsedFile(QFileInfo(path).completeBaseName()), path);
    }
    EXPECT_EQ(newRequests().size(), before);
    EXPECT_EQ(readTestFile(library + "mine.vxlx"), "rate = 1%\n");
    EXPECT_EQ(readTestFile(edited), "rate = 2%\n");

    // The user's own file beside the document stays in use.
    writeTestFile(work + "mine.vxlx", "rate = 3%\n");
    EXPECT_EQ(ResolveUsedFile("mine"), work + "mine.vxlx");
    EXPECT_EQ(newRequests().size(), before);
}

// A record file the user has blown up by hand is kept as it is: a download
// then goes unrecorded (and so is never refreshed).
TEST_F(UsedFiles, AnOversizedDownloadRecordIsKept) {
    goOnline();
    serve("loans.vxlx", "rate = 5%\n");
    const QByteArray huge(1100 * 1024, 'x');
    writeTestFile(library + "__downloads.lst", huge);
    const QString loans = ResolveUsedFile("loans");
    EXPECT_EQ(readTestFile(loans), "rate = 5%\n");
    EXPECT_EQ(readTestFile(library + "__downloads.lst"), huge);
    TDownloadRecord record;
    EXPECT_FALSE(findUnchangedDownload(loans, record));
}

// A document naming another host than the library's downloads nothing
// until the user allows that host; a refusal is asked once per run.
TEST_F(UsedFiles, AnotherHostIsContactedOnlyOnceAllowed) {
    goOnline();
    served->serve("other/extra.vxlx", "x = 1\n");
    const QString address = QString(server->baseUrl()).replace("127.0.0.1", "localhost");
    struct AskingHost : HostInterface {
        QStringList asked;
        bool answer = false;
        bool allowHost(const QString& hostName, const QString&) override {
            asked << hostName;
            return answer;
        }
    } asking;
    setHost(&asking);
    EXPECT_EQ(ResolveUsedFile(address + "other/extra"), QString());
    EXPECT_EQ(ResolveUsedFile(address + "other/extra"), QString());
    EXPECT_EQ(asking.asked, QStringList({"localhost"}));
    EXPECT_TRUE(newRequests().isEmpty());
    EXPECT_FALSE(QFile::exists(library + "__downloads"));

    forgetRefusedHosts();
    asking.answer = true;
    EXPECT_EQ(ResolveUsedFile(address + "other/extra"),
              library + "__downloads/http/" + QUrl(address).authority() + "/other/extra.vxlx");
    EXPECT_EQ(AppOptions.AllowedHosts, "localhost");
    EXPECT_EQ(newRequests(), QStringList({"/other/extra.vxlx"}));
    setHost(nullptr);
    forgetRefusedHosts();
}

// An answer without end, one announced at 100 MB and one that trickles a
// byte at a time: each download stops at its limit and leaves nothing.
TEST_F(UsedFiles, DownloadsAreBoundedInSizeAndTime) {
    goOnline();
    setMaxTransferSeconds(2);
    for (const char* path : {"endless", "big", "trickle"}) {
        AppOptions.LibraryBaseUrl = server->baseUrl() + path + "/";
        EXPECT_EQ(ResolveUsedFile("loans"), QString()) << path;
    }
    setMaxTransferSeconds(0);
    EXPECT_EQ(newRequests().size(), 3);
    EXPECT_TRUE(QDir(library).entryList(QDir::Files).isEmpty());
}

// A link planted where a download lands is neither written through nor
// followed.
TEST_F(UsedFiles, ALinkAtTheDownloadTargetIsNotWrittenThrough) {
    goOnline();
    serve("loans.vxlx", "rate = 5%\n");
    const QString target = landed("loans.vxlx");
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString outside = root.path() + "/outside.vxlx";
    ASSERT_TRUE(QFile::link(outside, target));
    EXPECT_EQ(ResolveUsedFile("loans"), QString());
    EXPECT_FALSE(QFile::exists(outside));
}

} // namespace
