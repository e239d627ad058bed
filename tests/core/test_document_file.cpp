/*
 * Checks how TVDocument writes its sectioned file and reads it back. Saved output is compared byte
 * for byte with expected text, and loads are fed hand-made bytes through a temporary folder. Round
 * trips compare every stored sheet field. The DocumentFile fixture gives each test its own folder,
 * and the helpers addSheet and describeSheets build documents and turn them into short strings to
 * compare. A parameterised suite covers how sections are split, while single tests cover sheet
 * options, reference dates, encodings, unreadable files and failed saves.
 */
#include "core/calc/document.h"
#include "qt_print.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Counts the days from 1899-12-30 to the given date, so day(1899, 12, 31) is 1; a time of day is
// added by the caller as a fraction, as the refDate test does with 0.75.
TDateTime day(int y, int m, int d) {
    return TDateTime(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

class DocumentFile : public testing::Test {
protected:
    // Joins the name onto the fixture's temporary folder; the default name is the file the save
    // tests write and readBytes reads.
    QString path(const QString& name = "doc.vxlx") const { return FDir.filePath(name); }

    // A failed open is recorded as a test failure, but the path is still returned, so the load
    // that follows fails as well instead of reading some other file.
    QString writeBytes(const QByteArray& bytes, const QString& name = "in.vxlx") const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QByteArray readBytes(const QString& name = "doc.vxlx") const {
        QFile file(path(name));
        // A marker instead of an empty array, so a missing file cannot compare equal to expected
        // content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // Loads the bytes as a document file.
    void load(TVDocument& doc, const QByteArray& bytes) const {
        // Every call rewrites in.vxlx, so several loads in one test reuse the same path.
        EXPECT_TRUE(doc.LoadFromFile(writeBytes(bytes)));
    }

    // QTemporaryDir deletes the folder and its files when the fixture is destroyed, so no test
    // sees another's files.
    QTemporaryDir FDir;
};

QByteArray crlf(const char* text) {
    // Expected texts are written with \n in the source and turned into the CRLF line ends the
    // saved file uses; every \n is replaced, so input that already holds \r\n would become \r\r\n.
    return QByteArray(text).replace("\n", "\r\n");
}

TVSheet& addSheet(TVDocument& doc, const QString& name, const QStringList& lines) {
    // AddSheet returns the new index; the name is set through Sheets() and the lines through
    // GetSheet, and the returned reference lets a test set one more field in the same statement.
    const int index = doc.AddSheet();
    doc.Sheets()[size_t(index)].Name = name;
    doc.GetSheet(index)->setLines(lines);
    return *doc.GetSheet(index);
}

QStringList describeSheets(const TVDocument& doc) {
    QStringList out;
    // Each sheet becomes "name: line|line", so an unnamed sheet without lines reads ": ".
    for (int i = 0; i < doc.SheetsCount(); ++i)
        out << doc.sheetName(i) + ": " + doc.GetSheet(i)->lines().join('|');
    return out;
}

// Expected layout: the UTF-8 byte order mark, then the [~] options section with the document keys
// and, per sheet numbered from 1, only the fields that were set, then a blank line and each sheet
// under its [name] header.
TEST_F(DocumentFile, WritesTheFileByteForByte) {
    TVDocument doc;
    // The file then holds only the sheets added below.
    doc.Clear(false);
    addSheet(doc, "Costs", {"rent = 800 EUR", "total"}).SelStart = 12;
    addSheet(doc, "Notes", {"// ideas"}).HiddenFlag = true;
    ASSERT_TRUE(doc.SaveToFile(path()));
    EXPECT_EQ(readBytes(), "\xEF\xBB\xBF" + crlf("[~]\n"
                                                 "activeSheet=0\n"
                                                 "refDate=\n"
                                                 "showTotal=total\n"
                                                 "sheet1.selStart=12\n"
                                                 "sheet2.hidden=1\n"
                                                 "\n"
                                                 "[Costs]\n"
                                                 "rent = 800 EUR\n"
                                                 "total\n"
                                                 "\n"
                                                 "[Notes]\n"
                                                 "// ideas\n"));
}

// Sheets flagged PlainText are left out of the file, so the second and fourth sheets are stored as
// sheet1 and sheet2, and the active index 3 is written as 1.
TEST_F(DocumentFile, SkipsPlainTextSheetsAndNumbersTheOthersWithoutGaps) {
    TVDocument doc;
    doc.Clear(false);
    doc.SetActiveSheetIndex(3); // the last sheet, the second one stored
    // Only the date is written; the 0.75 of a day is dropped.
    doc.SetRefDate(day(2024, 3, 9) + 0.75);
    // tiNone is written as an empty value, while the default is written as "total".
    doc.SetShowTotal(tiNone);
    addSheet(doc, "Used files", {"lib.vxlx"}).PlainText = true;
    // The name is written as UTF-8 between the brackets.
    TVSheet& calc = addSheet(doc, QString::fromUtf8("Čísla"), {"x = 1"});
    calc.SelLength = 3;
    calc.FirstVisibleLine = 7;
    addSheet(doc, "Ignored", {}).PlainText = true;
    // -1 is not the default, so sheet2.selStart=-1 is written as it is.
    addSheet(doc, "", {"", "y"}).SelStart = -1;
    ASSERT_TRUE(doc.SaveToFile(path()));
    EXPECT_EQ(readBytes(), "\xEF\xBB\xBF" + crlf("[~]\n"
                                                 "activeSheet=1\n"
                                                 "refDate=2024-03-09\n"
                                                 "showTotal=\n"
                                                 "sheet1.selLength=3\n"
                                                 "sheet1.topLine=7\n"
                                                 "sheet2.selStart=-1\n"
                                                 "\n"
                                                 "[\xC4\x8C\xC3\xADsla]\n"
                                                 "x = 1\n"
                                                 "\n"
                                                 "[]\n"
                                                 "\n"
                                                 "y\n"));
}

// The plain-text sheet at index 1 is not stored, so the active index falls back to sheet A, stored
// first as 0.
TEST_F(DocumentFile, APlainTextActiveSheetStoresTheSheetBeforeIt) {
    TVDocument doc;
    doc.Clear(false);
    addSheet(doc, "A", {"1"});
    addSheet(doc, "Used files", {"lib.vxlx"}).PlainText = true;
    addSheet(doc, "B", {"2"});
    doc.SetActiveSheetIndex(1);
    ASSERT_TRUE(doc.SaveToFile(path()));
    EXPECT_TRUE(readBytes().contains("activeSheet=0\r\n"));
}

TEST_F(DocumentFile, RoundTripRestoresTheDocument) {
    TVDocument doc;
    doc.Clear(false);
    doc.SetActiveSheetIndex(1);
    doc.SetRefDate(day(2021, 12, 31));
    doc.SetShowTotal(tiSubAverage);
    // Tabs, empty lines inside the sheet and trailing empty lines must all come back unchanged.
    TVSheet& a = addSheet(doc, "Costs", {"rent = 800 EUR", "", "total\t= 800.00 EUR", "", ""});
    a.SelStart = 5;
    a.SelLength = 2;
    a.FirstVisibleLine = 1;
    // An unnamed hidden sheet with no lines is also the active sheet after loading.
    addSheet(doc, "", {}).HiddenFlag = true;
    // Brackets inside a name and a character outside the basic plane must survive the [name]
    // header.
    addSheet(doc, "emoji \U0001F600 [x]", {""});
    addSheet(doc, "Last", {"a", "b", "", ""});

    ASSERT_TRUE(doc.SaveToFile(path()));
    TVDocument back;
    // The default sheet of back is replaced by the four loaded sheets.
    EXPECT_TRUE(back.LoadFromFile(path()));
    EXPECT_EQ(back.ActiveSheetIndex(), 1);
    EXPECT_EQ(back.RefDate(), day(2021, 12, 31));
    EXPECT_EQ(back.ShowTotal(), tiSubAverage);
    ASSERT_EQ(back.SheetsCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.sheetName(i), doc.sheetName(i));
        EXPECT_EQ(back.GetSheet(i)->lines(), doc.GetSheet(i)->lines());
        EXPECT_EQ(back.GetSheet(i)->SelStart, doc.GetSheet(i)->SelStart);
        EXPECT_EQ(back.GetSheet(i)->SelLength, doc.GetSheet(i)->SelLength);
        EXPECT_EQ(back.GetSheet(i)->FirstVisibleLine, doc.GetSheet(i)->FirstVisibleLine);
        EXPECT_EQ(back.GetSheet(i)->HiddenFlag, doc.GetSheet(i)->HiddenFlag);
    }
    // The last sheet keeps its trailing empty lines too, so the file does not
    // shrink each time the document is saved and loaded again.
    ASSERT_TRUE(back.SaveToFile(path("again.vxlx")));
    // Saving the loaded document must give the very same bytes as the first save.
    EXPECT_EQ(readBytes("again.vxlx"), readBytes());
}

// "[~]" is only the options section; a sheet named so keeps its lines under
// the name "~ ".
TEST_F(DocumentFile, SheetNamedTildeSurvivesARoundTrip) {
    TVDocument doc;
    doc.Clear(false);
    // The "activeSheet=5" line sits inside a sheet and must stay a line, so the loaded active
    // index stays 0.
    addSheet(doc, "~", {"activeSheet=5", "x = 1"});
    addSheet(doc, "b", {"y"});
    doc.GetSheet(1)->SelStart = 3;
    ASSERT_TRUE(doc.SaveToFile(path()));
    TVDocument back;
    EXPECT_TRUE(back.LoadFromFile(path()));
    EXPECT_EQ(describeSheets(back), QStringList({"~ : activeSheet=5|x = 1", "b: y"}));
    EXPECT_EQ(back.ActiveSheetIndex(), 0);
    // The option for the second stored sheet still reaches "b" after the first sheet is renamed.
    EXPECT_EQ(back.GetSheet(1)->SelStart, 3);
}

// One file's bytes with the sheets, active index and total mode expected after loading; name
// becomes the test's suffix.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList sheets; // "name: line|line"
    int activeSheet;
    TTotalIdent showTotal;
};

// Each case gets the fixture's own temporary folder.
class DocumentFileRead : public DocumentFile, public testing::WithParamInterface<ReadCase> {};

// Reading rules these cases pin down: a line is a header only when it is exactly "[...]", with no
// spaces around it. "[~]" opens the options only as the file's first line, or again straight after
// the options. A blank line just before a header is dropped. A lone \r also ends a line. Text
// before the first header becomes an unnamed sheet.
TEST_P(DocumentFileRead, SplitsSectionsAndAppliesOptions) {
    TVDocument doc;
    load(doc, GetParam().bytes);
    EXPECT_EQ(describeSheets(doc), GetParam().sheets);
    EXPECT_EQ(doc.ActiveSheetIndex(), GetParam().activeSheet);
    EXPECT_EQ(doc.ShowTotal(), GetParam().showTotal);
}

// Option values are forgiving: option keys match in any case, the first occurrence wins, and
// spaces around the value are allowed. Lines without a key, unknown or empty showTotal values and
// a non-numeric activeSheet fall back to tiTotal and 0. Options without any sheet still leave one
// empty unnamed sheet and keep activeSheet=3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentFileRead,
    testing::Values(
        ReadCase{"PlainTextIsOneUnnamedSheet", "a = 1\nb = 2\n\n", {": a = 1|b = 2|"}, 0, tiTotal},
        ReadCase{"EmptyFile", "", {": "}, 0, tiTotal},
        ReadCase{"OptionsWithoutSheets",
                 crlf("[~]\nactiveSheet=3\nshowTotal=median\n"),
                 {": "},
                 3,
                 tiMedian},
        ReadCase{
            "MixedLineEnds", "[a]\rx\r\ny\nz\r\n\r\n[b]\n\nw", {"a: x|y|z", "b: |w"}, 0, tiTotal},
        ReadCase{"LinesBeforeTheFirstHeader", "top\n[s]\nin", {": top", "s: in"}, 0, tiTotal},
        ReadCase{"BracketLineStartsASheet", "[s]\na\n[x]\nb\n", {"s: a", "x: b"}, 0, tiTotal},
        ReadCase{
            "HeaderIsTestedUntrimmed", "[s]\n [x]\n[y] \n[]\n", {"s:  [x]|[y] ", ": "}, 0, tiTotal},
        ReadCase{"OnlyTheFirstHeaderCanOpenTheOptions",
                 "[s]\na\n\n[~]\nactiveSheet=1\nkept\n\n",
                 {"s: a||[~]|activeSheet=1|kept|"},
                 0,
                 tiTotal},
        ReadCase{"TildeAfterTheOptionsIsNoSheet",
                 crlf("[~]\nactiveSheet=1\n\n[a]\nx\n\n[b]\n[~]\ny\n"),
                 {"a: x", "b: [~]|y"},
                 1,
                 tiTotal},
        ReadCase{"OptionsTwiceStayOptions",
                 crlf("[~]\nactiveSheet=1\n[~]\nshowTotal=count\n[a]\n"),
                 {"a: "},
                 1,
                 tiCount},
        ReadCase{"OptionsAfterLeadingTextAreLines",
                 "top\n[~]\nactiveSheet=1\n",
                 {": top|[~]|activeSheet=1"},
                 0,
                 tiTotal},
        ReadCase{"EmptyShowTotalIsTotal", crlf("[~]\nshowTotal=\n\n[s]\n"), {"s: "}, 0, tiTotal},
        ReadCase{
            "UnknownShowTotalIsTotal", crlf("[~]\nshowTotal=everything\n"), {": "}, 0, tiTotal},
        ReadCase{"BadActiveSheetIsZero",
                 crlf("[~]\nactiveSheet=two\n[a]\n[b]\n"),
                 {"a: ", "b: "},
                 0,
                 tiTotal},
        ReadCase{"FirstOptionWinsAndOddLinesAreIgnored",
                 crlf("[~]\nnonsense\n=5\nShowTotal=sum\nshowTotal=count\nactiveSheet = 1 \n"),
                 {": "},
                 1,
                 tiSum}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(DocumentFile, ReadsSheetOptionsByFileOrder) {
    TVDocument doc;
    // Per-sheet keys address sheets by their order in the file; sheet9 has no sheet and is
    // ignored.
    load(doc, crlf("[~]\n"
                   "sheet1.selStart=4\nsheet1.selLength=x\nsheet1.topLine=2\n"
                   "sheet2.hidden=2\nsheet2.plain=1\nsheet2.selLength=9\n"
                   "sheet3.hidden=0\nsheet9.hidden=1\n"
                   "\n[a]\n\n[b]\n\n[c]\n"));
    ASSERT_EQ(doc.SheetsCount(), 3);
    const TVSheet& a = *doc.GetSheet(0);
    EXPECT_EQ(a.SelStart, 4);
    // "x" is no number, so selLength stays 0.
    EXPECT_EQ(a.SelLength, 0);
    EXPECT_EQ(a.FirstVisibleLine, 2);
    EXPECT_FALSE(a.HiddenFlag);
    // hidden=2 counts as hidden, not only 1.
    EXPECT_TRUE(doc.GetSheet(1)->HiddenFlag);
    // A document cannot make its sheet a plain list: the sheet is calculated
    // and saved with the others.
    EXPECT_FALSE(doc.GetSheet(1)->PlainText);
    EXPECT_EQ(doc.GetSheet(1)->SelLength, 9);
    EXPECT_FALSE(doc.GetSheet(2)->HiddenFlag);
    // fileText keeps the text as loaded, with its CRLF line ends.
    EXPECT_TRUE(doc.fileText().contains("\r\n[b]\r\n"));
}

TEST_F(DocumentFile, ReadsTheReferenceDate) {
    struct Case {
        const char* value;
        TDateTime date;
    };
    // Anything after the date is ignored. A month of 13 gives 1 January and a day of 40 gives the
    // first of the month. A day the month lacks, a year of zero, empty text and words give 0.
    const Case cases[] = {
        {"2024-03-09", day(2024, 3, 9)},
        {"2024-01-01T10:30", day(2024, 1, 1)},
        {"2024-13-05", day(2024, 1, 1)},
        {"2024-02-40", day(2024, 2, 1)},
        {"2024-02-30", 0},
        {"", 0},
        {"soon", 0},
        {"0000-01-01", 0},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so RefDate comes from that file alone.
        TVDocument doc;
        load(doc, QByteArray("[~]\r\nrefDate=") + c.value + "\r\n");
        EXPECT_EQ(doc.RefDate(), c.date) << c.value;
    }
}

TEST_F(DocumentFile, DecodesByteOrderMarksAndToleratesInvalidUtf8) {
    const QString text = QString::fromUtf8("[Čísla]\r\nx = 5 €\r\n\U0001F600\r\n");
    const QStringList expected = {QString::fromUtf8("Čísla: x = 5 €|\U0001F600")};
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    // Each UTF-16 code unit is split into its low and high byte in the two orders behind the
    // matching mark; the emoji is two QChars and so travels as two units.
    for (QChar ch : text) {
        le.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
        be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    }
    // Little-endian and big-endian UTF-16, UTF-8 with the mark, and UTF-8 without it must all give
    // the same sheet.
    for (const QByteArray& bytes : {le, be, "\xEF\xBB\xBF" + text.toUtf8(), text.toUtf8()}) {
        TVDocument doc;
        load(doc, bytes);
        // The first four bytes in hex tell which encoding failed.
        EXPECT_EQ(describeSheets(doc), expected) << bytes.toHex().left(8).constData();
    }

    TVDocument doc;
    // Invalid bytes inside a line; only the text around them is checked, since what replaces them
    // is not fixed here, and the line break after them must still split the lines.
    load(doc, "[s]\r\nbad \xC3\x28 and \xFF\xFE end\r\nnext\r\n");
    ASSERT_EQ(doc.GetSheet(0)->size(), 2);
    EXPECT_TRUE(doc.GetSheet(0)->at(0).startsWith("bad "));
    EXPECT_TRUE(doc.GetSheet(0)->at(0).endsWith(" end"));
    EXPECT_EQ(doc.GetSheet(0)->at(1), "next");

    // A UTF-16 file cut in the middle of a character still loads.
    load(doc, le.left(le.size() - 1));
    EXPECT_EQ(doc.sheetName(0), QString::fromUtf8("Čísla"));
}

// A file that cannot be read says why, and leaves one empty sheet.
TEST_F(DocumentFile, AFileThatCannotBeReadSaysWhyAndGivesOneEmptySheet) {
    const QString locked = writeBytes("[a]\r\n1\r\n", "locked.vxlx");
    // With only the owner's write permission, an ordinary user cannot open the file for reading.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    const bool lockedReadable =
        QFile(locked).open(QIODevice::ReadOnly); // the super-user reads anyway
    const QString huge = writeBytes("[a]\r\n1\r\n", "huge.vxlx");
    // The file is grown to one byte over maxDocumentFileSize.
    ASSERT_TRUE(QFile(huge).resize(maxDocumentFileSize + 1)); // sparse: no disk used
    const struct {
        QString name;
        FileFailure failure;
        const char* reason;
    } cases[] = {
        {path("missing.vxlx"), FileFailure::Unreadable, "No such file"},
        {FDir.path(), FileFailure::Folder, "it is a folder"},
        {locked, FileFailure::Unreadable, "Permission denied"},
        {huge, FileFailure::TooLarge, "larger than 64 MB"},
    };
    for (const auto& c : cases) {
        // Skipped when running with rights that read the file anyway.
        if (c.name == locked && lockedReadable) continue;
        SCOPED_TRACE(c.name.toStdString());
        TVDocument doc;
        // A two-sheet file is loaded first, so the check shows that a failed load clears the
        // document instead of keeping the old sheets.
        load(doc, "[a]\n[b]\n");
        const FileResult read = doc.LoadFromFile(c.name);
        // FileResult converts to false on failure and carries the failure kind and a readable
        // message.
        EXPECT_FALSE(read);
        EXPECT_EQ(read.failure, c.failure);
        // Missing and locked files expect the system's message, a folder and an oversized file
        // expect the document's own wording.
        EXPECT_TRUE(read.error.contains(QLatin1String(c.reason))) << read.error.toStdString();
        EXPECT_EQ(describeSheets(doc), QStringList({": "}));
        EXPECT_EQ(doc.ShowTotal(), tiTotal);
    }
}

TEST_F(DocumentFile, SaveIntoAMissingFolderReportsTheSystemMessage) {
    TVDocument doc;
    QString error;
    // A save that fails returns false and fills the optional error text.
    EXPECT_FALSE(doc.SaveToFile(path("no/such/folder/doc.vxlx"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A write that fails half way (here: the file size limit, as a full disk
// would) leaves the previous file as it was.
TEST_F(DocumentFile, FailedSaveKeepsThePreviousFile) {
    const QByteArray previous = "\xEF\xBB\xBF[~]\r\n\r\n[old]\r\nkeep me\r\n";
    writeBytes(previous, "doc.vxlx");
    TVDocument doc;
    // 20000 lines of 26 characters plus CRLF come to about 560000 bytes, far over the 64 KiB limit
    // set below, so the write stops part way.
    doc.GetSheet(0)->setLines(QStringList(20000, QStringLiteral("a fairly long line of text")));

    // Ignoring SIGXFSZ makes a write past the file size limit fail with an error instead of ending
    // the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, so the old limit can be set back afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool saved = doc.SaveToFile(path(), &error);
    // The limit and handler are restored before any check, so a failed expectation cannot leave
    // them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    // The earlier file keeps its content.
    EXPECT_EQ(readBytes(), previous);
    // No other file is left next to doc.vxlx after the failed save.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList({"doc.vxlx"}));
}

} // namespace
