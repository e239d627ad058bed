/*
 * Loads a colour skin from a .skin ini file into TAppSkin, and lists the skins in the skins
 * folder. Each load first resets the skin to the built-in one. It then overwrites each colour
 * whose key holds a valid web colour, derives the window's in-between tones from the colours just
 * read, and reads the print page and the chart palette. SelectSkin finds a skin by name; an empty
 * name means the built-in skin.
 */
#include "core/settings/skin.h"

#include "engine/file_utils.h"
#include "engine/ini_file.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString skinSection = QStringLiteral("skin");
const QString syntaxSection = QStringLiteral("syntax");

// The key's colour, or def when the key is missing or no web colour.
TColor colorValue(const IniFile& ini, const QString& section, const char* key, TColor def) {
    // color starts at def, and whatever the call leaves in it is used only when the call returns
    // true.
    TColor color = def;
    return webColorToColor(ini.value(section, QLatin1String(key)), color) ? color : def;
}

void readWindowColors(const IniFile& ini, TAppSkin& skin) {
    const auto read = [&](const char* key, TColor& field) {
        // The field's current value is the default, so a key the file lacks keeps the colour set
        // by SetDefaultSkin.
        field = colorValue(ini, skinSection, key, field);
    };
    read("appBackground", skin.appBackground);
    read("appFont", skin.appFont);
    read("hotFont", skin.hotFont);
    read("pageNormal", skin.pageNormal);
    read("pageHot", skin.pageHot);
    read("activeSheet", skin.activeSheet);
    read("divider", skin.divider);
    // The two tones between background and divider or font follow the
    // colours just read, so a skin needs to set only its main colours.
    skin._thinDivider = MixColors(skin.divider, MixColors(skin.divider, skin.appBackground));
    const TColor hover =
        MixColors(skin.appBackground,
                  MixColors(skin.appBackground, MixColors(skin.appBackground, skin.appFont)));
    // A hotSheet key replaces the derived hover tone; without it the tone follows the skin's main
    // colours.
    skin._tabHover = colorValue(ini, skinSection, "hotSheet", hover);
}

void readSyntaxColors(const IniFile& ini, TAppSkin& skin) {
    const auto read = [&](const char* key, TColor& field) {
        field = colorValue(ini, syntaxSection, key, field);
    };
    read("sheet", skin.sheet);
    read("group", skin.group);
    read("plainText", skin.plainText);
    read("comment", skin.comment);
    read("command", skin.command);
    read("config", skin.config);
    read("title", skin.title);
    read("variable", skin.variable);
    read("funcId", skin.funcId);
    read("exprUnit", skin.exprUnit);
    read("normalOp", skin.normalOp);
    read("smartOp", skin.smartOp);
    read("resValue", skin.resValue);
    read("resError", skin.resError);
}

// The page of a skin on paper. A key the section lacks keeps the built-in
// value, the light skin's own colours, so any skin prints legibly.
void readPrintColors(const IniFile& ini, TPrintColors& print) {
    const QString section = QStringLiteral("print");
    const auto read = [&](const char* key, TColor& field) {
        field = colorValue(ini, section, key, field);
    };
    read("paper", print.paper);
    read("plainText", print.plainText);
    read("sheet", print.sheet);
    read("sheetLine", print.sheetLine);
    read("groupTitle", print.groupTitle);
    read("groupInfo", print.groupInfo);
    read("group", print.group);
    read("comment", print.comment);
    read("command", print.command);
    read("config", print.config);
    read("normalOp", print.normalOp);
    read("smartOp", print.smartOp);
    read("variable", print.variable);
    read("funcId", print.funcId);
    read("exprUnit", print.exprUnit);
    read("resError", print.resError);
    bool ok = false;
    // Only whole numbers from 0 to 10 replace the built-in width; values such as "12" or "thin"
    // are ignored.
    const int width = ini.value(section, QStringLiteral("sheetLineWidth")).trimmed().toInt(&ok);
    if (ok && width >= 0 && width <= 10) print.sheetLineWidth = width;
    // Font names only: nothing that could end the style sheet's rule.
    const QString font = ini.value(section, QStringLiteral("font")).trimmed();
    // Only word characters, blanks, quotes, commas and hyphens are allowed. "Arial, sans-serif"
    // passes, "Arial; color:red" fails on ';' and ':', and an empty value keeps the built-in font.
    static const QRegularExpression fontNames(QStringLiteral("^[\\w \",'-]+$"));
    if (fontNames.match(font).hasMatch()) print.font = font;
}

} // namespace

void SetDefaultSkin(TAppSkin& skin) {
    skin = TAppSkin{};
}

void LoadSkin(TAppSkin& skin, const QString& fileName) {
    // Resetting first means no colour of the previous skin survives, and a missing file leaves the
    // built-in skin.
    SetDefaultSkin(skin);
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile()) return;
    // completeBaseName drops only the last suffix: "Dark.skin" gives "Dark", and "a.b.skin" gives
    // "a.b".
    skin.Name = info.completeBaseName();
    IniFile ini;
    ini.load(fileName);
    readWindowColors(ini, skin);
    readSyntaxColors(ini, skin);
    readPrintColors(ini, skin.print);
    skin.chartPal = ini.value(QStringLiteral("chart"), QStringLiteral("palette")).trimmed();
}

void SelectSkin(TAppSkin& skin, const QString& name) {
    if (name.isEmpty())
        SetDefaultSkin(skin);
    else
        LoadSkin(skin, AppOptions.FolderSkins + name + QStringLiteral(".skin"));
}

void SelectSkin(const QString& name) {
    // Applies the choice to the program's own skin in AppOptions.
    SelectSkin(AppOptions.Skin, name);
}

void ListSkins(QStringList& list) {
    list.clear();
    QStringList files;
    ListFiles(AppOptions.FolderSkins, files, QStringLiteral("*.skin"));
    for (const QString& file : files) {
        // Only names that SelectSkin finds again.
        if (file.endsWith(QStringLiteral(".skin"))) list.append(QFileInfo(file).completeBaseName());
    }
}
