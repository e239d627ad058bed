/*
 * Turns toolbar files into pixel layouts of keys, reads and writes those files as UTF-8, maps the
 * predefined toolbars' file names to display names, finds toolbar files in the library folder and
 * picks key colours from a skin. readToolbarFile returns corrected lines, and both layoutToolbar
 * and toolbarDefinition expect that correction. layoutToolbar scales every spacing by
 * TToolbarMetrics and looks up each key's command through toolbarDefinition over the same lines.
 * toolbarKeyColors later classifies a key by its command text.
 */
#include "core/settings/toolbar_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Predefined {
    const char* baseName;
    const char* displayName;
};

// In the order the menu and the language strings str_toolbar_0..3 name them.
const Predefined predefinedToolbars[] = {
    {"__default", "Standard"},
    {"__scient", "Scientific"},
    {"__prog", "Programming"},
    {"__exchng", "Exchange rates"},
};

const QString toolbarExtension = QStringLiteral(".vxlb");

// A line holding both '[' and '=' counts as a key row, so a caption such as "[=]" never becomes a
// definition.
bool isDefinitionLine(const QString& line) {
    return !line.contains(u'[') && line.contains(u'=');
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// The definition line's value when its name is name.
std::optional<QString> valueOf(const QString& line, const QString& name) {
    // The name must be followed directly by '=': name "a" does not match "ab=1", and a line that
    // is only the name gives nullopt.
    if (!line.startsWith(name) || line.size() <= name.size() || line[name.size()] != u'=')
        return std::nullopt;
    QString value = line.mid(name.size() + 1);
    // Only one blank is dropped, so "x=  y" gives " y".
    if (value.startsWith(u' ')) value.remove(0, 1);
    return value;
}

bool isWholeNumber(const QString& text) {
    bool ok = false;
    // Base 10 only: "12" and "-3" pass, while "1.5" and an empty text fail.
    text.toLongLong(&ok);
    return ok;
}

// A key that calls a function, raises to a power or takes a reciprocal
// has a longer text than its caption, so it is drawn smaller.
bool isSmallKey(const QString& name, const QString& typed) {
    // "sin(" on its own is not enough; both parentheses must be present. A name of "~" alone is
    // too short for the last rule.
    if (typed.contains(u'(') && typed.contains(u')')) return true;
    if (typed.contains(u'^') || typed.contains(QStringLiteral("1/"))) return true;
    return name.size() >= 2 && name.startsWith(u'~') && name.endsWith(u'~');
}

} // namespace

// A negative height measures as its magnitude. For H = 20 this gives S = 12, G = 5 and R = 36.
TToolbarMetrics::TToolbarMetrics(int fontHeight)
    : H(std::abs(fontHeight)), S(int(0.6 * H)), G(int(0.25 * H)), R(int(1.8 * H)) {
}

QStringList correctToolbarDefinitions(QStringList lines) {
    for (QString& line : lines) {
        if (!isDefinitionLine(line)) continue;
        // Only the first " =" loses one blank, so "7  = 7" becomes "7 = 7". toolbarDefinition
        // still finds that through its name-plus-blank fallback.
        const qsizetype at = line.indexOf(QStringLiteral(" ="));
        if (at >= 0) line.remove(at, 1);
    }
    return lines;
}

QString toolbarDefinition(const QStringList& lines, const QString& name) {
    // An empty or blank name matches nothing, so blank captions get no command.
    const QString key = name.trimmed();
    if (key.isEmpty()) return QString();
    // The first matching definition wins, and later duplicates are ignored.
    for (const QString& line : lines) {
        if (!isDefinitionLine(line)) continue;
        std::optional<QString> value = valueOf(line, key);
        if (!value) value = valueOf(line, key + u' ');
        if (value) return *value;
    }
    return QString();
}

TToolbarLayout layoutToolbar(const QStringList& lines, int fontHeight, int leftPadding,
                             int topPadding) {
    const TToolbarMetrics m(fontHeight);
    TToolbarLayout layout;
    layout.widest = leftPadding;
    int x = leftPadding;
    // Every line after the first moves y down one row pitch of 2H. The first row's keys therefore
    // sit at topPadding + 2H.
    int y = 2 * m.H + topPadding;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            y += 2 * m.H;
            x = leftPadding;
        }
        QString line = lines[i];
        if (isBlank(line)) {
            // Together with the next line's +2H, a blank line advances only 1.25H. For H = 20 that
            // is 25 px instead of 40.
            y -= int(0.75 * m.H);
            continue;
        }
        while (true) {
            const qsizetype p = line.indexOf(u'[');
            if (p < 0) break;
            // Each character before '[' (spaces or stray text) moves x right by one character
            // width S.
            x += m.S * int(p);
            line.remove(0, p + 1);
            const qsizetype close = line.indexOf(u']');
            // An unclosed bracket takes the rest of the line as the caption.
            const QString text = close < 0 ? line : line.left(close);
            line = close < 0 ? QString() : line.mid(close + 1);
            if (text.isEmpty()) continue;
            // The width counts the two brackets minus one gap. For H = 20, "[sin]" is 12·5 − 5 =
            // 55, and x then advances 60, exactly five characters.
            const int width = m.S * (int(text.size()) + 2) - m.G;
            if (isBlank(text)) {
                // Lengthens the key one row up at this column; the blank
                // still takes its place so the keys after it stay in line.
                for (TToolbarKey& key : layout.keys) {
                    // The probe lies one pixel right of x and R above this row's top. That point
                    // falls inside a key one row up, since R = 1.8H < 2H, and inside an already
                    // lengthened key too, so blanks stacked over several rows keep growing the
                    // same key.
                    const int px = x + 1, py = y - m.R;
                    if (px >= key.left && px < key.left + key.width && py >= key.top &&
                        py < key.top + key.height) {
                        key.height += 2 * m.H;
                        break;
                    }
                }
                x += width + m.G;
                continue;
            }
            TToolbarKey key;
            key.caption = text.trimmed();
            key.command = toolbarDefinition(lines, key.caption);
            // The command is judged when the key has one; otherwise the caption is judged.
            key.small = isSmallKey(key.caption, key.command.isEmpty() ? key.caption : key.command);
            key.width = width;
            // A small key loses S for each caption character beyond three, so "sinh" is one S
            // narrower.
            if (key.small && key.caption.size() > 3) key.width -= m.S * int(key.caption.size() - 3);
            key.left = x;
            key.top = y;
            key.height = m.R;
            x += key.width + m.G;
            // widest includes the trailing gap G after the row's last key.
            layout.widest = std::max(layout.widest, x);
            layout.keys.push_back(key);
            // Reaching the limit ends the layout at once, and the rest of the file is ignored.
            if (layout.keys.size() >= kMaxToolbarKeys) return layout;
        }
    }
    return layout;
}

QStringList readToolbarFile(const QString& path, bool* ok) {
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    if (!opened) return {};
    QByteArray bytes = file.readAll();
    // Drops a UTF-8 byte-order mark if present.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    // CR LF is replaced first so it yields one line end, not two; a lone CR is then treated as a
    // line end.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line end does not start another (blank) line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return correctToolbarDefinitions(lines);
}

bool writeToolbarFile(const QString& path, const QString& text) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
    return file.commit();
}

QStringList splitToolbarCommand(const QString& command) {
    QStringList tokens;
    QString rest = command;
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(u'{');
        const qsizetype close = rest.indexOf(u'}');
        qsizetype length = rest.size();
        // Tokens are split as follows. "12{enter}3" gives "12", "{enter}" and "3". A '}' before
        // the first '{', as in "a}b{c}", or an unclosed "{abc" keeps the whole rest as one token.
        if (open < 0 || (close >= 0 && open > close))
            length = rest.size();
        else if (open == 0)
            length = close < 0 ? rest.size() : close + 1;
        else
            length = open;
        tokens.append(rest.left(length));
        rest.remove(0, length);
    }
    return tokens;
}

QString ToolbarDisplayName(const QString& fileName) {
    if (fileName.isEmpty()) return QString::fromLatin1(predefinedToolbars[0].displayName);
    // Only the base name counts, lower-cased, so any folder and any case of "__Scient.vxlb" match.
    const QString base = QFileInfo(fileName).completeBaseName().toLower();
    for (const Predefined& toolbar : predefinedToolbars)
        if (base == QLatin1String(toolbar.baseName))
            return QString::fromLatin1(toolbar.displayName);
    return QString();
}

QString ToolbarFileName(const QString& displayName) {
    if (displayName.isEmpty())
        return QLatin1String(predefinedToolbars[0].baseName) + toolbarExtension;
    for (const Predefined& toolbar : predefinedToolbars)
        if (displayName.compare(QLatin1String(toolbar.displayName), Qt::CaseInsensitive) == 0)
            return QLatin1String(toolbar.baseName) + toolbarExtension;
    return QString();
}

QString toolbarFolder() {
    return AppOptions.FolderLibrary + QStringLiteral("__toolbars/");
}

QString ToolbarPath(const QString& name) {
    const QString trimmed = name.trimmed();
    QString file = ToolbarFileName(trimmed);
    // Any other name becomes a file name as typed: "My bar" gives toolbarFolder() + "My bar.vxlb".
    if (file.isEmpty()) file = trimmed + toolbarExtension;
    return toolbarFolder() + file;
}

QStringList toolbarFiles() {
    QStringList files;
    // Subfolders are searched too. Sorting is by full path, and nothing removes duplicate names.
    QDirIterator it(toolbarFolder(), {QStringLiteral("*.vxlb")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

QStringList ListToolbars() {
    QStringList names;
    for (const QString& file : toolbarFiles()) {
        const QString display = ToolbarDisplayName(file);
        // Files without a predefined display name appear under their base name, so names from
        // different subfolders may repeat.
        names.append(display.isEmpty() ? QFileInfo(file).completeBaseName() : display);
    }
    names.sort();
    return names;
}

bool isPredefinedToolbar(const QString& name) {
    // Because ToolbarDisplayName maps the empty name to "Standard", an empty name counts as
    // predefined.
    return !ToolbarDisplayName(name).isEmpty();
}

TColor AdjustToolbarColor(TColor color, int appearance) {
    // Any negative appearance darkens and any positive one lightens. With lightening, channel 250
    // becomes 260.2, rounds to 260 and is clamped to 255.
    if (appearance == 0) return color;
    const double delta = appearance < 0 ? -7.65 : 10.2;
    const auto move = [delta](int channel) {
        return std::clamp(int(std::lround(channel + delta)), 0, 255);
    };
    return rgbColor(move(redOf(color)), move(greenOf(color)), move(blueOf(color)));
}

TToolbarColors toolbarKeyColors(const QString& commandKey, const TAppSkin& skin, bool adjust,
                                int appearance) {
    const TColor bg = skin.appBackground;
    // q passes a colour through MixColors with the background twice.
    const auto q = [bg](TColor c) { return MixColors(bg, MixColors(bg, c)); };
    TColor normal = bg;
    TColor hot = MixColors(skin._tabHover, q(skin.pageNormal));
    // Whole-number keys, the "=" and line-end keys, and the deleting keys each get their own
    // colours. Every other key keeps the background as its normal colour.
    if (isWholeNumber(commandKey)) {
        normal = q(skin._tabHover);
    } else if (commandKey == u'=' || commandKey == QLatin1String("{crlf}") ||
               commandKey == QLatin1String("{crlf-ifne}")) {
        normal = MixColors(bg, q(skin.title));
        hot = q(skin.title);
    } else if (commandKey == QLatin1String("{del}") || commandKey == QLatin1String("{clear-row}") ||
               commandKey == QLatin1String("{clear-entry}") ||
               commandKey == QLatin1String("{clear}") || commandKey == QLatin1String("{bkspc}")) {
        normal = MixColors(bg, q(skin.resError));
        hot = q(skin.resError);
    }
    if (adjust) {
        normal = AdjustToolbarColor(normal, appearance);
        hot = AdjustToolbarColor(hot, appearance);
    }
    // The pressed colour mixes the hot and normal colours, after any adjustment.
    return {normal, hot, MixColors(hot, normal)};
}
