/*
 * Maps the options record to the keys of the settings ini file, in both directions. One template
 * walks every stored field once and hands it to a visitor. Reader fills fields from the file and
 * keeps the current value for keys that are missing or out of range; Writer stores fields without
 * checks. readSettings and writeSettings only pick the visitor. The recent, uses and ignore lists
 * live in their own sections under numbered keys and are handled by separate functions.
 */
#include "core/settings/settings_file.h"

#include "engine/ini_file.h"
#include "engine/path_utils.h"

#include <QFileInfo>
#include <climits>

namespace {

// Section names shared by the reader, the writer and the list functions, so both directions use
// the same spelling.
const QString sSettings = QStringLiteral("settings");
const QString sViewing = QStringLiteral("viewing");
const QString sMisc = QStringLiteral("misc");
const QString sCharts = QStringLiteral("charts");
const QString sRecent = QStringLiteral("recent");
const QString sUses = QStringLiteral("uses");
const QString sIgnore = QStringLiteral("ignore");

// Every stored field with its section and key, in the order a new file
// lists them. The reader and the writer below walk the same list, so a
// field cannot be read under one key and written under another.
template <class Options, class Skin, class Visitor>
void visitStoredFields(Options& o, Skin& skinName, Visitor& v) {
    // For the writer, Options deduces as const TAppOptions, so the same calls bind to Writer's
    // const parameters and to Reader's mutable ones.
    v.integer(sSettings, "formLeft", o.FormRect.Left, INT_MIN, INT_MAX);
    v.integer(sSettings, "formTop", o.FormRect.Top, INT_MIN, INT_MAX);
    v.integer(sSettings, "formRight", o.FormRect.Right, INT_MIN, INT_MAX);
    v.integer(sSettings, "formBottom", o.FormRect.Bottom, INT_MIN, INT_MAX);
    v.boolean(sSettings, "sizeMax", o.FormMax);
    // The skin goes in and out by name only; writeSettings passes a copy of the current skin's
    // name.
    v.text(sSettings, "skin", skinName);
    v.text(sSettings, "printSkin", o.printSkin);
    v.text(sSettings, "lang", o.LangCode);
    // The separators and the date pattern go to [viewing], which the visitor names itself.
    v.regional(o.RegionalSettings);
    // Stored as an integer; the reader accepts 0 through rkBillions and otherwise keeps the
    // current kind.
    v.enumeration(sMisc, "roundingKind", o.RoundingKind, rkBillions);
    v.boolean(sMisc, "eNotation", o.ENotation);
    v.boolean(sMisc, "showSingleSheet", o.ShowSingleSheet);
    v.boolean(sMisc, "showHorzScrollbar", o.ShowHorzScrollbar);
    v.boolean(sMisc, "showLineDependencies", o.ShowLineDependencies);
    v.boolean(sMisc, "homeOnStart", o.HomePageOnStart);
    v.integer(sMisc, "lineSpacing", o.LineSpacing, 0, 20000);
    v.text(sMisc, "fontName", o.FontName);
    v.text(sMisc, "toolbarFontName", o.TBFontName);
    v.text(sMisc, "libFontName", o.LBFontName);
    v.integer(sMisc, "fontSize", o.FontSize, 1, 400);
    v.integer(sMisc, "toolbarFontSize", o.TBFontSize, 1, 400);
    v.integer(sMisc, "libFontSize", o.LBFontSize, 1, 400);
    v.integer(sMisc, "zoom", o.Zoom, 50, 300);
    // Stored relative to the program file where possible, and expanded again on reading.
    v.path(sMisc, "lastFileName", o.LastFileName, o.AppExeFile);
    v.boolean(sMisc, "lastFileModified", o.LastFileModified);
    v.indicator(sMisc, "resultInd", o.ResultInd);
    v.integer(sMisc, "resultTabMinSize", o.ResultTabMinSize, 0, 100000);
    v.boolean(sMisc, "resultTabAlignRight", o.ResultTabAlignRight);
    v.integer(sMisc, "suggestPnlSize", o.SuggestPnlSize, 0, 100000);
    v.boolean(sMisc, "suggestPnlShow", o.SuggestPnlShow);
    v.boolean(sMisc, "btnsPnlShow", o.ButtonsPnlShow);
    v.text(sMisc, "btnsPnlCfg", o.ButtonsPnlCfg);
    // Only 3 and 4 are accepted on reading.
    v.integer(sMisc, "btnsPnlPos", o.ButtonsPnlPos, 3, 4);
    v.integer(sMisc, "btnsPnlClr", o.ButtonsPnlClr, -1, 1);
    v.boolean(sMisc, "totalsBold", o.TotalsBold);
    v.boolean(sMisc, "inputNumbParsing", o.InputNumbParsing);
    v.boolean(sMisc, "showHiddenPages", o.ShowHiddenPages);
    v.integer(sMisc, "autoCalcInterval", o.AutoCalcInterval, 0, 3600000);
    v.enumeration(sMisc, "addUSEsDest", o.AddUSEsDest, audTopOfHidden);
    v.boolean(sMisc, "autoSrcFormat", o.AutoSrcFormat);
    v.boolean(sMisc, "useUnits", o.UseUnits);
    v.boolean(sMisc, "useCurrencies", o.UseCurrencies);
    v.boolean(sMisc, "storeRates", o.StoreRates);
    v.boolean(sMisc, "usePasteCorr", o.UsePasteCorrections);
    v.boolean(sMisc, "checkPastedCurrSymb", o.CheckPastedCurrSymb);
    v.boolean(sMisc, "useEmoticons", o.UseEmoticons);
    v.boolean(sMisc, "askReplace", o.AskForReplace);
    v.boolean(sMisc, "skipHPFromTabs", o.SkipHomePageFromTab);
    v.boolean(sMisc, "useMainMenu", o.UseMainMenu);
    v.boolean(sMisc, "showTabs", o.ShowTabs);
    v.boolean(sMisc, "ShowPageDots", o.ShowPageDots);
    v.boolean(sMisc, "openAtCursorInNewWindow", o.OpenAtCursorInNewWindow);
    v.boolean(sMisc, "checkUpdates", o.CheckUpdatesOnStart);
    v.boolean(sMisc, "printToPDF", o.PrintToPDF);
    v.boolean(sMisc, "libAsMenu", o.LibraryAsMenu);
    v.address(sMisc, "ratesBaseUrl", o.RatesBaseUrl);
    v.address(sMisc, "libraryBaseUrl", o.LibraryBaseUrl);
    v.address(sMisc, "updatesBaseUrl", o.UpdatesBaseUrl);
    v.address(sMisc, "homePageUrl", o.HomePageUrl);
    v.address(sMisc, "downloadPageUrl", o.DownloadPageUrl);
    v.address(sMisc, "donatePageUrl", o.DonatePageUrl);
    v.text(sMisc, "allowedHosts", o.AllowedHosts);
    v.boolean(sMisc, "usedFilesAnywhere", o.UsedFilesAnywhere);
    v.integer(sMisc, "calcTimeLimit", o.CalcTimeLimit, 0, 3600);
    v.boolean(sCharts, "curves", o.Charts_Curves);
    v.boolean(sCharts, "valueLables", o.Charts_ValueLabels);
}

// The ini form of a separator: "_" stands for a blank, "" for none.
QString separatorText(QChar c) {
    // Writer uses this, and Reader maps "_" back to a blank and empty back to no separator, so
    // each of the three cases round-trips.
    if (c.isNull()) return {};
    return c == QChar(' ') ? QStringLiteral("_") : QString(c);
}

struct Reader {
    const IniFile& ini;

    // has tells a missing key from an empty value, so text and indicator can set a field to empty
    // while address cannot.
    bool has(const QString& s, const char* key) const { return ini.hasKey(s, QLatin1String(key)); }
    QString get(const QString& s, const char* key) const {
        return ini.value(s, QLatin1String(key));
    }

    void boolean(const QString& s, const char* key, bool& field) {
        field = ini.boolValue(s, QLatin1String(key), field);
    }
    // The field's own value is passed as the default, so a missing key or an out-of-range value
    // keeps it. For example, zoom 500 against 50..300 is ignored.
    void integer(const QString& s, const char* key, int& field, int low, int high) {
        const int value = ini.intValue(s, QLatin1String(key), field);
        if (value >= low && value <= high) field = value;
    }
    template <class Enum>
    void enumeration(const QString& s, const char* key, Enum& field, Enum last) {
        // Goes through integer so the range 0..last is checked before the cast back to Enum.
        int value = int(field);
        integer(s, key, value, 0, int(last));
        field = Enum(value);
    }
    void text(const QString& s, const char* key, QString& field) {
        if (has(s, key)) field = get(s, key);
    }
    // An empty address means "the built-in one", so a later change of the
    // built-in address reaches users whose file was saved before.
    void address(const QString& s, const char* key, QString& field) {
        if (!get(s, key).isEmpty()) field = get(s, key);
    }
    void indicator(const QString& s, const char* key, QString& field) {
        if (has(s, key)) field = get(s, key).replace(QChar('_'), QChar(' '));
    }
    void path(const QString& s, const char* key, QString& field, const QString& programFile) {
        // Trimmed before expansion, so blanks around a stored path are dropped.
        if (has(s, key)) field = ExpandExeRelativePath(programFile, get(s, key).trimmed());
    }
    void regional(TFormatSettings& format) {
        if (has(sViewing, "thousandsSep")) {
            const QString value = get(sViewing, "thousandsSep");
            // Only the first character counts; empty means no thousands separator, and "_" means a
            // blank.
            format.ThousandSeparator = value.isEmpty() ? QChar() : value[0];
            if (format.ThousandSeparator == QChar('_')) format.ThousandSeparator = QChar(' ');
        }
        if (has(sViewing, "decimalSep")) {
            const QString value = get(sViewing, "decimalSep");
            // An empty value falls back to '.', never to no decimal separator.
            format.DecimalSeparator = value.isEmpty() ? QChar('.') : value[0];
        }
        // An empty pattern would show every date as nothing.
        if (!get(sViewing, "fmtDate").isEmpty()) format.ShortDateFormat = get(sViewing, "fmtDate");
    }
};

struct Writer {
    IniFile& ini;

    void put(const QString& s, const char* key, const QString& value) {
        ini.setValue(s, QLatin1String(key), value);
    }
    void boolean(const QString& s, const char* key, bool field) {
        ini.setBool(s, QLatin1String(key), field);
    }
    // The limits only matter when reading; the unnamed parameters let one call list serve both
    // visitors.
    void integer(const QString& s, const char* key, int field, int, int) {
        ini.setInt(s, QLatin1String(key), field);
    }
    template <class Enum> void enumeration(const QString& s, const char* key, Enum field, Enum) {
        ini.setInt(s, QLatin1String(key), int(field));
    }
    void text(const QString& s, const char* key, const QString& field) { put(s, key, field); }
    void address(const QString& s, const char* key, const QString& field) { put(s, key, field); }
    void indicator(const QString& s, const char* key, const QString& field) {
        // Blanks become '_', which Reader::indicator turns back.
        put(s, key, QString(field).replace(QChar(' '), QChar('_')));
    }
    void path(const QString& s, const char* key, const QString& field, const QString& programFile) {
        put(s, key, MakeExeRelativePath(programFile, field));
    }
    void regional(const TFormatSettings& format) {
        put(sViewing, "thousandsSep", separatorText(format.ThousandSeparator));
        // A null decimal separator is written empty and read back as '.'.
        put(sViewing, "decimalSep",
            format.DecimalSeparator.isNull() ? QString() : QString(format.DecimalSeparator));
        put(sViewing, "fmtDate", format.ShortDateFormat);
    }
};

void writeList(IniFile& ini, const QString& section, const QStringList& items) {
    // Clearing first removes entries past the new count left over from a longer earlier list. The
    // keys run "0", "1", ... in list order.
    ini.clearSection(section);
    for (int i = 0; i < items.size(); ++i)
        ini.appendValue(section, QString::number(i), items[i]);
}

} // namespace

void readSettings(const IniFile& ini, TAppOptions& options, QString& skinName) {
    Reader reader{ini};
    // Fields are changed in place, so values absent from the file stay as the caller set them.
    visitStoredFields(options, skinName, reader);
}

void writeSettings(IniFile& ini, const TAppOptions& options) {
    Writer writer{ini};
    // A named copy is needed because the visitor takes the skin name as a separate lvalue, which a
    // temporary cannot bind to.
    const QString skinName = options.Skin.Name;
    visitStoredFields(options, skinName, writer);
}

void readSettingLists(const IniFile& ini, const QString& programFile, QStringList& recent,
                      QStringList& uses, QStringList& ignore) {
    recent.clear();
    for (const QString& value : ini.values(sRecent)) {
        // Stored paths may be relative; each is expanded against the program file before the
        // existence check.
        const QString path = ExpandExeRelativePath(programFile, value.trimmed());
        // A file that has gone since the last run no longer counts as recent.
        if (!path.isEmpty() && QFileInfo::exists(path)) recent.append(path);
    }
    // Unlike recent, uses and ignore are taken as stored, without expansion or existence checks.
    uses = ini.values(sUses);
    ignore = ini.values(sIgnore);
    sortUnique(ignore);
}

void writeSettingLists(IniFile& ini, const QString& programFile, const QStringList& recent,
                       const QStringList& uses, const QStringList& ignore) {
    QStringList stored;
    // mid keeps the first 16 entries, or all of them when there are fewer, so the front of the
    // list counts as most recent.
    for (const QString& path : recent.mid(0, maxStoredRecentFiles))
        stored.append(MakeExeRelativePath(programFile, path));
    writeList(ini, sRecent, stored);
    // uses and ignore are written as given; only the recent paths are made relative.
    writeList(ini, sUses, uses);
    writeList(ini, sIgnore, ignore);
}
