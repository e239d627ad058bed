/*
 * Tests the file helpers inside a temporary folder that QTemporaryDir removes when each test ends.
 * The fixture creates files along with their parent folders, reads bytes back, and strips the root
 * from listed paths. The cases cover decoding by byte-order mark, forced UTF-8 or HTML charset,
 * writing in three encodings, listing with masks and recursion, copying, deleting, clearing
 * folders, replacing symbolic links instead of writing through them, and picking a free numbered
 * file name.
 */
#include "engine/file_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileUtilsTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // root is built from dir, so it must stay declared after dir, because members are initialized
    // in declaration order.
    QString root = dir.path() + "/";

    // An ASSERT_TRUE failure here returns only from this helper, so the calling test carries on.
    void touch(const QString& relative, const QByteArray& bytes = "x") {
        const QString path = root + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray bytesOf(const QString& relative) {
        QFile file(root + relative);
        // "<missing>" keeps an absent file apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList relative(const QStringList& paths) {
        QStringList out;
        for (const QString& p : paths)
            out.append(p.mid(root.size()));
        return out;
    }
};

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    bool forceUtf8;
    QString text;
};

class ReadTextFileTest : public FileUtilsTest, public testing::WithParamInterface<DecodeCase> {};

TEST_P(ReadTextFileTest, Decodes) {
    const DecodeCase& c = GetParam();
    touch("t.txt", c.bytes);
    QString text;
    ASSERT_TRUE(ReadTextFile(root + "t.txt", text, c.forceUtf8));
    EXPECT_EQ(text, c.text);
}

const QString euroText = QString::fromUtf8("5 \u20AC");

// The UTF-16 bytes contain NULs, so their length of 8 is given explicitly, since a QByteArray
// built from a C string alone stops at the first NUL. The HTML case has no BOM, and the charset
// named in its meta tag decides the decoding.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadTextFileTest,
    testing::Values(
        DecodeCase{"Utf8Bom",
                   QByteArray("\xEF\xBB\xBF"
                              "5 \xE2\x82\xAC"),
                   false, euroText},
        DecodeCase{"Utf16LeBom",
                   QByteArray("\xFF\xFE"
                              "5\0 \0\xAC\x20",
                              8),
                   false, euroText},
        DecodeCase{"Utf16BeBom",
                   QByteArray("\xFE\xFF\0"
                              "5\0 \x20\xAC",
                              8),
                   false, euroText},
        DecodeCase{"ForcedUtf8", QByteArray("5 \xE2\x82\xAC"), true, euroText},
        DecodeCase{"HtmlCharset",
                   QByteArray("<meta content=\"text/html; CHARSET=UTF-8\">\xE2\x82\xAC"), false,
                   QString::fromUtf8("<meta content=\"text/html; CHARSET=UTF-8\">\u20AC")},
        DecodeCase{"Empty", QByteArray(), false, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed read empties the output text, and a folder cannot be read as a file.
TEST_F(FileUtilsTest, ReadTextFileFailsOnMissingFilesAndFolders) {
    QString text = "stale";
    EXPECT_FALSE(ReadTextFile(root + "missing.txt", text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(ReadTextFile(dir.path(), text));
}

// With the flag set, a BOM is written ahead of the text. UTF-16BE without the flag gives a NUL
// then x. Empty text leaves an empty file even with the flag. Writing into a missing folder fails.
TEST_F(FileUtilsTest, WriteTextFileEncodesAndReplaces) {
    ASSERT_TRUE(WriteTextFile(euroText, root + "a.txt", TextEncoding::Utf8, true));
    EXPECT_EQ(bytesOf("a.txt"), QByteArray("\xEF\xBB\xBF"
                                           "5 \xE2\x82\xAC"));
    ASSERT_TRUE(WriteTextFile(euroText, root + "a.txt", TextEncoding::Utf16LE, true));
    EXPECT_EQ(bytesOf("a.txt"), QByteArray("\xFF\xFE"
                                           "5\0 \0\xAC\x20",
                                           8));
    ASSERT_TRUE(WriteTextFile("x", root + "a.txt", TextEncoding::Utf16BE, false));
    EXPECT_EQ(bytesOf("a.txt"), QByteArray("\0x", 2));
    ASSERT_TRUE(WriteTextFile("", root + "a.txt", TextEncoding::Utf8, true));
    EXPECT_EQ(bytesOf("a.txt"), QByteArray());
    QString back;
    ASSERT_TRUE(WriteTextFile(euroText, root + "b.txt", TextEncoding::Utf16BE, true));
    ASSERT_TRUE(ReadTextFile(root + "b.txt", back));
    EXPECT_EQ(back, euroText);
    EXPECT_FALSE(WriteTextFile("x", root + "no/such/folder/a.txt"));
}

// Masks ignore case and include hidden files, but not files in subfolders. A missing folder gives
// false on an empty list, yet true once the list already holds an entry.
TEST_F(FileUtilsTest, ListsFilesAndFoldersWithMasks) {
    touch("b.vxlx");
    touch("A.VXLX");
    touch("noext");
    touch(".hidden.vxlx");
    touch("sub/c.vxlx");
    QStringList list;
    EXPECT_TRUE(ListFiles(root, list, "*.vxlx"));
    EXPECT_EQ(relative(list), QStringList({".hidden.vxlx", "A.VXLX", "b.vxlx"}));
    list.clear();
    ListFiles(dir.path(), list);
    EXPECT_EQ(relative(list), QStringList({".hidden.vxlx", "A.VXLX", "b.vxlx", "noext"}));
    list.clear();
    EXPECT_TRUE(ListFolders(root, list, "*"));
    EXPECT_EQ(relative(list), QStringList({"sub"}));
    list.clear();
    EXPECT_FALSE(ListFiles(root + "missing", list));
    list = QStringList{"kept"};
    EXPECT_TRUE(ListFiles(root + "missing", list));
}

// Subfolders come before the files of their parent folder. Within each folder the masks apply in
// order, so top.vxlx precedes top.txt, and the repeated *.vxlx adds no second entry.
TEST_F(FileUtilsTest, ListFilesRecursiveGoesDepthFirstThenMaskByMask) {
    touch("top.txt");
    touch("top.vxlx");
    touch("a/one.vxlx");
    touch("a/deep/two.vxlx");
    touch("b/three.txt");
    QStringList list;
    ASSERT_TRUE(ListFilesRecursive(root, list, "*.vxlx;*.txt;*.vxlx"));
    EXPECT_EQ(relative(list),
              QStringList({"a/deep/two.vxlx", "a/one.vxlx", "b/three.txt", "top.vxlx", "top.txt"}));
}

// a/loop points back at a, and the listing does not descend through it.
TEST_F(FileUtilsTest, ListFilesRecursiveDoesNotFollowLinkCycles) {
    touch("a/one.vxlx");
    ASSERT_TRUE(QFile::link(root + "a", root + "a/loop"));
    QStringList list;
    ListFilesRecursive(root, list, "*.vxlx");
    EXPECT_EQ(relative(list), QStringList({"a/one.vxlx"}));
}

// Without overwrite the existing a.txt keeps "old", and without recursion sub is skipped. Files
// outside the mask are not copied. Trailing slashes on either folder are accepted.
TEST_F(FileUtilsTest, CopyFilesOverwritesOnlyWhenAskedAndRecurses) {
    touch("src/a.txt", "new");
    touch("src/b.dat", "new");
    touch("src/sub/c.txt", "new");
    touch("dst/a.txt", "old");
    ASSERT_TRUE(CopyFiles(root + "src", "*.txt", root + "dst", false, false));
    EXPECT_EQ(bytesOf("dst/a.txt"), "old");
    EXPECT_FALSE(QFile::exists(root + "dst/b.dat"));
    EXPECT_FALSE(QFile::exists(root + "dst/sub"));
    ASSERT_TRUE(CopyFiles(root + "src/", "*.txt", root + "dst/", true, true));
    EXPECT_EQ(bytesOf("dst/a.txt"), "new");
    EXPECT_EQ(bytesOf("dst/sub/c.txt"), "new");
    EXPECT_FALSE(CopyFiles(root + "missing", "*", root + "dst2", false, false));
}

// The target lies inside the source, yet the copy is made only once and is not copied into itself
// again.
TEST_F(FileUtilsTest, CopyFilesIntoItsOwnSubfolderStops) {
    touch("src/a.txt");
    touch("src/sub/b.txt");
    ASSERT_TRUE(CopyFiles(root + "src", "*", root + "src/copy", false, true));
    EXPECT_TRUE(QFile::exists(root + "src/copy/a.txt"));
    EXPECT_TRUE(QFile::exists(root + "src/copy/sub/b.txt"));
    EXPECT_FALSE(QFile::exists(root + "src/copy/copy"));
}

// b.vxlx is read-only and is still deleted. c.txt does not match the mask and stays.
TEST_F(FileUtilsTest, DeleteFilesRemovesReadOnlyFilesAndKeepsOthers) {
    touch("a.vxlx");
    touch("b.vxlx");
    touch("c.txt");
    QFile::setPermissions(root + "b.vxlx", QFileDevice::ReadOwner);
    EXPECT_TRUE(DeleteFiles(root, "*.vxlx"));
    QStringList list;
    ListFiles(root, list);
    EXPECT_EQ(relative(list), QStringList({"c.txt"}));
}

// Clearing removes hidden files, nested folders and the link itself, but the folder the link
// points to keeps its file. An empty path fails for both calls.
TEST_F(FileUtilsTest, ClearAndDeleteFolderRemoveLinksNotTheirTargets) {
    touch("keep/precious.txt");
    touch("temp/a.txt");
    touch("temp/.b");
    touch("temp/sub/deeper/c.txt");
    ASSERT_TRUE(QFile::link(root + "keep", root + "temp/link-to-keep"));
    ASSERT_TRUE(ClearFolder(root + "temp/"));
    EXPECT_TRUE(
        QDir(root + "temp")
            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFile::exists(root + "keep/precious.txt"));
    touch("temp/again.txt");
    ASSERT_TRUE(DeleteFolder(root + "temp"));
    EXPECT_FALSE(QFileInfo::exists(root + "temp"));
    EXPECT_FALSE(ClearFolder(""));
    EXPECT_FALSE(DeleteFolder(""));

    // A temporary folder that is itself a link is not emptied through it.
    ASSERT_TRUE(QFile::link(root + "keep", root + "linked-temp"));
    for (const QString& linked : {root + "linked-temp", root + "linked-temp/"})
        EXPECT_FALSE(ClearFolder(linked));
    EXPECT_TRUE(QFile::exists(root + "keep/precious.txt"));
}

// A write to a name where a link stands replaces the link and leaves its
// target, even a missing one, alone.
TEST_F(FileUtilsTest, WritingReplacesALinkInsteadOfWritingThroughIt) {
    touch("keep/precious.txt");
    ASSERT_TRUE(QFile::link(root + "keep/precious.txt", root + "rates.txt"));
    ASSERT_TRUE(QFile::link(root + "keep/missing.txt", root + "dangling.txt"));
    // The three names are a link to an existing file, a link to a missing one, and a name with
    // nothing behind it. None of them counts as a plain file before the write.
    for (const char* name : {"rates.txt", "dangling.txt", "new.txt"}) {
        EXPECT_FALSE(isPlainFile(root + name)) << name;
        ASSERT_TRUE(writeFileReplacingLink(root + name, "fresh")) << name;
        EXPECT_TRUE(isPlainFile(root + name)) << name;
    }
    EXPECT_EQ(QDir(root + "keep").entryList(QDir::Files), QStringList({"precious.txt"}));
    // precious.txt still holds the single byte that touch wrote, and no stray *.txt.* files are
    // left in root.
    EXPECT_EQ(QFileInfo(root + "keep/precious.txt").size(), 1);
    EXPECT_EQ(QDir(root).entryList({"*.txt.*"}, QDir::Files | QDir::Hidden), QStringList());
}

// The plain name comes first. With chart, chart1 and chart3 taken, the smallest free number is 2.
// A trailing slash on the folder is optional, and a path that runs through a file gives empty
// text.
TEST_F(FileUtilsTest, UniqueFileNamePicksTheSmallestFreeNumber) {
    EXPECT_EQ(UniqueFileName(root + "out/", "chart", ".html"), root + "out/chart.html");
    touch("out/chart.html");
    touch("out/chart1.html");
    touch("out/chart3.html");
    EXPECT_EQ(UniqueFileName(root + "out", "chart", ".html"), root + "out/chart2.html");
    touch("file");
    EXPECT_EQ(UniqueFileName(root + "file/sub/", "chart", ".html"), "");
}

} // namespace
