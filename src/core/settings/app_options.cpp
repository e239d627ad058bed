/*
 * Holds the process-wide AppOptions and the settings lists, and reads and writes them from one ini
 * file. readAppOptions resets AppOptions, derives the regional formats from the system, lays out
 * the folders from the program's path, reads the ini and puts any overrides over it, and fills
 * options, lists and caller sections. It then rebuilds the library list and selects the skin.
 * writeAppOptions reloads the file first, so keys it does not write survive. The list helpers
 * share one case-insensitive order, and addSortedUnique relies on lists already in that order.
 */
#include "core/settings/app_options.h"

#include "core/settings/settings_file.h"
#include "core/settings/skin.h"
#include "engine/file_utils.h"
#include "engine/ini_file.h"
#include "engine/path_utils.h"
#include "engine/regional_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

TAppOptions AppOptions;

QStringList RecentFiles;
QStringList DefaultUsedFiles;
QStringList IgnoreList;
QStringList LibraryFiles;

namespace {

// The one case-insensitive order used by both sortUnique and addSortedUnique, so lists built
// either way agree.
bool lessNoCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

QString xdgFolder(QStandardPaths::StandardLocation location) {
    // For a config location of "~/.config", this gives "~/.config/vexal/".
    return withTrailingSlash(QStandardPaths::writableLocation(location)) + QStringLiteral("vexal/");
}

// The settings as text; a file that is no text (a stray binary) counts as
// empty, so neither its bytes nor its accidental "key=value" runs survive.
// A NUL byte is damage, like a read error: reading ends at the line it
// stands on, and the settings before that line stay.
void loadSettingsIni(IniFile& ini, const QString& fileName) {
    QString text;
    if (!ReadTextFile(fileName, text, true)) return;
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(std::max(text.lastIndexOf(u'\n', nul), text.lastIndexOf(u'\r', nul)) + 1);
    ini.parse(text);
}

TFormatSettings formatFromSystem(const RegionalFormat& system) {
    TFormatSettings format;
    format.DecimalSeparator = system.decimalSeparator;
    format.ThousandSeparator = system.thousandSeparator;
    format.ShortDateFormat = system.shortDateFormat;
    return format;
}

// The data folder of an installed program: share/vexal/ beside its bin/
// folder, when the program's own folder holds no data. Empty otherwise.
QString installedDataFolder(const QString& programFolder) {
    // A program folder with its own skins/ folder holds its data, so no installed folder is looked
    // for. Otherwise a folder counts only if it has skins/ too.
    if (QFileInfo(programFolder + QStringLiteral("skins")).isDir()) return QString();
    const QString folder =
        withTrailingSlash(QDir::cleanPath(programFolder + QStringLiteral(VEXAL_DATA_FROM_BIN)));
    return QFileInfo(folder + QStringLiteral("skins")).isDir() ? folder : QString();
}

} // namespace

QString runningProgram() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    // Without a Qt application object, the path is read from the Linux /proc link of the running
    // process.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

void deleteRetiredSamples() {
    DeleteFiles(AppOptions.FolderSamples, QStringLiteral("vexal.bonity-index*.vxlx"));
    DeleteFiles(AppOptions.FolderSamples, QStringLiteral("vexal.break-even-point*.vxlx"));
}

void sortUnique(QStringList& list) {
    // The stable sort keeps entries that are equal apart from case in their first order, and
    // unique then drops the later ones: ["b", "A", "a"] becomes ["A", "b"].
    std::stable_sort(list.begin(), list.end(), lessNoCase);
    const auto same = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    list.erase(std::unique(list.begin(), list.end(), same), list.end());
}

bool addSortedUnique(QStringList& list, const QString& item) {
    // The list must already be in lessNoCase order. lower_bound finds the place where the item
    // belongs, and an entry there that differs only in case counts as a duplicate.
    const auto at = std::lower_bound(list.begin(), list.end(), item, lessNoCase);
    if (at != list.end() && at->compare(item, Qt::CaseInsensitive) == 0) return false;
    list.insert(at, item);
    return true;
}

void setAppFolders(TAppOptions& options, const QString& programFile) {
    options.AppExeFile = QDir::cleanPath(QFileInfo(programFile).absoluteFilePath());
    options.AppExeFolder = folderOfPath(options.AppExeFile);
    options.FolderData = installedDataFolder(options.AppExeFolder);
    // The program is installed exactly when a separate data folder was found.
    const bool installed = !options.FolderData.isEmpty();
    if (!installed) options.FolderData = options.AppExeFolder;
    options.FolderSkins = options.FolderData + QStringLiteral("skins/");
    options.FolderDocs = options.FolderData + QStringLiteral("docs/");
    options.FolderSamples = options.FolderDocs + QStringLiteral("samples/");
    options.FolderSnippets = options.FolderDocs + QStringLiteral("snippets/");
    options.FolderLibrary = options.FolderData + QStringLiteral("library/");
    options.FolderHelp = options.FolderData + QStringLiteral("help/");
    options.FolderExtras = options.FolderData + QStringLiteral("extras/");
    // An installed program never writes beside itself, even where it could
    // (a copy installed for one user in ~/.local).
    if (!installed && QFileInfo(options.AppExeFolder).isWritable()) {
        options.FolderConfig = options.AppExeFolder;
        options.FolderUserData = options.AppExeFolder;
        options.FolderTemp = options.AppExeFolder + QStringLiteral("temp/");
        // An empty FolderUserLibrary makes userLibraryFolder fall back to FolderLibrary.
        options.FolderUserLibrary.clear();
    } else {
        // An installed copy: what the program writes goes to the user's
        // folders, the data that comes with it stays beside the program.
        options.FolderConfig = xdgFolder(QStandardPaths::GenericConfigLocation);
        options.FolderUserData = xdgFolder(QStandardPaths::GenericDataLocation);
        options.FolderTemp = xdgFolder(QStandardPaths::GenericCacheLocation) + "temp/";
        options.FolderUserLibrary = options.FolderUserData + QStringLiteral("library/");
    }
}

QString userLibraryFolder(const TAppOptions& options) {
    return options.FolderUserLibrary.isEmpty() ? options.FolderLibrary : options.FolderUserLibrary;
}

QStringList libraryFolders(const TAppOptions& options) {
    const QString user = userLibraryFolder(options);
    // When both folders are the same, it is listed once, so it is not searched twice.
    if (user == options.FolderLibrary) return {user};
    return {user, options.FolderLibrary};
}

namespace {

// The settings file's keys with those of overrides put over them.
void applyOverrides(IniFile& ini, const IniFile& overrides) {
    for (const QString& section : overrides.sections()) {
        // Keys and values are read as parallel lists of one section. setValue replaces an existing
        // key or adds a missing one.
        const QStringList keys = overrides.keys(section);
        const QStringList values = overrides.values(section);
        for (qsizetype i = 0; i < keys.size(); ++i)
            ini.setValue(section, keys[i], values[i]);
    }
}

} // namespace

void readAppOptions(const QString& programFile, const QString& settingsFile,
                    const IniFile* overrides,
                    const std::function<void(const IniFile&)>& readSections) {
    // Everything is reset to defaults, so a second load keeps nothing from the first.
    AppOptions = TAppOptions{};
    const RegionalFormat system = systemRegionalFormat();
    AppOptions.RegionalSettings = formatFromSystem(system);
    // The user's format takes the system's separators, but the grouping is forced to a space. _FS
    // keeps the system date format, with '.' as decimal point and, by its null separator, no
    // grouping.
    AppOptions.RegionalSettings.ThousandSeparator = QChar(' ');
    AppOptions._FS = formatFromSystem(system);
    AppOptions._FS.DecimalSeparator = QChar('.');
    AppOptions._FS.ThousandSeparator = QChar();

    // The folders must be laid out first, because the default settings file lies in FolderConfig.
    setAppFolders(AppOptions, programFile);
    AppOptions.SettingsFile = settingsFile.isEmpty()
                                  ? AppOptions.FolderConfig + QStringLiteral("vexal.ini")
                                  : QFileInfo(settingsFile).absoluteFilePath();
    AppOptions.ResultChar = QChar('\t');
    // This is checked before anything could create the file.
    AppOptions._VeryFirstStart = !QFileInfo::exists(AppOptions.SettingsFile);

    IniFile ini;
    loadSettingsIni(ini, AppOptions.SettingsFile);
    // Overrides go in after the file is loaded and before it is read, so their keys win.
    if (overrides) applyOverrides(ini, *overrides);
    // "Dark" is kept unless readSettings finds another skin name. The skin is selected only at the
    // end, after everything else is read.
    QString skinName = QStringLiteral("Dark");
    readSettings(ini, AppOptions, skinName);
    // These two are cleared whatever the file holds.
    AppOptions._SuggestionLoaded = false;
    AppOptions._CodeComplVisible = false;
    readSettingLists(ini, AppOptions.AppExeFile, RecentFiles, DefaultUsedFiles, IgnoreList);
    if (readSections) readSections(ini);

    // This needs FolderLibrary, which setAppFolders has just set.
    LoadLibraryFileList();
    SelectSkin(skinName);
}

FileResult writeAppOptions(const std::function<void(IniFile&)>& writeSections) {
    // With no settings file, nothing is written and the result still counts as success.
    if (AppOptions.SettingsFile.isEmpty()) return FileResult::success();
    IniFile ini;
    // The existing file is loaded first, so keys and sections that AppOptions does not write are
    // kept.
    loadSettingsIni(ini, AppOptions.SettingsFile);
    writeSettings(ini, AppOptions);
    writeSettingLists(ini, AppOptions.AppExeFile, RecentFiles, DefaultUsedFiles, IgnoreList);
    if (writeSections) writeSections(ini);
    const QString folder = folderOfPath(AppOptions.SettingsFile);
    // The folder is made before saving, because the save cannot create it.
    if (!QDir().mkpath(folder))
        return FileResult::failed(FileFailure::Unwritable,
                                  QStringLiteral("cannot create the folder %1").arg(folder));
    QString error;
    if (!ini.save(AppOptions.SettingsFile, true, &error))
        return FileResult::failed(FileFailure::Unwritable, error);
    return FileResult::success();
}

void LoadLibraryFileList() {
    LibraryFiles.clear();
    const QString listFile = AppOptions.FolderLibrary + QStringLiteral("__files.lst");
    QString text;
    // A missing or unreadable list leaves LibraryFiles empty.
    if (!QFileInfo::exists(listFile) || !ReadTextFile(listFile, text, true)) return;
    for (QString line : text.split(QChar('\n'))) {
        // Backslashes become slashes, and each name is taken relative to FolderLibrary. The
        // sortUnique below then drops duplicates that differ only in case.
        line = line.trimmed().replace(QChar('\\'), QChar('/'));
        if (!line.isEmpty()) LibraryFiles.append(AppOptions.FolderLibrary + line);
    }
    sortUnique(LibraryFiles);
}
