/*
 * Pins text and path helpers to exact outputs on edge inputs: padding limits, character counts,
 * version ordering, byte-level URL escaping, folder tests and the round trip between absolute
 * paths and paths relative to the program's folder. Tables feed TEST_P bodies: each version row is
 * checked in both argument orders, and each path row both made relative and expanded back.
 */
#include "engine/path_utils.h"
#include "engine/text_utils.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Longer text and widths of zero or below leave the text as it is; a result never exceeds 255
// characters, even for width 1000.
TEST(PadText, PadsToWidthUpTo255) {
    EXPECT_EQ(PadText("ab", 5, QChar('.')), "ab...");
    EXPECT_EQ(PadText("abcdef", 5, QChar('.')), "abcdef");
    EXPECT_EQ(PadText("", 0, QChar('.')), "");
    EXPECT_EQ(PadText("ab", -3, QChar('.')), "ab");
    EXPECT_EQ(PadText("", 1000, QChar('x')).size(), 255);
}

TEST(CountCharIn, CountsOccurrences) {
    EXPECT_EQ(CountCharIn("a,b,,c", QChar(',')), 3);
    EXPECT_EQ(CountCharIn("", QChar(',')), 0);
}

struct VersionCase {
    const char* a;
    const char* b;
    int expected;
};

class CompareVersionsTest : public testing::TestWithParam<VersionCase> {};

TEST_P(CompareVersionsTest, Compares) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must negate the result, so one row covers both orders.
    EXPECT_EQ(CompareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompareVersionsTest,
    testing::Values(VersionCase{"1.2.10", "1.2.9", 1}, VersionCase{"1.2", "1.2.0.0", 0},
                    VersionCase{"2.0", "1.99.99.99", 1}, VersionCase{"1.0.0.1", "1.0.0.1.7", 0},
                    VersionCase{"1.x.3", "1.0.3", 0}, VersionCase{"", "0.0.1", -1},
                    VersionCase{"1.40000", "1.2", 1}, VersionCase{"1.1.8", "1.1.7.28", 1},
                    VersionCase{"1.1.7", "1.1.7.28", -1}, VersionCase{"1.40000", "1.32767", 0},
                    VersionCase{"1.99999999999", "1.40000", 0}, VersionCase{"1.-1", "1.0", -1}));

// Blanks become +, and every byte outside the kept set becomes % with lowercase hex, including
// each byte of a multibyte UTF-8 sequence.
TEST(UrlEncode, KeepsSafeBytesAndEscapesTheRest) {
    EXPECT_EQ(UrlEncode("a b&c"), "a+b%26c");
    EXPECT_EQ(UrlEncode("!$'()*-.@_AZaz09"), "!$'()*-.@_AZaz09");
    EXPECT_EQ(UrlEncode(QByteArray("\xC3\xA9/~\n", 5)), "%c3%a9%2f%7e%0a");
    EXPECT_EQ(UrlEncode(""), "");
}

// Subfolders of the given folder count; a file in its parent does not, and a bare file name has no
// folder.
TEST(IsInFolderOf, ComparesTheFolderPartWithoutCase) {
    EXPECT_TRUE(IsInFolderOf("/opt/Vexal/docs/samples/a.vxlx", "/opt/vexal/docs/"));
    EXPECT_TRUE(IsInFolderOf("/opt/vexal/docs/samples/a.vxlx", "/opt/vexal/docs/samples/"));
    EXPECT_FALSE(IsInFolderOf("/opt/vexal/docs/a.vxlx", "/opt/vexal/docs/samples/"));
    EXPECT_FALSE(IsInFolderOf("a.vxlx", "/opt/"));
}

struct PathCase {
    const char* path;
    const char* relative;
};

class ExeRelativePathTest : public testing::TestWithParam<PathCase> {};

const QString exe = QStringLiteral("/opt/vexal/bin/vexal");

// cleanPath drops a trailing slash, so the expected expansion adds it back for folder paths.
TEST_P(ExeRelativePathTest, MakesAndExpands) {
    const PathCase& c = GetParam();
    EXPECT_EQ(MakeExeRelativePath(exe, c.path), c.relative);
    EXPECT_EQ(ExpandExeRelativePath(exe, c.relative),
              QDir::cleanPath(c.path) + (QString(c.path).endsWith('/') ? "/" : ""));
}

// With the program in /opt/vexal/bin, /opt/a.vxlx climbs to ../../a.vxlx, while paths sharing only
// the root stay absolute.
INSTANTIATE_TEST_SUITE_P(
    Table, ExeRelativePathTest,
    testing::Values(PathCase{"/opt/vexal/bin/docs/a.vxlx", "docs/a.vxlx"},
                    PathCase{"/opt/vexal/bin/docs/", "docs/"},
                    PathCase{"/opt/vexal/other/a.vxlx", "../other/a.vxlx"},
                    PathCase{"/opt/a.vxlx", "../../a.vxlx"}, PathCase{"/a.vxlx", "/a.vxlx"},
                    PathCase{"/home/ann/calc/a.vxlx", "/home/ann/calc/a.vxlx"}));

// Empty input gives empty output, an empty program path or a relative path passes unchanged, and
// expansion cleans . and .. segments.
TEST(ExeRelativePath, EmptyAndDegenerateInputs) {
    EXPECT_EQ(MakeExeRelativePath(exe, ""), "");
    EXPECT_EQ(MakeExeRelativePath("", "/x/a.vxlx"), "/x/a.vxlx");
    EXPECT_EQ(MakeExeRelativePath(exe, "docs/a.vxlx"), "docs/a.vxlx");
    EXPECT_EQ(ExpandExeRelativePath(exe, ""), "");
    EXPECT_EQ(ExpandExeRelativePath(exe, "./docs/../docs/a.vxlx"), "/opt/vexal/bin/docs/a.vxlx");
    EXPECT_EQ(ExpandExeRelativePath(exe, "/abs/a.vxlx"), "/abs/a.vxlx");
}

} // namespace
