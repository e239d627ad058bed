/*
 * Tests the colour helpers and the loading of skin files. The helpers read and write web colours,
 * mix two colours, and darken or lighten them. The skin tests load .skin text into TAppSkin and
 * check the built-in defaults, the tones derived from other colours, values that are refused, the
 * [print] section and the listing of skins. The SkinTest fixture points the global skins folder at
 * a fresh temporary directory for each test, so SelectSkin and ListSkins only see the files that
 * test writes.
 */
#include "core/base/colors.h"
#include "core/settings/skin.h"
#include "engine/file_utils.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TColor web(const char* text) {
    // The starting value must be replaced by a successful parse; a failed parse is reported by
    // EXPECT_TRUE.
    TColor color = 0xDEADBEEF;
    EXPECT_TRUE(webColorToColor(text, color)) << text;
    return color;
}

TEST(Colors, WebColorsReadAndWrite) {
    // Colours are stored with red in the low byte: "#27282D" has red 0x27, green 0x28 and blue
    // 0x2D, giving 0x2D2827. The '#' is optional and lower-case digits are accepted.
    EXPECT_EQ(web("#27282D"), 0x2D2827u);
    EXPECT_EQ(web("27282d"), 0x2D2827u);
    EXPECT_EQ(colorToWebColor(0x2D2827), "#27282D");
    EXPECT_EQ(colorToWebColor(rgbColor(0xab, 0x0c, 0xde)), "#AB0CDE");
    // Refused inputs: empty, a lone '#', five or seven digits, a doubled '#', a non-hex digit, an
    // embedded blank and a "0x" prefix.
    for (const char* bad :
         {"", "#", "12345", "#12345", "1234567", "##12345", "#12345G", "#1234 5", "0x123456"}) {
        TColor color = 7;
        EXPECT_FALSE(webColorToColor(bad, color)) << bad;
        // A refused text leaves the output colour untouched.
        EXPECT_EQ(color, 7u);
    }
}

TEST(Colors, MixHalvesEachChannelRoundingDown) {
    // Each channel is halved before the halves are added, so odd values lose their low bit: 1 and
    // 1 give 0 + 0 = 0, 3 and 2 give 1 + 1 = 2, and 255 and 255 give 127 + 127 = 254.
    EXPECT_EQ(MixColors(rgbColor(1, 3, 255), rgbColor(1, 2, 255)), rgbColor(0, 2, 254));
    EXPECT_EQ(MixColors(rgbColor(0, 1, 0), rgbColor(0, 1, 0)), rgbColor(0, 0, 0));
    EXPECT_EQ(MixColors(rgbColor(200, 100, 50), rgbColor(100, 50, 0)), rgbColor(150, 75, 25));
}

struct ShadeCase {
    // The expected channel after DarkenColor on grey 128.
    int percent;
    int darkened; // of channel value 128
    int lightened;
};

class ShadeTest : public testing::TestWithParam<ShadeCase> {};

// Steps are round(percent * 2.55) with halves to even: 10 % is 25.5 -> 26,
// 30 % is 76.5 -> 76, 50 % is 127.5 -> 128.
TEST_P(ShadeTest, StepsEveryChannelWithinRange) {
    const ShadeCase& c = GetParam();
    const TColor grey = rgbColor(128, 128, 128);
    EXPECT_EQ(DarkenColor(grey, c.percent), rgbColor(c.darkened, c.darkened, c.darkened));
    EXPECT_EQ(LightenColor(grey, c.percent), rgbColor(c.lightened, c.lightened, c.lightened));
}

// Channels are clamped to 0..255: 50 % steps by 128, so darkening gives 0 and lightening gives
// 256, clamped to 255. Negative percentages swap the two directions. 100000 and the smallest int
// must clamp without overflow.
INSTANTIATE_TEST_SUITE_P(Table, ShadeTest,
                         testing::Values(ShadeCase{0, 128, 128}, ShadeCase{1, 125, 131},
                                         ShadeCase{10, 102, 154}, ShadeCase{30, 52, 204},
                                         ShadeCase{50, 0, 255}, ShadeCase{70, 0, 255},
                                         ShadeCase{-10, 154, 102}, ShadeCase{100000, 0, 255},
                                         ShadeCase{-2147483647 - 1, 255, 0}));

TEST(Colors, ShadesKeepChannelsApart) {
    // A 10 % step of 26 is applied to each channel apart and clamped: 10 - 26 gives 0, 200 - 26 =
    // 174, 30 - 26 = 4; 250 + 26 gives 255, 20 + 26 = 46.
    EXPECT_EQ(DarkenColor(rgbColor(10, 200, 30), 10), rgbColor(0, 174, 4));
    EXPECT_EQ(LightenColor(rgbColor(250, 20, 240), 10), rgbColor(255, 46, 255));
}

class SkinTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Skin names are looked up in this folder, which the fixture's QTemporaryDir removes after the
    // test.
    void SetUp() override { AppOptions.FolderSkins = dir.path() + "/"; }
    void write(const QString& name, const QString& text) {
        ASSERT_TRUE(WriteTextFile(text, dir.path() + "/" + name, TextEncoding::Utf8, true));
    }
};

TEST_F(SkinTest, BuiltInSchemeDerivesItsTwoTones) {
    TAppSkin skin;
    // Zeroed first, to show that SetDefaultSkin overwrites it; the built-in scheme has an empty
    // name.
    skin.appFont = 0;
    SetDefaultSkin(skin);
    EXPECT_EQ(skin.Name, "");
    EXPECT_EQ(skin.appFont, web("#C0C0C0"));
    EXPECT_EQ(skin._thinDivider, web("#333435"));
    EXPECT_EQ(skin._tabHover, web("#393B3E"));
    EXPECT_EQ(skin._thinDivider,
              MixColors(skin.divider, MixColors(skin.divider, skin.appBackground)));
}

TEST_F(SkinTest, PartialSkinDerivesFromItsOwnColours) {
    write("Ocean.skin", "[skin]\nappBackground=#102030\ndivider=405060\n"
                        "[syntax]\ncomment=#00ff00\n[chart]\npalette=   \n");
    TAppSkin skin;
    SelectSkin(skin, "Ocean");
    const TAppSkin builtIn;
    EXPECT_EQ(skin.Name, "Ocean");
    EXPECT_EQ(skin.appBackground, web("#102030"));
    EXPECT_EQ(skin.divider, web("#405060"));
    EXPECT_EQ(skin._thinDivider,
              MixColors(skin.divider, MixColors(skin.divider, skin.appBackground)));
    const TColor bg = skin.appBackground;
    // Ocean sets no font colour, so the built-in one is used; three nested mixes leave the hover
    // tone about seven eighths background.
    EXPECT_EQ(skin._tabHover, MixColors(bg, MixColors(bg, MixColors(bg, builtIn.appFont))));
    EXPECT_EQ(skin.comment, web("#00FF00"));
    EXPECT_EQ(skin.resValue, builtIn.resValue);
    // A palette of blanks only is stored as empty.
    EXPECT_EQ(skin.chartPal, "");
}

TEST_F(SkinTest, HotSheetOverridesTheHoverToneAndBadColoursKeepDefaults) {
    // "#GGGGGG", the three-digit "123" and the seven-digit title are refused and keep their
    // built-in colours. hotSheet sets the hover tone directly instead of it being derived, and the
    // palette is trimmed.
    write("Mixed.skin", "[skin]\nappBackground=#GGGGGG\nappFont=123\nhotSheet=#010203\n"
                        "[syntax]\ntitle=#1234567\nsheet=#aBcDeF\n"
                        "[chart]\npalette= #ff0000, #00ff00 \n");
    TAppSkin skin;
    LoadSkin(skin, dir.path() + "/Mixed.skin");
    const TAppSkin builtIn;
    EXPECT_EQ(skin.appBackground, builtIn.appBackground);
    EXPECT_EQ(skin.appFont, builtIn.appFont);
    EXPECT_EQ(skin._tabHover, web("#010203"));
    EXPECT_EQ(skin.title, builtIn.title);
    EXPECT_EQ(skin.sheet, web("#ABCDEF"));
    EXPECT_EQ(skin.chartPal, "#ff0000, #00ff00");
}

// The printed page's colours: a [print] section over the built-in ones,
// which a skin without the section keeps; a width or font that could break
// the page's style sheet is not taken.
TEST_F(SkinTest, PrintSectionGivesThePageColours) {
    // The [syntax] and [print] entries for variable are kept apart. A plain number is taken as the
    // line width, and a font list is taken with its quotes.
    write("Paper.skin", "[syntax]\nvariable=#ABCDEF\n"
                        "[print]\nvariable=#102030\nsheetLine=#BB4242\nsheetLineWidth=2\n"
                        "font=\"DejaVu Serif\", serif\n");
    // A width with a unit, and a font containing ';' and braces that would close the style sheet's
    // rule, are both refused.
    write("Broken.skin", "[print]\nsheetLineWidth=2px\nfont=serif; } body { color: red\n");
    TAppSkin skin;
    SelectSkin(skin, "Paper");
    const TPrintColors builtIn;
    EXPECT_EQ(skin.variable, web("#ABCDEF"));
    EXPECT_EQ(skin.print.variable, web("#102030"));
    EXPECT_EQ(skin.print.sheetLine, web("#BB4242"));
    EXPECT_EQ(skin.print.sheetLineWidth, 2);
    EXPECT_EQ(skin.print.font, "\"DejaVu Serif\", serif");
    EXPECT_EQ(skin.print.funcId, builtIn.funcId);
    SelectSkin(skin, "Broken");
    // After Broken is selected, both values are the built-in ones again.
    EXPECT_EQ(skin.print.sheetLineWidth, builtIn.sheetLineWidth);
    EXPECT_EQ(skin.print.font, builtIn.font);
}

// The light skin prints in its own colours; the built-in page colours are
// its, so a skin without a [print] section prints as it does.
TEST(ShippedSkins, LightPrintsInItsOwnColours) {
    TAppSkin light;
    LoadSkin(light, QStringLiteral(VEXAL_SOURCE_DIR "/data/skins/Light.skin"));
    ASSERT_EQ(light.Name, "Light");
    const TPrintColors& print = light.print;
    // Each pair is one print colour and the screen colour of the same role, compared as web
    // colours so a failure shows readable text; the index identifies the pair.
    const std::pair<TColor, TColor> roles[] = {
        {print.plainText, light.plainText}, {print.sheet, light.sheet},
        {print.group, light.group},         {print.comment, light.comment},
        {print.command, light.command},     {print.config, light.config},
        {print.normalOp, light.normalOp},   {print.smartOp, light.smartOp},
        {print.variable, light.variable},   {print.funcId, light.funcId},
        {print.exprUnit, light.exprUnit},   {print.resError, light.resError}};
    for (size_t i = 0; i < std::size(roles); ++i)
        EXPECT_EQ(colorToWebColor(roles[i].first), colorToWebColor(roles[i].second)) << i;
}

TEST_F(SkinTest, MissingOrBinarySkinGivesTheBuiltInScheme) {
    TAppSkin skin;
    skin.Name = "Old";
    skin.title = 1;
    // A missing file still resets the skin to the built-in scheme, clearing the earlier name and
    // title.
    SelectSkin(skin, "Nowhere");
    EXPECT_EQ(skin.Name, "");
    EXPECT_EQ(skin.title, TAppSkin{}.title);
    QFile binary(dir.path() + "/Junk.skin");
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The content holds NUL and high bytes; the length excludes only the terminating NUL, so the
    // embedded ones are written.
    const char bytes[] = "\x00\xFF[skin]\x00=\x01\nappFont=\xFF\xFE";
    binary.write(bytes, sizeof(bytes) - 1);
    binary.close();
    SelectSkin(skin, "Junk");
    // The name is taken even though nothing in the file can be read, and the colours stay
    // built-in.
    EXPECT_EQ(skin.Name, "Junk");
    EXPECT_EQ(skin.appFont, TAppSkin{}.appFont);
    // An empty name selects the built-in scheme.
    SelectSkin(skin, "");
    EXPECT_EQ(skin.Name, "");
}

TEST_F(SkinTest, ListSkinsNamesTheSkinFiles) {
    write("Dark.skin", "");
    write("Light.skin", "");
    write("Light.html", "");
    // Prefilled so the test shows that ListSkins replaces the list; "Light.html" is not a skin
    // file and is left out.
    QStringList names{"stale"};
    ListSkins(names);
    EXPECT_EQ(names, QStringList({"Dark", "Light"}));
}

} // namespace
