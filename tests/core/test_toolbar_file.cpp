/*
 * Checks the toolbar code end to end. layoutToolbar turns bracketed captions into key rectangles.
 * correctToolbarDefinitions and toolbarDefinition find the command behind a caption, and
 * splitToolbarCommand breaks a command into brace tokens. Name helpers map predefined file names
 * to display names and paths. Layout and lookup cases run on lines already passed through
 * correctToolbarDefinitions, the same correction readToolbarFile applies. A fixture points the
 * library folder at a temporary directory for the file tests, and two tests fix how key colours
 * follow the command.
 */
#include "core/settings/toolbar_file.h"
#include "support_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// H = 20 gives S = 12, G = 5 and R = 36; the first row is at y = 40.
constexpr int H = 20;

// Each key becomes caption:left,top,widthxheight, with a trailing s for a small key, and keys are
// joined by spaces. A whole layout then compares as one string, such as 7:0,40,31x36.
QString describe(const TToolbarLayout& layout) {
    QStringList keys;
    for (const TToolbarKey& key : layout.keys)
        keys.append(QStringLiteral("%1:%2,%3,%4x%5%6")
                        .arg(key.caption)
                        .arg(key.left)
                        .arg(key.top)
                        .arg(key.width)
                        .arg(key.height)
                        .arg(key.small ? QStringLiteral("s") : QString()));
    return keys.join(u' ');
}

// One table row: the test name, the definition lines and the expected describe() text.
struct LayoutCase {
    const char* name;
    QStringList lines;
    const char* keys;
};

class ToolbarLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Every case uses H = 20 and zero paddings. Keys 31 wide sit 48 apart, and rows sit 40 apart
// starting at y = 40.
TEST_P(ToolbarLayoutTest, PlacesTheKeys) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(describe(layoutToolbar(correctToolbarDefinitions(c.lines), H, 0, 0)),
              QString::fromUtf8(c.keys));
}

// A "[ ]" under "+" lengthens it by one row pitch, 36 + 40 = 76, and two blanks give 116. A blank
// line adds 25 instead of 40, so the next row moves from 80 to 105. Empty brackets and a blank key
// with nothing above add no key but still move the keys after them.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolbarLayoutTest,
    testing::Values(
        LayoutCase{"BlankKeyLengthensTheKeyAbove",
                   {"[7] [8] [9] [+]", "[4] [5] [6] [ ]"},
                   "7:0,40,31x36 8:48,40,31x36 9:96,40,31x36 +:144,40,31x76 "
                   "4:0,80,31x36 5:48,80,31x36 6:96,80,31x36"},
        LayoutCase{"TwoBlankRowsLengthenTwice",
                   {"[1] [=]", "[2] [ ]", "[3] [ ]"},
                   "1:0,40,31x36 =:48,40,31x116 2:0,80,31x36 3:0,120,31x36"},
        LayoutCase{"KeysAfterABlankStayInTheirColumns",
                   {"[1] [2] [3]", "[4] [ ] [6]"},
                   "1:0,40,31x36 2:48,40,31x76 3:96,40,31x36 4:0,80,31x36 6:96,80,31x36"},
        LayoutCase{"LeadingBlankShiftsTheRowByS", {"[1]", " [4]"}, "1:0,40,31x36 4:12,80,31x36"},
        LayoutCase{"BlankLineMakesASmallerGap", {"[1]", "", "[2]"}, "1:0,40,31x36 2:0,105,31x36"},
        LayoutCase{"WhiteSpaceLineIsBlank", {"[1]", " \t ", "[2]"}, "1:0,40,31x36 2:0,105,31x36"},
        LayoutCase{"DefinitionLinesTakeARow", {"x=1", "[x]"}, "x:0,80,31x36"},
        LayoutCase{"FunctionKeyIsSmallAndNarrower",
                   {"[sqrt] [1/x]", "sqrt = sqrt()", "1/x=1/"},
                   "sqrt:0,40,55x36s 1/x:72,40,55x36s"},
        LayoutCase{"PowerAndTildeKeysAreSmall", {"[x^2][~~]"}, "x^2:0,40,55x36s ~~:60,40,43x36s"},
        LayoutCase{"WidthCountsTheUntrimmedText", {"[ 0 ]"}, "0:0,40,55x36"},
        LayoutCase{"MissingBracketTakesTheRest", {"[1] [abc"}, "1:0,40,31x36 abc:48,40,55x36"},
        LayoutCase{"EmptyBracketsAreIgnored", {"[] [1]"}, "1:12,40,31x36"},
        LayoutCase{"BlankKeyWithNothingAboveIsDropped", {"[ ] [1]"}, "1:48,40,31x36"},
        LayoutCase{"TextOutsideBracketsIsSpace", {"ab]cd[1]"}, "1:60,40,31x36"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A negative height gives the same 31x36 keys. The last two arguments shift every key right by 32
// and down by 10, so the first row sits at y = 50. widest comes back as 116 for the first row,
// whose second key ends at 111.
TEST(ToolbarLayout, WidestRowAndPaddings) {
    const TToolbarLayout layout = layoutToolbar({"[1] [2]", "[3]"}, -H, 32, 10);
    EXPECT_EQ(describe(layout), "1:32,50,31x36 2:80,50,31x36 3:32,90,31x36");
    EXPECT_EQ(layout.widest, 116);
    EXPECT_TRUE(layoutToolbar({}, H, 32, 0).keys.empty());
}

// 300 rows of 10 keys give 3000 keys, and the list stops at exactly kMaxToolbarKeys. The last key
// kept is "10", so the cut falls at the end of a row.
TEST(ToolbarLayout, KeysBeyondTheLimitAreLeftOut) {
    const QStringList rows(300, QString("[1] [2] [3] [4] [5] [6] [7] [8] [9] [10]"));
    const TToolbarLayout layout = layoutToolbar(rows, H, 0, 0);
    ASSERT_EQ(layout.keys.size(), kMaxToolbarKeys);
    EXPECT_EQ(layout.keys.back().caption, "10");
}

struct DefinitionCase {
    QStringList lines;
    const char* name;
    const char* command;
};

class ToolbarDefinitionTest : public testing::TestWithParam<DefinitionCase> {};

TEST_P(ToolbarDefinitionTest, FindsTheCommand) {
    const DefinitionCase& c = GetParam();
    EXPECT_EQ(toolbarDefinition(correctToolbarDefinitions(c.lines), QString::fromUtf8(c.name)),
              QString::fromUtf8(c.command))
        << c.lines.join(u'|').toStdString();
}

// One blank after '=' is dropped and a second is kept, so '7=  7' gives ' 7'. Blanks before '='
// and around the name looked up are ignored, and only the first '=' splits. A bracketed line or an
// empty name gives no command.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolbarDefinitionTest,
    testing::Values(DefinitionCase{{"7 = 7"}, "7", "7"}, DefinitionCase{{"7=7"}, "7", "7"},
                    DefinitionCase{{"7= 7"}, "7", "7"}, DefinitionCase{{"7=  7"}, "7", " 7"},
                    DefinitionCase{{"7  = 7"}, "7", "7"}, DefinitionCase{{"7 =7"}, " 7 ", "7"},
                    DefinitionCase{{"pi=pi", "p=x"}, "p", "x"},
                    DefinitionCase{{"a=b=c"}, "a", "b=c"}, DefinitionCase{{"[7=8]"}, "7", ""},
                    DefinitionCase{{"x="}, "x", ""}, DefinitionCase{{"=1"}, "", ""},
                    DefinitionCase{{"7=7"}, "8", ""}));

// Brace groups become tokens of their own between runs of plain text. A '}' ahead of any '{', or
// an unclosed '{', leaves the whole command as one token, and an empty command gives none.
TEST(ToolbarCommand, SplitsIntoTokens) {
    const struct {
        const char* command;
        QStringList tokens;
    } cases[] = {
        {"{clear}{crlf}", {"{clear}", "{crlf}"}},
        {"12{crlf}", {"12", "{crlf}"}},
        {"x{copy}y", {"x", "{copy}", "y"}},
        {"a}b{c}", {"a}b{c}"}},
        {"{abc", {"{abc"}},
        {"sqrt()", {"sqrt()"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitToolbarCommand(QString::fromUtf8(c.command)), c.tokens) << c.command;
}

// Predefined toolbars match regardless of case, folder or extension, and an empty name stands for
// Standard. A name that is not predefined gives empty strings, but ToolbarPath trims it, keeps its
// case and adds .vxlb.
TEST(ToolbarNames, PredefinedNamesMapBothWays) {
    EXPECT_EQ(ToolbarDisplayName(""), "Standard");
    EXPECT_EQ(ToolbarDisplayName("__SCIENT.vxlb"), "Scientific");
    EXPECT_EQ(ToolbarDisplayName("/some/where/__prog.vxlb"), "Programming");
    EXPECT_EQ(ToolbarDisplayName("__exchng"), "Exchange rates");
    EXPECT_EQ(ToolbarDisplayName("mine.vxlb"), "");
    EXPECT_EQ(ToolbarFileName(""), "__default.vxlb");
    EXPECT_EQ(ToolbarFileName("standard"), "__default.vxlb");
    EXPECT_EQ(ToolbarFileName("Exchange Rates"), "__exchng.vxlb");
    EXPECT_EQ(ToolbarFileName("Mine"), "");
    EXPECT_EQ(ToolbarPath(" Mine "), toolbarFolder() + "Mine.vxlb");
    EXPECT_EQ(ToolbarPath("Scientific"), toolbarFolder() + "__scient.vxlb");
    EXPECT_EQ(ToolbarPath(""), toolbarFolder() + "__default.vxlb");
    EXPECT_TRUE(isPredefinedToolbar(""));
    EXPECT_TRUE(isPredefinedToolbar("__prog"));
    EXPECT_FALSE(isPredefinedToolbar("Mine"));
}

// AppOptions.FolderLibrary points at a fresh temporary directory for each test and gets its saved
// value back afterwards.
class ToolbarFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved = AppOptions.FolderLibrary;
        AppOptions.FolderLibrary = dir.path() + u'/';
    }
    void TearDown() override { AppOptions.FolderLibrary = saved; }
    QTemporaryDir dir;
    QString saved;
};

// Only .vxlb files are listed, including one in a subfolder, each by base name; the default file
// shows as Standard.
TEST_F(ToolbarFolder, ListsTheToolbarFilesWithTheirNames) {
    EXPECT_TRUE(ListToolbars().isEmpty());
    for (const char* file : {"__default.vxlb", "mine.vxlb", "more/other.vxlb", "notes.txt"})
        writeTestFile(toolbarFolder() + file, "[1]\n");
    EXPECT_EQ(ListToolbars(), QStringList({"Standard", "mine", "other"}));
}

// The written file starts with a UTF-8 byte order mark. Reading drops the mark, splits on CRLF or
// LF and corrects definitions, so '7 = seven' comes back as '7= seven'. A file without the mark
// keeps its empty line, and a missing file clears ok.
TEST_F(ToolbarFolder, WritesWithByteOrderMarkAndReadsEitherWay) {
    const QString path = ToolbarPath("Mine");
    ASSERT_TRUE(writeToolbarFile(path, "[7] [ 8 ]\r\n7 = seven\n"));
    EXPECT_TRUE(readTestFile(path).startsWith("\xEF\xBB\xBF[7]"));
    bool ok = false;
    EXPECT_EQ(readToolbarFile(path, &ok), QStringList({"[7] [ 8 ]", "7= seven"}));
    EXPECT_TRUE(ok);
    writeTestFile(path, "[1]\n\n[2]");
    EXPECT_EQ(readToolbarFile(path), QStringList({"[1]", "", "[2]"}));
    readToolbarFile(toolbarFolder() + "missing.vxlb", &ok);
    EXPECT_FALSE(ok);
}

// Level -1 takes 8 from each channel and +1 adds 10, clamped to 0..255. So 3 becomes 0 and 250 +
// 10 becomes 255.
TEST(ToolbarColors, AdjustLightensAndDarkensWithinRange) {
    const TColor c = rgbColor(100, 3, 250);
    EXPECT_EQ(AdjustToolbarColor(c, 0), c);
    EXPECT_EQ(AdjustToolbarColor(c, -1), rgbColor(92, 0, 242));
    EXPECT_EQ(AdjustToolbarColor(c, 1), rgbColor(110, 13, 255));
}

// q mixes a colour twice toward the background. Numbers use the tab hover colour, '=' and line
// endings the title colour, and clear and backspace the error colour. A function key keeps the
// plain background, and pressed mixes hot with normal.
TEST(ToolbarColors, KeysAreColouredByTheirCommand) {
    TAppSkin skin;
    const TColor bg = skin.appBackground;
    const auto q = [bg](TColor c) { return MixColors(bg, MixColors(bg, c)); };
    const TColor plainHot = MixColors(skin._tabHover, q(skin.pageNormal));
    const struct {
        const char* key;
        TColor normal, hot;
    } cases[] = {
        {"7", q(skin._tabHover), plainHot},
        {"-12", q(skin._tabHover), plainHot},
        {"=", MixColors(bg, q(skin.title)), q(skin.title)},
        {"{crlf-ifne}", MixColors(bg, q(skin.title)), q(skin.title)},
        {"{clear}", MixColors(bg, q(skin.resError)), q(skin.resError)},
        {"{bkspc}", MixColors(bg, q(skin.resError)), q(skin.resError)},
        {"sqrt()", bg, plainHot},
    };
    for (const auto& c : cases) {
        const TToolbarColors colors = toolbarKeyColors(c.key, skin, false, 1);
        EXPECT_EQ(colors.normal, c.normal) << c.key;
        EXPECT_EQ(colors.hot, c.hot) << c.key;
        EXPECT_EQ(colors.pressed, MixColors(c.hot, c.normal)) << c.key;
        // With true and level -1, normal is the same colour darkened by AdjustToolbarColor.
        EXPECT_EQ(toolbarKeyColors(c.key, skin, true, -1).normal, AdjustToolbarColor(c.normal, -1));
    }
}

} // namespace
