/*
 * Tests for the program's settings: where LoadAppOptions and setAppFolders place the data,
 * configuration, user and temporary folders, how SaveAppOptions lays out and writes back the ini
 * file, and how broken, binary or huge settings files fall back to defaults. Each test gets a fake
 * program under a temporary folder from SetUp, writes the ini text it needs, loads, often saves,
 * and reads the saved file back with IniFile. The tests change the global AppOptions, RecentFiles,
 * DefaultUsedFiles and IgnoreList, and the tests that change XDG environment variables restore
 * them themselves.
 */
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "engine/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program laid out like the build: <root>/a/b/bin/vexal with its data
// folders, so paths three folders up from the program exist too.
class AppOptionsTest : public testing::Test {
protected:
    // Members are initialised in declaration order, so dir must stay first: root, bin, program and
    // ini are all built from it.
    QTemporaryDir dir;
    QString root = dir.path() + "/";
    QString bin = root + "a/b/bin/";
    QString program = bin + "vexal";
    QString ini = bin + "vexal.ini";

    // The skins folder beside the program is what makes it count as a program beside its data, as
    // the installed-program test shows.
    void SetUp() override {
        for (const char* sub : {"skins", "docs/samples", "library"})
            QDir().mkpath(bin + sub);
        touch(program);
    }
    // Creates an empty file, truncating an existing one; the ASSERT ends only this helper.
    void touch(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void writeIni(const QString& text) {
        ASSERT_TRUE(WriteTextFile(text, ini, TextEncoding::Utf8, true));
    }
    QString iniText() {
        QString text;
        // EXPECT, not ASSERT, so a failed read is reported and the text returned is empty.
        EXPECT_TRUE(ReadTextFile(ini, text, true));
        return text;
    }
    IniFile savedIni() {
        IniFile file;
        file.load(ini);
        return file;
    }
    void load() { LoadAppOptions(program, ini); }
};

// help, temp and snippets are derived even though SetUp never creates them; the configuration
// folder is the program's own, and _VeryFirstStart is true because no ini existed.
TEST_F(AppOptionsTest, FoldersFollowTheProgram) {
    load();
    EXPECT_EQ(AppOptions.AppExeFile, program);
    EXPECT_EQ(AppOptions.AppExeFolder, bin);
    EXPECT_EQ(AppOptions.FolderSkins, bin + "skins/");
    EXPECT_EQ(AppOptions.FolderDocs, bin + "docs/");
    EXPECT_EQ(AppOptions.FolderSamples, bin + "docs/samples/");
    EXPECT_EQ(AppOptions.FolderSnippets, bin + "docs/snippets/");
    EXPECT_EQ(AppOptions.FolderLibrary, bin + "library/");
    EXPECT_EQ(AppOptions.FolderHelp, bin + "help/");
    EXPECT_EQ(AppOptions.FolderTemp, bin + "temp/");
    EXPECT_EQ(AppOptions.FolderConfig, bin);
    EXPECT_EQ(AppOptions.SettingsFile, ini);
    EXPECT_EQ(AppOptions.ResultChar, QChar('\t'));
    EXPECT_TRUE(AppOptions._VeryFirstStart);
}

// A program folder that cannot be written (here: one that does not exist,
// which even root cannot write into) sends the settings to the XDG folder.
TEST_F(AppOptionsTest, UnwritableProgramFolderWritesUnderXdgFolders) {
    // The previous value is put back once loading and saving are done.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (root + "config").toUtf8());
    const QString installed = root + "opt/vexal/bin/";
    // The installed program path is never created, so its folder cannot be written.
    LoadAppOptions(installed + "vexal");
    EXPECT_TRUE(SaveAppOptions());
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(AppOptions.FolderConfig, root + "config/vexal/");
    EXPECT_EQ(AppOptions.SettingsFile, root + "config/vexal/vexal.ini");
    EXPECT_EQ(AppOptions.FolderSkins, installed + "skins/");
    EXPECT_TRUE(QFile::exists(root + "config/vexal/vexal.ini"));
    // Saving did not create the program folder.
    EXPECT_FALSE(QFileInfo::exists(installed));
}

// An installed program (<prefix>/bin/vexal with its data in
// <prefix>/share/vexal/) reads the data from there and writes under the XDG
// folders, even where it could write beside itself (~/.local/bin).
TEST_F(AppOptionsTest, InstalledProgramReadsShareAndWritesUnderXdgFolders) {
    const QString prefix = root + "prefix/";
    for (const char* sub : {"bin", "share/vexal/skins", "share/vexal/library"})
        QDir().mkpath(prefix + sub);
    // xdg0, xdg1 and xdg2 go to the config, data and cache variables in that order, so config
    // lands under xdg0, user data and user library under xdg1, temp under xdg2.
    const char* names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = qgetenv(names[i]);
        qputenv(names[i], (root + "xdg" + QString::number(i)).toUtf8());
    }
    // Only the folders are worked out here; no ini is read.
    setAppFolders(AppOptions, prefix + "bin/vexal");
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], saved[i]);
    EXPECT_EQ(AppOptions.AppExeFolder, prefix + "bin/");
    EXPECT_EQ(AppOptions.FolderData, prefix + "share/vexal/");
    EXPECT_EQ(AppOptions.FolderSkins, prefix + "share/vexal/skins/");
    EXPECT_EQ(AppOptions.FolderLibrary, prefix + "share/vexal/library/");
    EXPECT_EQ(AppOptions.FolderSamples, prefix + "share/vexal/docs/samples/");
    EXPECT_EQ(AppOptions.FolderConfig, root + "xdg0/vexal/");
    EXPECT_EQ(AppOptions.FolderUserData, root + "xdg1/vexal/");
    EXPECT_EQ(AppOptions.FolderTemp, root + "xdg2/vexal/temp/");
    EXPECT_EQ(AppOptions.FolderUserLibrary, root + "xdg1/vexal/library/");
    EXPECT_EQ(userLibraryFolder(), AppOptions.FolderUserLibrary);
    // The user library comes first, then the shared one.
    EXPECT_EQ(libraryFolders(),
              QStringList({root + "xdg1/vexal/library/", prefix + "share/vexal/library/"}));

    // A program beside its own data is not an installed one.
    QDir().mkpath(prefix + "bin/skins");
    // The XDG variables are back to their old values by now; with bin/skins present the data and
    // configuration are beside the program and only its own library is listed.
    setAppFolders(AppOptions, prefix + "bin/vexal");
    EXPECT_EQ(AppOptions.FolderData, prefix + "bin/");
    EXPECT_EQ(AppOptions.FolderConfig, prefix + "bin/");
    EXPECT_EQ(libraryFolders(), QStringList({prefix + "bin/library/"}));
}

// A new file starts with a UTF-8 byte order mark and the [settings] section; underscores in
// written values stand for blanks, as ResultIndicatorUnderscoresAreBlanks shows.
TEST_F(AppOptionsTest, NewFileHasTheSectionOrderBomAndDefaults) {
    load();
    EXPECT_TRUE(SaveAppOptions());
    QFile raw(ini);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("\xEF\xBB\xBF[settings]\n"));
    const IniFile file = savedIni();
    EXPECT_EQ(file.sections(),
              QStringList({"settings", "viewing", "misc", "charts", "recent", "uses", "ignore"}));
    EXPECT_EQ(file.value("misc", "resultInd"), "=_");
    EXPECT_EQ(file.value("viewing", "thousandsSep"), "_");
    EXPECT_EQ(file.value("misc", "roundingKind"), "2");
    EXPECT_EQ(file.value("misc", "resultTabAlignRight"), "1");
    EXPECT_EQ(file.value("misc", "eNotation"), "0");
    EXPECT_EQ(file.value("charts", "valueLables"), "1");
    EXPECT_EQ(file.value("settings", "skin"), "");
    EXPECT_EQ(file.value("settings", "printSkin"), "Light");
}

// A settings file that cannot be written says why and leaves the file as it
// was: a folder where the file should be, or a file where its folder should
// be (both fail for every user, root too).
TEST_F(AppOptionsTest, ASettingsFileThatCannotBeWrittenSaysWhy) {
    writeIni("[misc]\nzoom=120\n");
    load();
    AppOptions.Zoom = 150;
    // The first target is a folder where the file should be; the second puts the file inside ini,
    // which is a file.
    const QString folderInTheWay = bin + "taken.ini";
    QDir().mkpath(folderInTheWay);
    for (const QString& target : {folderInTheWay, ini + "/vexal.ini"}) {
        AppOptions.SettingsFile = target;
        const FileResult saved = SaveAppOptions();
        EXPECT_FALSE(saved) << target.toStdString();
        EXPECT_EQ(saved.failure, FileFailure::Unwritable);
        EXPECT_FALSE(saved.error.isEmpty());
    }
    // The real ini still holds zoom 120 although Zoom was set to 150: neither failed save wrote
    // there.
    EXPECT_EQ(savedIni().value("misc", "zoom"), "120");
}

TEST_F(AppOptionsTest, ExistingFileKeepsItsOrderAndGainsMissingKeys) {
    // The comment before any section forms a section named "", which stays first; the file's own
    // sections keep their order and the missing ones follow.
    writeIni("; my settings\n[misc]\nzoom=120\nunknownKey=kept\n[settings]\nlang=de\n");
    load();
    EXPECT_FALSE(AppOptions._VeryFirstStart);
    EXPECT_EQ(AppOptions.Zoom, 120);
    EXPECT_EQ(AppOptions.LangCode, "de");
    EXPECT_TRUE(SaveAppOptions());
    const IniFile file = savedIni();
    EXPECT_EQ(file.sections(), QStringList({"", "misc", "settings", "viewing", "charts", "recent",
                                            "uses", "ignore"}));
    EXPECT_TRUE(iniText().startsWith("; my settings\n"));
    // Only the first two keys are checked: the file's keys keep their order, with the unknown key
    // kept and missing keys such as autoCalcInterval added.
    EXPECT_EQ(file.keys("misc").mid(0, 2), QStringList({"zoom", "unknownKey"}));
    EXPECT_EQ(file.value("misc", "unknownKey"), "kept");
    EXPECT_TRUE(file.hasKey("misc", "autoCalcInterval"));
}

// Every stored field changed from its default survives a save and a load.
TEST_F(AppOptionsTest, EveryStoredFieldRoundTrips) {
    // Ocean.skin must exist, since a missing skin falls back to an empty name as
    // SkinIsSelectedByNameAndMissingOneFallsBack shows.
    touch(bin + "skins/Ocean.skin");
    touch(bin + "docs/last.vxlx");
    load();
    TAppOptions& o = AppOptions;
    o.RegionalSettings = {QChar(','), QChar('.'), "dd.MM.yyyy"};
    o.FormRect = {-10, 20, 810, 620};
    o.FormMax = true;
    o.RoundingKind = rkMillions;
    o.ENotation = true;
    o.Skin.Name = "Ocean";
    o.printSkin = "Paper";
    o.LangCode = "cs";
    o.ShowSingleSheet = o.ShowHorzScrollbar = o.HomePageOnStart = true;
    o.LineSpacing = 1;
    o.FontName = "DejaVu Sans Mono";
    o.TBFontName = "Noto Sans";
    o.LBFontName = "Liberation Mono";
    o.FontSize = 13;
    o.TBFontSize = 9;
    o.LBFontSize = 10;
    o.Zoom = 150;
    o.LastFileName = bin + "docs/last.vxlx";
    o.LastFileModified = true;
    o.ResultInd = QString::fromUtf8("\u2192 ");
    o.ResultTabMinSize = 80;
    o.ResultTabAlignRight = false;
    o.SuggestPnlSize = 250;
    o.SuggestPnlShow = o.ButtonsPnlShow = true;
    o.ButtonsPnlCfg = "Scientific";
    o.ButtonsPnlPos = 3;
    o.ButtonsPnlClr = -1;
    o.TotalsBold = false;
    o.InputNumbParsing = o.ShowHiddenPages = true;
    o.AutoCalcInterval = 0;
    o.AddUSEsDest = audTopOfHidden;
    o.AutoSrcFormat = o.UseUnits = true;
    o.UseCurrencies = o.UsePasteCorrections = o.CheckPastedCurrSymb = false;
    o.UseEmoticons = true;
    o.AskForReplace = false;
    o.SkipHomePageFromTab = o.UseMainMenu = true;
    o.ShowTabs = o.ShowPageDots = o.OpenAtCursorInNewWindow = o.CheckUpdatesOnStart = false;
    o.PrintToPDF = o.LibraryAsMenu = true;
    o.Charts_Curves = o.Charts_ValueLabels = false;
    o.RatesBaseUrl = "https://rates.example/v1/";
    o.LibraryBaseUrl = "https://lib.example/";
    // Taken before the lists are set, which are separate globals checked on their own below.
    const TAppOptions before = AppOptions;
    RecentFiles = {program};
    DefaultUsedFiles = {"finance.vxlx", "units.vxlx"};
    IgnoreList = {"a", "B"};
    EXPECT_TRUE(SaveAppOptions());
    load();
    const TAppOptions& a = AppOptions;
// Streams the field name so a failure says which field differs.
#define SAME(field) EXPECT_EQ(a.field, before.field) << #field
    SAME(RegionalSettings.DecimalSeparator);
    SAME(RegionalSettings.ThousandSeparator);
    SAME(RegionalSettings.ShortDateFormat);
    SAME(FormRect.Left);
    SAME(FormRect.Top);
    SAME(FormRect.Right);
    SAME(FormRect.Bottom);
    SAME(FormMax);
    SAME(RoundingKind);
    SAME(ENotation);
    SAME(Skin.Name);
    SAME(printSkin);
    SAME(LangCode);
    SAME(ShowSingleSheet);
    SAME(ShowHorzScrollbar);
    SAME(HomePageOnStart);
    SAME(LineSpacing);
    SAME(FontName);
    SAME(TBFontName);
    SAME(LBFontName);
    SAME(FontSize);
    SAME(TBFontSize);
    SAME(LBFontSize);
    SAME(Zoom);
    SAME(LastFileName);
    SAME(LastFileModified);
    SAME(ResultInd);
    SAME(ResultTabMinSize);
    SAME(ResultTabAlignRight);
    SAME(SuggestPnlSize);
    SAME(SuggestPnlShow);
    SAME(ButtonsPnlShow);
    SAME(ButtonsPnlCfg);
    SAME(ButtonsPnlPos);
    SAME(ButtonsPnlClr);
    SAME(TotalsBold);
    SAME(InputNumbParsing);
    SAME(ShowHiddenPages);
    SAME(AutoCalcInterval);
    SAME(AddUSEsDest);
    SAME(AutoSrcFormat);
    SAME(UseUnits);
    SAME(UseCurrencies);
    SAME(UsePasteCorrections);
    SAME(CheckPastedCurrSymb);
    SAME(UseEmoticons);
    SAME(AskForReplace);
    SAME(SkipHomePageFromTab);
    SAME(UseMainMenu);
    SAME(ShowTabs);
    SAME(ShowPageDots);
    SAME(OpenAtCursorInNewWindow);
    SAME(CheckUpdatesOnStart);
    SAME(PrintToPDF);
    SAME(LibraryAsMenu);
    SAME(Charts_Curves);
    SAME(Charts_ValueLabels);
    SAME(RatesBaseUrl);
    SAME(LibraryBaseUrl);
#undef SAME
    EXPECT_EQ(RecentFiles, QStringList({program}));
    EXPECT_EQ(DefaultUsedFiles, QStringList({"finance.vxlx", "units.vxlx"}));
    EXPECT_EQ(IgnoreList, QStringList({"a", "B"}));
    // The last file is stored relative to the program folder, and the blank in the indicator is
    // written as '_'.
    EXPECT_EQ(savedIni().value("misc", "lastFileName"), "docs/last.vxlx");
    EXPECT_EQ(savedIni().value("misc", "resultInd"), QString::fromUtf8("\u2192_"));
}

// thousands and decimal are the separators expected after loading; writtenThousands and
// writtenDecimal are the values expected in the saved file.
struct SeparatorCase {
    const char* name;
    const char* viewing; // the [viewing] section's lines
    QChar thousands;
    QChar decimal;
    const char* writtenThousands;
    const char* writtenDecimal;
};

// Built on AppOptionsTest so each case gets its own fresh fake program.
class SeparatorTest : public AppOptionsTest, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorTest, ReadsAndWritesBack) {
    const SeparatorCase& c = GetParam();
    writeIni(QString("[viewing]\n") + c.viewing);
    load();
    EXPECT_EQ(AppOptions.RegionalSettings.ThousandSeparator, c.thousands);
    EXPECT_EQ(AppOptions.RegionalSettings.DecimalSeparator, c.decimal);
    EXPECT_TRUE(SaveAppOptions());
    EXPECT_EQ(savedIni().value("viewing", "thousandsSep"), c.writtenThousands);
    EXPECT_EQ(savedIni().value("viewing", "decimalSep"), c.writtenDecimal);
}

// Traced: an empty thousandsSep gives a null character, written back empty; "_" gives a blank,
// written back as "_"; ".x" and ",," keep only their first character; an empty decimalSep gives
// '.'; without the keys the separators are a blank and '.'. The lambda turns each case name into
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, SeparatorTest,
    testing::Values(
        SeparatorCase{"EmptyMeansNone", "thousandsSep=\ndecimalSep=,\n", QChar(), QChar(','), "",
                      ","},
        SeparatorCase{"UnderscoreIsBlank", "thousandsSep=_\n", QChar(' '), QChar('.'), "_", "."},
        SeparatorCase{"FirstCharacterCounts", "thousandsSep=.x\ndecimalSep=,,\n", QChar('.'),
                      QChar(','), ".", ","},
        SeparatorCase{"EmptyDecimalIsDot", "decimalSep=\n", QChar(' '), QChar('.'), "_", "."},
        SeparatorCase{"NoKeysKeepBlank", "fmtDate=d.M.yyyy\n", QChar(' '), QChar('.'), "_", "."}),
    [](const auto& info) { return std::string(info.param.name); });

// With no ini, the regional thousands separator is a blank and the date format is not empty, while
// _FS keeps '.' and no thousands separator; fmtDate then sets the short date format.
TEST_F(AppOptionsTest, SystemDefaultsForRegionalAndNeutralFormats) {
    load();
    EXPECT_EQ(AppOptions.RegionalSettings.ThousandSeparator, QChar(' '));
    EXPECT_FALSE(AppOptions.RegionalSettings.ShortDateFormat.isEmpty());
    EXPECT_EQ(AppOptions._FS.DecimalSeparator, QChar('.'));
    EXPECT_TRUE(AppOptions._FS.ThousandSeparator.isNull());
    writeIni("[viewing]\nfmtDate=d.M.yyyy\n");
    load();
    EXPECT_EQ(AppOptions.RegionalSettings.ShortDateFormat, "d.M.yyyy");
}

TEST_F(AppOptionsTest, ResultIndicatorUnderscoresAreBlanks) {
    // "→_" is read as "→ ", and " = " is written as "_=_".
    writeIni(QString::fromUtf8("[misc]\nresultInd=\u2192_\n"));
    load();
    EXPECT_EQ(AppOptions.ResultInd, QString::fromUtf8("\u2192 "));
    AppOptions.ResultInd = " = ";
    EXPECT_TRUE(SaveAppOptions());
    EXPECT_EQ(savedIni().value("misc", "resultInd"), "_=_");
}

// Twenty existing files, each value padded with spaces; entry 20 names a missing file and entry 21
// is empty.
TEST_F(AppOptionsTest, RecentFilesReadWholeDropMissingAndWriteSixteen) {
    QString text = "[recent]\n";
    for (int i = 0; i < 20; ++i) {
        touch(bin + QString("docs/f%1.vxlx").arg(i));
        text += QString("%1= docs/f%1.vxlx \n").arg(i);
    }
    text += "20=docs/gone.vxlx\n21=\n";
    writeIni(text);
    load();
    // All twenty survive loading, trimmed and resolved against the program folder, while the
    // missing and empty entries are dropped.
    ASSERT_EQ(RecentFiles.size(), 20);
    EXPECT_EQ(RecentFiles.first(), bin + "docs/f0.vxlx");
    EXPECT_EQ(RecentFiles.last(), bin + "docs/f19.vxlx");
    EXPECT_TRUE(SaveAppOptions());
    const QStringList written = savedIni().values("recent");
    // Saving writes only the first sixteen, under keys "0" to "15".
    ASSERT_EQ(written.size(), 16);
    EXPECT_EQ(written.first(), "docs/f0.vxlx");
    EXPECT_EQ(savedIni().keys("recent").last(), "15");
}

// root is three folders above bin; a file there is stored absolute, while one under bin is stored
// relative.
TEST_F(AppOptionsTest, StoredPathsAreRelativeToTheProgramUnlessFarAway) {
    touch(root + "far.vxlx");
    touch(bin + "docs/near.vxlx");
    writeIni("[misc]\nlastFileName=  docs/near.vxlx \n[recent]\n0=" + root +
             "far.vxlx\n1=../bin/docs/near.vxlx\n");
    load();
    // Values are trimmed and read against the program folder, so "../bin/docs/near.vxlx" resolves
    // to bin + "docs/near.vxlx".
    EXPECT_EQ(AppOptions.LastFileName, bin + "docs/near.vxlx");
    EXPECT_EQ(RecentFiles, QStringList({root + "far.vxlx", bin + "docs/near.vxlx"}));
    AppOptions.LastFileName = root + "far.vxlx";
    EXPECT_TRUE(SaveAppOptions());
    EXPECT_EQ(savedIni().value("misc", "lastFileName"), root + "far.vxlx");
    EXPECT_EQ(savedIni().values("recent"), QStringList({root + "far.vxlx", "docs/near.vxlx"}));
}

TEST_F(AppOptionsTest, UsesKeepStoredFormIgnoreListIsSortedUnique) {
    // The [uses] entries are kept exactly as stored, duplicates and order included; the [ignore]
    // entries are sorted case-insensitively with case-insensitive duplicates dropped, keeping
    // "Alpha", which came first.
    writeIni("[uses]\n0=b.vxlx\n1=A.vxlx\n2=b.vxlx\n[ignore]\n0=zeta\n1=Alpha\n2=alpha\n3=beta\n");
    load();
    EXPECT_EQ(DefaultUsedFiles, QStringList({"b.vxlx", "A.vxlx", "b.vxlx"}));
    EXPECT_EQ(IgnoreList, QStringList({"Alpha", "beta", "zeta"}));
    // A case-insensitive match is refused with false; a new name is inserted in sorted place and
    // true returned.
    EXPECT_FALSE(addSortedUnique(IgnoreList, "ZETA"));
    EXPECT_TRUE(addSortedUnique(IgnoreList, "Gamma"));
    EXPECT_EQ(IgnoreList, QStringList({"Alpha", "beta", "Gamma", "zeta"}));
}

TEST_F(AppOptionsTest, LibraryFileListIsSortedWithTheLibraryFolder) {
    // The list mixes CRLF and LF line ends, a backslash path and a blank line; loading yields
    // three entries with forward slashes, under the library folder, and " a.VXLX" is not among
    // them.
    ASSERT_TRUE(
        WriteTextFile("b.vxlx\r\nA.vxlx\nsub\\c.vxlx\n\n a.VXLX\n", bin + "library/__files.lst"));
    load();
    EXPECT_EQ(LibraryFiles, QStringList({bin + "library/A.vxlx", bin + "library/b.vxlx",
                                         bin + "library/sub/c.vxlx"}));
}

TEST_F(AppOptionsTest, SkinIsSelectedByNameAndMissingOneFallsBack) {
    // The colour is read as 0xFFFFFF.
    ASSERT_TRUE(WriteTextFile("[skin]\nappBackground=#FFFFFF\n", bin + "skins/Light.skin"));
    writeIni("[settings]\nskin=Light\n");
    load();
    EXPECT_EQ(AppOptions.Skin.Name, "Light");
    EXPECT_EQ(AppOptions.Skin.appBackground, 0xFFFFFFu);
    writeIni("");
    load(); // "Dark" by default, and there is no Dark.skin here
    EXPECT_EQ(AppOptions.Skin.Name, "");
    EXPECT_EQ(AppOptions.Skin.appBackground, TAppSkin{}.appBackground);
}

TEST_F(AppOptionsTest, RetiredSamplesAreDeleted) {
    // Loading deletes the two named samples and leaves other files in the samples folder.
    touch(bin + "docs/samples/vexal.bonity-index.vxlx");
    touch(bin + "docs/samples/vexal.break-even-point2.vxlx");
    touch(bin + "docs/samples/keep.vxlx");
    load();
    QStringList left;
    ListFiles(bin + "docs/samples", left);
    EXPECT_EQ(left, QStringList({bin + "docs/samples/keep.vxlx"}));
}

// Defaults of the record for the keys a broken file may hold.
void expectDefaults() {
    // A default-constructed record gives the expected defaults.
    const TAppOptions d;
    EXPECT_EQ(AppOptions.Zoom, d.Zoom);
    EXPECT_EQ(AppOptions.FontSize, d.FontSize);
    EXPECT_EQ(AppOptions.RoundingKind, d.RoundingKind);
    EXPECT_EQ(AppOptions.AddUSEsDest, d.AddUSEsDest);
    EXPECT_EQ(AppOptions.ButtonsPnlPos, d.ButtonsPnlPos);
    EXPECT_EQ(AppOptions.TotalsBold, d.TotalsBold);
    EXPECT_EQ(AppOptions.ResultInd, d.ResultInd);
    EXPECT_EQ(AppOptions.Skin.appBackground, TAppSkin{}.appBackground);
}

TEST_F(AppOptionsTest, MalformedValuesKeepTheDefaults) {
    // Broken section header, out-of-range and non-numeric numbers, "yes" for a flag, a line with
    // no key and a skin path leading out of the skins folder: every affected option keeps its
    // default.
    writeIni("[misc\nzoom=5000\n[misc]\nzoom=abc\nfontSize=-3\nroundingKind=99\naddUSEsDest=-1\n"
             "btnsPnlPos=7\ntotalsBold=yes\n=orphan\n[settings]\nskin=../../../../etc/passwd\n");
    load();
    expectDefaults();
}

TEST_F(AppOptionsTest, BinarySettingsFileGivesDefaultsAndIsReplacedOnSave) {
    // The explicit length 20 keeps the embedded zero bytes that the C string would otherwise end
    // at; 5000 more arbitrary bytes follow.
    QByteArray junk("\x00\x01[misc]\nzoom=250\n\xFF\xFE\x00", 20);
    for (int i = 0; i < 5000; ++i)
        junk.append(char((i * 131) % 256));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(junk);
    file.close();
    load();
    expectDefaults();
    EXPECT_TRUE(SaveAppOptions());
    // The saved file replaces the junk entirely: no zero characters and [settings] first.
    EXPECT_FALSE(iniText().contains(QChar(0)));
    EXPECT_TRUE(iniText().startsWith("[settings]"));
}

TEST_F(AppOptionsTest, HugeRecentListIsReadAndTrimmedOnSave) {
    // The 5000 odd entries name one existing file and the even ones a missing file: missing files
    // are dropped on reading, but entries naming the same file are all kept.
    touch(bin + "docs/x.vxlx");
    QString text = "[recent]\n";
    for (int i = 0; i < 10000; ++i)
        text += QString("%1=%2\n").arg(i).arg(i % 2 ? "docs/x.vxlx" : "docs/missing.vxlx");
    writeIni(text);
    load();
    EXPECT_EQ(RecentFiles.size(), 5000);
    EXPECT_TRUE(SaveAppOptions());
    EXPECT_EQ(savedIni().values("recent").size(), 16);
}

// An empty rates address falls back to the built-in default; a non-empty library address is kept
// as written.
TEST_F(AppOptionsTest, EmptyServiceAddressesMeanTheBuiltInOnes) {
    writeIni("[misc]\nratesBaseUrl=\nlibraryBaseUrl=https://mirror.example/lib/\n");
    load();
    EXPECT_EQ(AppOptions.RatesBaseUrl, TAppOptions{}.RatesBaseUrl);
    EXPECT_EQ(AppOptions.LibraryBaseUrl, "https://mirror.example/lib/");
}

} // namespace
