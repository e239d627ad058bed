// "use" lines: the declarations of other documents in a sheet's calculation,
// found beside the document, in the library or downloaded (the real curl
// against a server on 127.0.0.1).
#include "core/base/text_lines_editor.h"
#include "core/calc/calc_today.h"
#include "core/calc/document.h"
#include "core/calc/recalc_document.h"
#include "core/money/curl_runner.h"
#include "core/settings/app_options.h"
#include "qt_print.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A program in <root>/bin with its library, the open document in <root>/work.
class UsedFileLoading : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Fresh default options keep settings from earlier tests from leaking into these results.
        AppOptions = TAppOptions{};
        AppOptions.UseUnits = false; // no unit library is loaded here
        // Without a thousands separator, large results print as plain digits, for example
        // "149896229.00".
        AppOptions.RegionalSettings.ThousandSeparator = QChar();
        AppOptions.ResultTabAlignRight = false;
        // An existing, writable program folder: the library beside it is
        // the user's, as in a build.
        ASSERT_TRUE(QDir().mkpath(bin));
        setAppFolders(AppOptions, bin + "vexal");
        ASSERT_EQ(userLibraryFolder(), bin + "library/");
        // The document need not exist: its name only fixes <root>/work as the folder searched
        // beside it.
        AppOptions._CurrentFileName = work + "budget.vxlx";
        LibraryFiles.clear();
        // With no curl path, no test downloads anything unless it sets one; TearDown restores
        // "curl".
        CurlPath.clear();
        // A fixed day keeps date-dependent results repeatable; TearDown clears it with an empty
        // date.
        setCalcToday(QDate(2024, 3, 6));
    }
    void TearDown() override {
        CurlPath = QStringLiteral("curl");
        setCalcToday(QDate());
    }

    // Recalculates the given lines through an editor and returns them with their results. The
    // cache is cleared first, so declarations loaded by an earlier call are read again.
    QStringList show(const QStringList& lines) {
        TextLinesEditor editor(lines);
        doc.Cache().Clear();
        RecalcDocument(&doc, &editor, rmAllSheetsToCurrent, 0);
        return editor.lines();
    }

    QTemporaryDir root;
    QString bin = root.path() + "/bin/";
    QString library = bin + "library/";
    QString work = root.path() + "/work/";
    TVDocument doc;
};

TEST_F(UsedFileLoading, DeclarationsOfAFileBesideTheDocument) {
    // The copy beside the document is found before the library's (rate 5, not 7): 5 + twice 10 +
    // sq(3) 9 gives 24.
    writeTestFile(work + "rates.vxlx",
                  "rate = 5\r\n&twice = rate * 2\r\nsq(x) = x * x\r\nrate * 100\r\n");
    writeTestFile(library + "rates.vxlx", "rate = 7\r\n");
    const QStringList shown = show({"use rates", "rate + twice + sq(3)"});
    EXPECT_EQ(shown, QStringList({"use rates", "rate + twice + sq(3)\t= 24.00"}));
    // Only declarations come in: the expression line of the file is not one.
    EXPECT_EQ(doc.Cache().Count(), 2);
}

TEST_F(UsedFileLoading, OneFileUnderTwoSpellingsIsLoadedOnce) {
    writeTestFile(work + "lib/rates.vxlx", "rate = 5\r\n");
    // The second spelling differs only in case and slash kind, so a single source is recorded.
    const QStringList shown = show({"use lib/rates", "USE Lib\\Rates", "rate"});
    EXPECT_EQ(shown[2], "rate\t= 5.00");
    EXPECT_EQ(doc.Cache().Sources().names(), QStringList({"lib/rates"}));
}

TEST_F(UsedFileLoading, LibraryFilesAndConstantsWithoutUnits) {
    // With units off, a constant keeps only its number: g * 2 = 9.81 * 2 = 19.62, and the cached
    // expression is "9.81".
    writeTestFile(library + "__constants/physics.vxlx", "g=9.81 m/s2\r\nc=299792458 m/s\r\n");
    QStringList shown = show({"use physics", "g * 2"});
    EXPECT_EQ(shown[1], "g * 2\t= 19.62");
    EXPECT_EQ(doc.Cache().Items(1)->Expr, "9.81");
}

TEST_F(UsedFileLoading, ConstantsWithoutAUnitKeepTheirValueWhenUnitsAreOff) {
    // The label before "phi =" still yields a declaration: phi * 2 = 3.236… is shown as 3.24.
    writeTestFile(library + "__constants/numbers.vxlx",
                  "Golden ratio: phi = 1.618033988749895\r\nc = 299792458 mps\r\n");
    const QStringList shown = show({"use numbers", "phi * 2", "c / 2"});
    EXPECT_EQ(shown[1], "phi * 2\t= 3.24");
    EXPECT_EQ(shown[2], "c / 2\t= 149896229.00");
}

TEST_F(UsedFileLoading, AMissingFileShowsNotFoundAndTheRestGoesOn) {
    // A file that is not found marks only its own line, !FND; later lines are still computed.
    const QStringList shown = show({"use nowhere", "x = 2", "x * nothing"});
    EXPECT_EQ(shown, QStringList(
                         {"use nowhere\t= !FND", "x = 2\t= 2.00", "x * nothing\t= !DEF: nothing"}));
}

TEST_F(UsedFileLoading, ChainsThatLeadBackAreStopped) {
    // a uses b, and b uses a and itself; the loops are cut, so a = 1 and b = a + 1 = 2, giving 3.
    writeTestFile(work + "a.vxlx", "use b\r\na = 1\r\n");
    writeTestFile(work + "b.vxlx", "use a\r\nuse b\r\nb = a + 1\r\n");
    const QStringList shown = show({"use a", "a + b"});
    EXPECT_EQ(shown, QStringList({"use a", "a + b\t= 3.00"}));
}

TEST_F(UsedFileLoading, DeclarationsUsingEachOtherAcrossFilesAreARecursiveDeclaration) {
    // p and q each depend on the other across files, so both report a recursive declaration while
    // the unrelated r still computes.
    writeTestFile(work + "a.vxlx", "use b\r\np = q + 1\r\n");
    writeTestFile(work + "b.vxlx", "use a\r\nq = p * 2\r\n");
    const QStringList shown = show({"use a", "p", "q + 1", "r = 5", "r"});
    EXPECT_EQ(shown,
              QStringList({"use a", "p\t= !ERR: Recursive declaration",
                           "q + 1\t= !ERR: Recursive declaration", "r = 5\t= 5.00", "r\t= 5.00"}));
}

// Names from a document: an absolute or a climbing one is refused, an
// address reaches curl whole with its quote or blank, and one that would
// start curl's arguments with "-" is not fetched.
TEST_F(UsedFileLoading, HostileNamesNeverBecomeOptionsNorWriteOutsideTheLibrary) {
    ServedFolder online;
    online.serve("evil.vxlx", "evil = 1\r\n");
    online.serve("files/a\"b.vxlx", "quoted = 2\r\n");
    online.serve("files/a b.vxlx", "blank = 3\r\n");
    // This file sits above the work folder, reachable only by an absolute name.
    writeTestFile(root.path() + "/outside.vxlx", "outside = 4\r\n");
    ASSERT_TRUE(online.start()) << "python3 could not start the test server";
    TestHttpServer& server = online.server();
    AppOptions.LibraryBaseUrl = server.baseUrl() + "vexal/library/";
    CurlPath = QStringLiteral("curl");
    const QString files = server.baseUrl() + "files/";
    // A name beginning with "-o" would read as curl's output option if it reached curl's
    // arguments.
    const QString dash = "-o" + root.path() + "/dash.com/x";
    const QStringList shown =
        show({"use " + root.path() + "/outside", "use ../../../../evil", "use " + files + "a\"b",
              "use " + files + "a b", "use " + dash, "quoted + blank"});
    const QString refused =
        "\t= !ERR: Only files beside the document or in the library can be used";
    EXPECT_EQ(shown[0], "use " + root.path() + "/outside" + refused);
    EXPECT_EQ(shown[1], "use ../../../../evil" + refused);
    EXPECT_EQ(shown[4], "use " + dash + "\t= !FND");
    EXPECT_EQ(shown[5], "quoted + blank\t= 5.00");
    // Only the quoted and the blank addresses reach the server; the refused names and the dash
    // name never do.
    EXPECT_EQ(server.requests().size(), 2) << server.requests().join(" ").toStdString();

    QStringList written;
    // Every file under the root is listed, to show that downloads landed only under the library's
    // __downloads folder for this host, beside its record file and the planted outside file.
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next().mid(root.path().size() + 1);
    written.sort();
    const QString downloads = "bin/library/__downloads/http/" + QUrl(server.baseUrl()).authority();
    EXPECT_EQ(written, QStringList({"bin/library/__downloads.lst", downloads + "/files/a b.vxlx",
                                    downloads + "/files/a\"b.vxlx", "outside.vxlx"}));
}

TEST_F(UsedFileLoading, ADeepChainEndsWithoutExhaustingTheStack) {
    // One hundred files, each using the next: file fi declares vi = i.
    for (int i = 0; i < 100; ++i)
        writeTestFile(work + QStringLiteral("f%1.vxlx").arg(i),
                      QStringLiteral("use f%1\r\nv%2 = %2\r\n").arg(i + 1).arg(i).toUtf8());
    const QStringList shown = show({"use f0", "v0 + v1 + v31", "v32"});
    // The chain is followed through f31 only: 0 + 1 + 31 = 32, while v32 stays undefined.
    EXPECT_EQ(shown[1], "v0 + v1 + v31\t= 32.00");
    EXPECT_EQ(shown[2], "v32\t= !DEF: v32");
}

TEST_F(UsedFileLoading, DeclarationsFollowTheReferenceDateOfTheirFile) {
    // The file gives price 10 from 2020-01-01 and 12 from 2023-01-01.
    writeTestFile(work + "prices.vxlx", "cfg.ref-date=2020-01-01\r\nprice = 10\r\n"
                                        "cfg.ref-date=2023-01-01\r\nprice = 12\r\n");
    QStringList shown =
        show({"use prices", "cfg.ref-date=2021-06-01", "price", "cfg.ref-date=2024-01-01", "price",
              "cfg.ref-date=2019-01-01", "price"});
    // On 2021-06-01 the 2020 value applies, on 2024-01-01 the 2023 one, and a date before both
    // still gets the first, 10.
    EXPECT_EQ(shown[2], "price\t= 10.00");
    EXPECT_EQ(shown[4], "price\t= 12.00");
    EXPECT_EQ(shown[6], "price\t= 10.00");
}

TEST_F(UsedFileLoading, AMissingFileIsDownloadedFromTheOnlineLibrary) {
    ServedFolder online;
    // The served path matches LibraryBaseUrl plus the used name with its extension.
    online.serve("vexal/library/finance/loans.vxlx", "interest = 4%\r\n");
    ASSERT_TRUE(online.start()) << "python3 could not start the test server";
    TestHttpServer& server = online.server();
    AppOptions.LibraryBaseUrl = server.baseUrl() + "vexal/library/";
    CurlPath = QStringLiteral("curl");
    const QStringList shown = show({"use finance/loans", "1000 * interest"});
    // 1000 * 4% = 40.
    EXPECT_EQ(shown[1], "1000 * interest\t= 40.00");
    // The copy lands under __downloads/http/<host:port> followed by the address path, with its
    // content unchanged.
    EXPECT_EQ(readTestFile(library + "__downloads/http/" + QUrl(server.baseUrl()).authority() +
                           "/vexal/library/finance/loans.vxlx"),
              "interest = 4%\r\n");
    EXPECT_EQ(server.requests(), QStringList({"/vexal/library/finance/loans.vxlx"}));
}

} // namespace
