// Settings and skin files that no writer of ours makes: damaged UTF-16,
// huge lists, huge lines. Each is read without a fault, keeps what can be
// kept, and the settings save back in a time in proportion to their size.
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "core/settings/skin.h"
#include "engine/file_utils.h"
#include "engine/ini_file.h"
#include "qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HostileSettings : public testing::Test {
protected:
    QTemporaryDir dir;
    QString bin = dir.path() + "/bin/";
    QString program = bin + "vexal";
    QString ini = bin + "vexal.ini";

    void SetUp() override { QDir().mkpath(bin + "skins"); }
    void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void writeText(const QString& path, const QString& text) {
        ASSERT_TRUE(WriteTextFile(text, path, TextEncoding::Utf8, false));
    }
};

// One unpaired surrogate used to make the line splitter give up, so the
// whole file read as a single line and every setting was lost.
TEST_F(HostileSettings, UnpairedSurrogateInUtf16KeepsTheOtherSettings) {
    const QString text = QString("[misc]\r\nzoom=150\r\nfontName=Bad") + QChar(0xD800) +
                         "\r\n[settings]\r\nlang=cs\r\n";
    QByteArray bytes("\xFF\xFE");
    for (QChar ch : text)
        bytes.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    writeBytes(ini, bytes);
    LoadAppOptions(program, ini);
    EXPECT_EQ(AppOptions.Zoom, 150);
    EXPECT_EQ(AppOptions.LangCode, "cs");
    EXPECT_TRUE(AppOptions.FontName.startsWith("Bad"));
}

// A million list lines in shuffled order, with entries that differ only
// in case. Reading used to insert them one by one into the sorted ignore
// list and writing searched the section for each entry: quadratic both ways.
TEST_F(HostileSettings, MillionListLinesLoadAndSave) {
    constexpr int count = 500000;
    QByteArray text = "[uses]\n";
    text.reserve(count * 40);
    for (qint64 i = 0; i < count; ++i)
        text += QByteArray::number(i) + "=library/file" + QByteArray::number(i * 7919 % count) +
                ".vxlx\n";
    text += "[ignore]\n";
    for (qint64 i = 0; i < count; ++i)
        text += QByteArray::number(i) + (i % 2 ? "=Name" : "=name") +
                QByteArray::number(i * 7919 % (count / 2)) + '\n';
    writeBytes(ini, text);

    LoadAppOptions(program, ini);
    EXPECT_EQ(DefaultUsedFiles.size(), count);
    ASSERT_EQ(IgnoreList.size(), count / 2);
    EXPECT_TRUE(std::is_sorted(
        IgnoreList.begin(), IgnoreList.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
    // Of the two spellings the one read first stays.
    EXPECT_EQ(IgnoreList.first(), "name0");
    const QStringList ignore = IgnoreList;

    EXPECT_TRUE(SaveAppOptions());
    IniFile saved;
    ASSERT_TRUE(saved.load(ini));
    EXPECT_EQ(saved.values("uses").size(), count);
    EXPECT_EQ(saved.values("ignore"), ignore);
}

// A NUL byte (a damaged file) ends the reading at its line, as any read
// error does: the settings before that line stay. It used to make the whole
// file count as unreadable, so every setting fell back to its default and
// the next save wrote the defaults over the user's settings.
TEST_F(HostileSettings, NulByteKeepsTheSettingsBeforeIt) {
    QDir().mkpath(bin + "docs");
    writeBytes(bin + "docs/a.vxlx", "x = 1\n");
    writeBytes(ini, QByteArray("[misc]\nzoom=150\n[recent]\n0=docs/a.vxlx\n1=docs/b\0c.vxlx\n"
                               "[settings]\nlang=cs\n",
                               74));
    LoadAppOptions(program, ini);
    EXPECT_EQ(AppOptions.Zoom, 150);
    EXPECT_EQ(RecentFiles, QStringList({bin + "docs/a.vxlx"}));
    EXPECT_EQ(AppOptions.LangCode, TAppOptions{}.LangCode);
    EXPECT_TRUE(SaveAppOptions());
    IniFile saved;
    ASSERT_TRUE(saved.load(ini));
    EXPECT_EQ(saved.value("misc", "zoom"), "150");
}

TEST_F(HostileSettings, TenMegabyteLines) {
    const QString huge(10 * 1024 * 1024, QChar('A'));
    writeText(ini, "[misc]\nfontName=" + huge + "\nzoom=120\n" + huge + "\n");
    LoadAppOptions(program, ini);
    EXPECT_EQ(AppOptions.FontName.size(), huge.size());
    EXPECT_EQ(AppOptions.Zoom, 120);
    EXPECT_TRUE(SaveAppOptions());
    IniFile saved;
    ASSERT_TRUE(saved.load(ini));
    EXPECT_EQ(saved.value("misc", "fontName").size(), huge.size());

    writeText(bin + "skins/Huge.skin",
              "[skin]\nappFont=#102030" + huge + "\n" + huge + "\n[syntax]\ncomment=#00FF00\n");
    TAppSkin skin;
    LoadSkin(skin, bin + "skins/Huge.skin");
    EXPECT_EQ(skin.appFont, TAppSkin{}.appFont);
    EXPECT_EQ(skin.comment, 0x00FF00u);
}

} // namespace
