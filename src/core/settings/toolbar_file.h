#pragma once

#include "core/base/colors.h"
#include "core/settings/app_options.h"

#include <QString>
#include <QStringList>
#include <vector>

// A toolbar file: rows of "[name]" keys drawn with brackets, definitions
// "name = command" naming what a key types, and blank lines for smaller
// gaps. The layout is measured in H, the toolbar font's height in pixels.

// One key of a toolbar file, placed in pixels.
struct TToolbarKey {
    QString caption; // the trimmed name between the brackets
    QString command; // its definition; empty when it has none
    int left = 0, top = 0, width = 0, height = 0;
    bool small = false; // a function or power key, drawn with a smaller font
};

struct TToolbarLayout {
    std::vector<TToolbarKey> keys;
    int widest = 0; // the right end of the widest row, the left padding included
};

// The spacings of a layout: S a character's width, G the gap between keys,
// R a key's height, all derived from H.
struct TToolbarMetrics {
    int H, S, G, R;
    explicit TToolbarMetrics(int fontHeight);
};

// The lines with one blank removed in front of the first " =" of every
// definition line, so that "7 = 7" defines key 7.
QStringList correctToolbarDefinitions(QStringList lines);
// The command a key types: the definition of its trimmed name (also when
// written with a blank after the name), one leading blank dropped; empty
// when it has none. The lines are taken as corrected.
QString toolbarDefinition(const QStringList& lines, const QString& name);
// A toolbar has at most this many keys; the keys after them are left out,
// so a file of tens of thousands of keys cannot hold up the start.
constexpr size_t kMaxToolbarKeys = 400;
// Lays the keys out from (leftPadding, topPadding + 2·H), the corrected
// lines taken as they come, up to kMaxToolbarKeys keys.
TToolbarLayout layoutToolbar(const QStringList& lines, int fontHeight, int leftPadding,
                             int topPadding);
// Reads and corrects a toolbar file (UTF-8 with or without byte-order
// mark); ok is false when it cannot be read.
QStringList readToolbarFile(const QString& path, bool* ok = nullptr);
// Writes a toolbar as UTF-8 with byte-order mark, creating its folder;
// false when that fails.
bool writeToolbarFile(const QString& path, const QString& text);

// The tokens a key's command is carried out as, from left to right: a
// "{...}" command, or the text up to the next "{".
QStringList splitToolbarCommand(const QString& command);

// Predefined toolbars: display name of a file name ("" → "Standard"; any
// other file → ""); file name of a display name ("" → the default file;
// any other name → ""); the path of a toolbar name in the toolbar folder.
QString ToolbarDisplayName(const QString& fileName);
QString ToolbarFileName(const QString& displayName);
QString ToolbarPath(const QString& name);
// The folder of the toolbar files, ending with "/".
QString toolbarFolder();
// The "*.vxlb" files of the toolbar folder and its subfolders, sorted.
QStringList toolbarFiles();
// The display names, or base names, of all toolbar files, sorted.
QStringList ListToolbars();
// True for the four toolbars that come with the program (and the empty name).
bool isPredefinedToolbar(const QString& name);

// The colours of a key, from its command key (the command, or the caption
// when it has none, trimmed and in lower case) and the skin.
struct TToolbarColors {
    TColor normal, hot, pressed;
};
TToolbarColors toolbarKeyColors(const QString& commandKey, const TAppSkin& skin, bool adjust,
                                int appearance);
// Appearance -1 darkens each channel by 7.65, 1 lightens it by 10.2,
// rounded and kept within 0..255; 0 leaves the colour.
TColor AdjustToolbarColor(TColor color, int appearance);
