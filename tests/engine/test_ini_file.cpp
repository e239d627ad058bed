/*
 * Checks IniFile on text, edits and disk files. parse fills sections and keys, and the typed
 * getters read them back with defaults. setValue, setInt, setBool, clearSection and eraseSection
 * rewrite the stored text, which toText renders. save and load round-trip a file.
 */
#include "engine/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase) {
    IniFile ini;
    // The second header [misc] joins the earlier Misc section, because section names ignore case.
    // Text before the first header goes to the unnamed section "". The line without '=' and the
    // line with an empty key add no key, while both dup lines stay.
    ini.parse("; settings\n[Misc]\r\n fontSize = 12 \nflag=yes\n\n[misc]\nlate=1\nnoise line\n"
              "dup=first\ndup=second\n=orphan\n");
    EXPECT_EQ(ini.sections(), QStringList({"", "Misc"}));
    EXPECT_EQ(ini.value("MISC", "FONTSIZE"), "12");
    EXPECT_EQ(ini.intValue("misc", "fontSize", 0), 12);
    // 'yes' does not read as an integer, so intValue returns the default 7.
    EXPECT_EQ(ini.intValue("misc", "flag", 7), 7);
    EXPECT_TRUE(ini.boolValue("misc", "late", false));
    EXPECT_TRUE(ini.boolValue("misc", "flag", true));
    EXPECT_EQ(ini.value("misc", "dup"), "first");
    EXPECT_EQ(ini.keys("misc"), QStringList({"fontSize", "flag", "late", "dup", "dup"}));
    EXPECT_FALSE(ini.hasKey("misc", "noise line"));
    EXPECT_EQ(ini.value("other", "x", "def"), "def");
}

TEST(IniFile, RewritesInPlaceKeepingOrderAndComments) {
    IniFile ini;
    ini.parse("; mine\n[b]\nx=1\n[a]\ny=2\n");
    ini.setValue("a", "y", "3");
    ini.setValue("a", "z", "4");
    ini.setBool("c", "on", true);
    ini.clearSection("b");
    ini.setInt("b", "n", -5);
    // Edits keep the order b, a, c and the leading comment line. clearSection empties b before
    // setInt adds n, and new keys go to the end of their section. A blank line is written before
    // each later header, and the bool and int are stored as 1 and -5.
    EXPECT_EQ(ini.toText(), "; mine\n\n[b]\nn=-5\n\n[a]\ny=3\nz=4\n\n[c]\non=1\n");
    ini.eraseSection("a");
    EXPECT_EQ(ini.sections(), QStringList({"", "b", "c"}));
}

TEST(IniFile, ValuesCannotAddLines) {
    IniFile ini;
    ini.setValue("recent", "0", "/tmp/a\n[settings]\r\nskin=x");
    // Line breaks inside a value become blanks: '\n' gives one space and '\r\n' gives two. The
    // value therefore cannot open a new section or key.
    EXPECT_EQ(ini.toText(), "[recent]\n0=/tmp/a [settings]  skin=x\n");
}

TEST(IniFile, SavesUtf8WithBomAndLoadsItBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath("x.ini");
    IniFile ini;
    ini.setValue("viewing", "thousandsSep", QString::fromUtf8("\u00A0"));
    ASSERT_TRUE(ini.save(file));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("\xEF\xBB\xBF[viewing]"));
    IniFile back;
    ASSERT_TRUE(back.load(file));
    EXPECT_EQ(back.value("viewing", "thousandsSep"), QString::fromUtf8("\u00A0"));
    // A failed load leaves no sections at all, so the data loaded before is gone.
    EXPECT_FALSE(back.load(dir.filePath("missing.ini")));
    EXPECT_TRUE(back.sections().isEmpty());
}

TEST(IniFile, BinaryGarbageGivesNoEntries) {
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) % 251));
    IniFile ini;
    // 4096 bytes cycling through values 0 to 250 are read as Latin-1, and must not produce a
    // misc/zoom entry.
    ini.parse(QString::fromLatin1(junk));
    EXPECT_EQ(ini.value("misc", "zoom", "100"), "100");
}

} // namespace
