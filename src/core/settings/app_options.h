#pragma once

#include "core/base/colors.h"
#include "core/base/file_result.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

class IniFile;

// Number and date format: what the user sees, or the neutral one used for
// numbers written back into text. A null separator means "none".
struct TFormatSettings {
    QChar DecimalSeparator = QChar('.');
    QChar ThousandSeparator = QChar();
    QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
};

enum TRecalcMode { rmAllSheets, rmAllSheetsToCurrent, rmCurrentSheet, rmCurrentSheetWOSave };

enum TRoundingKind {
    rkNoRounding,
    rkDecimal1,
    rkDecimal2,
    rkDecimal3,
    rkDecimal4,
    rkDecimal5,
    rkDecimal6,
    rkIntegers,
    rkThousands,
    rkMillions,
    rkBillions
};

enum TAddUSEsDestination { audPreviousLine, audTopOfSheet, audBottomOfHidden, audTopOfHidden };

// How a skin prints: dark text on white paper in the skin's hues, for the
// printed page's style sheet. The built-in values are the light skin's own
// colours; a skin made for a dark screen sets darker versions of its hues
// in the [print] section of its file (LoadSkin).
struct TPrintColors {
    TColor paper = 0xFFFFFF;      // #FFFFFF
    TColor plainText = 0x1E1E1E;  // #1E1E1E: text, numbers, values, titles
    TColor sheet = 0x111111;      // #111111: sheet names
    TColor sheetLine = 0x9A9A9A;  // #9A9A9A: the line under a sheet name
    int sheetLineWidth = 1;       // in pixels
    TColor groupTitle = 0x333333; // #333333: the first line of a group
    TColor groupInfo = 0x5C5C5C;  // #5C5C5C: further group lines
    TColor group = 0x7A7F7A;      // #7A7F7A: separator lines
    TColor comment = 0x5C8A5C;    // #5C8A5C
    TColor command = 0xAD448E;    // #8E44AD
    TColor config = 0xA65B7D;     // #7D5BA6
    TColor normalOp = 0x78736B;   // #6B7378
    TColor smartOp = 0x9E7316;    // #16739E
    TColor variable = 0xB26F1F;   // #1F6FB2
    TColor funcId = 0xB26F1F;     // #1F6FB2
    TColor exprUnit = 0xAB862E;   // #2E86AB
    TColor resError = 0x2828C6;   // #C62828
    QString font = QStringLiteral("\"DejaVu Sans\", \"Liberation Sans\", Arial, sans-serif");
};

// A colour scheme, read from a .skin file or built in. A default-constructed
// scheme is the built-in dark one (SetDefaultSkin).
struct TAppSkin {
    QString Name;
    TColor appBackground = 0x2D2827; // #27282D
    TColor appFont = 0xC0C0C0;       // #C0C0C0
    TColor hotFont = 0xF2F2F2;       // #F2F2F2
    TColor pageNormal = 0x999999;    // #999999
    TColor pageHot = 0xE5E5E5;       // #E5E5E5
    TColor activeSheet = 0x4242BB;   // #BB4242
    TColor divider = 0x393939;       // #393939
    // Derived from divider and appBackground, see LoadSkin.
    TColor _thinDivider = 0x353433; // #333435
    // Derived from appBackground and appFont unless the skin sets hotSheet.
    TColor _tabHover = 0x3E3B39; // #393B3E
    TColor sheet = 0xF2F2F2;     // #F2F2F2
    TColor group = 0x898F89;     // #898F89
    TColor plainText = 0xF2F2F2; // #F2F2F2
    TColor comment = 0x638163;   // #638163
    TColor command = 0xD380BA;   // #BA80D3
    TColor config = 0xAA7698;    // #9876AA
    TColor title = 0x2DC7FF;     // #FFC72D
    TColor variable = 0xEBB761;  // #61B7EB
    TColor funcId = 0xEBB761;    // #61B7EB
    TColor exprUnit = 0xE1C8A3;  // #A3C8E1
    TColor normalOp = 0xB7B5A9;  // #A9B5B7
    TColor smartOp = 0xE2AE59;   // #59AEE2
    TColor resValue = 0x2ED686;  // #86D62E
    TColor resError = 0x5252DD;  // #DD5252
    QString chartPal;
    TPrintColors print;
};

struct TFormRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Every user preference and the folder layout. One process-wide instance,
// AppOptions, filled by LoadAppOptions before anything else runs. Folders
// end with "/".
struct TAppOptions {
    QString AppExeFile;
    QString AppExeFolder;
    // The data that comes with the program: AppExeFolder in a build or a
    // copy that holds its data beside the program, else the installed
    // data folder (share/vexal/ beside the program's bin/).
    QString FolderData;
    QString FolderSkins;
    QString FolderDocs;
    QString FolderSamples;
    QString FolderSnippets;
    QString FolderLibrary;
    QString FolderHelp;
    QString FolderTemp;
    // Where the files the program writes go: AppExeFolder when it is
    // writable, else the XDG folders (settings, last document, downloads).
    QString FolderConfig;   // holds vexal.ini
    QString FolderUserData; // holds docs/__last.vxlx and downloaded files
    // The user's own library: downloaded used files, "__downloads.lst" and
    // downloaded rates files. Empty when they go into FolderLibrary itself
    // (a program that writes beside itself).
    QString FolderUserLibrary;
    QString FolderExtras; // extras/: curl, wkhtmltopdf, Chart.js
    QString SettingsFile; // the vexal.ini read at start and written back
    QString _CurrentFileName;
    TFormatSettings RegionalSettings;
    TFormatSettings _FS;
    TFormRect FormRect;
    bool FormMax = false;
    TRoundingKind RoundingKind = rkDecimal2;
    bool ENotation = false;
    TAppSkin Skin;
    QString printSkin = QStringLiteral("Light");
    QString LangCode;
    bool ShowSingleSheet = false;
    bool ShowHorzScrollbar = false;
    // The lines the caret's line uses and those that use it are marked in
    // the editor's margin.
    bool ShowLineDependencies = true;
    bool HomePageOnStart = false;
    int LineSpacing = 345;
    QString FontName = QStringLiteral("Consolas");
    QString TBFontName = QStringLiteral("Consolas");
    QString LBFontName = QStringLiteral("Consolas");
    int FontSize = 11;
    int TBFontSize = 11;
    int LBFontSize = 11;
    int Zoom = 100;
    QString LastFileName;
    bool LastFileModified = false;
    QChar ResultChar = QChar('\t');
    QString ResultInd = QStringLiteral("= ");
    int ResultTabMinSize = 64;
    bool ResultTabAlignRight = true;
    int SuggestPnlSize = 300;
    bool SuggestPnlShow = false;
    bool _SuggestionLoaded = false;
    bool _CodeComplVisible = false;
    bool ButtonsPnlShow = false;
    QString ButtonsPnlCfg;
    int ButtonsPnlPos = 4;
    int ButtonsPnlClr = 0;
    bool _VeryFirstStart = false;
    bool TotalsBold = true;
    bool InputNumbParsing = false;
    bool ShowHiddenPages = false;
    int AutoCalcInterval = 200;
    TAddUSEsDestination AddUSEsDest = audBottomOfHidden;
    bool AutoSrcFormat = false;
    bool UseUnits = true;
    bool UseCurrencies = true;
    // [misc] storeRates: a document keeps the exchange rates of the past
    // days it converted amounts on (today's still change and are not kept).
    bool StoreRates = true;
    bool UsePasteCorrections = true;
    bool CheckPastedCurrSymb = true;
    bool UseEmoticons = false;
    bool AskForReplace = true;
    bool SkipHomePageFromTab = false;
    bool UseMainMenu = false;
    bool ShowTabs = true;
    bool ShowPageDots = true;
    bool OpenAtCursorInNewWindow = true;
    bool CheckUpdatesOnStart = true;
    bool PrintToPDF = false;
    bool LibraryAsMenu = false;
    bool Charts_Curves = true;
    bool Charts_ValueLabels = true;
    // [misc] ratesBaseUrl and libraryBaseUrl: base addresses of the exchange
    // rate service and of the online declaration library. A day's rates are
    // at the rates base with "latest" or "yyyy-mm-dd" in place of "{date}"
    // (or after it, when it has none), then "/currencies/usd.json". The
    // library has no public host yet: its default never resolves.
    QString RatesBaseUrl =
        QStringLiteral("https://cdn.jsdelivr.net/npm/@fawazahmed0/currency-api@{date}/v1");
    QString LibraryBaseUrl = QStringLiteral("https://vexal.invalid/vexal/library/");
    // [misc] updatesBaseUrl: where the updates notice ("updates.txt", or
    // "updates.<language>.txt" for Czech) is read; homePageUrl,
    // downloadPageUrl and donatePageUrl: the pages Help opens. The product
    // has no public host yet: these defaults never resolve.
    QString UpdatesBaseUrl = QStringLiteral("https://vexal.invalid/vexal/updates/");
    QString HomePageUrl = QStringLiteral("https://vexal.invalid/vexal/");
    QString DownloadPageUrl = QStringLiteral("https://vexal.invalid/vexal/download/");
    QString DonatePageUrl = QStringLiteral("https://vexal.invalid/vexal/donate/");
    // [misc] allowedHosts: the hosts besides the library's that "use" lines
    // may download from, separated by commas; the user adds one when asked.
    QString AllowedHosts;
    // [misc] usedFilesAnywhere: "use" lines may name an absolute path or
    // one with ".."; off, they read only beside the document and in the
    // libraries.
    bool UsedFilesAnywhere = false;
    // [misc] calcTimeLimit: the seconds one calculation of a document may
    // take; 0 for the program's default (2 in the window, 10 in vexal-calc).
    int CalcTimeLimit = 0;
};

extern TAppOptions AppOptions;

extern QStringList RecentFiles;
extern QStringList DefaultUsedFiles;
extern QStringList IgnoreList;   // sorted, case-insensitive, no duplicates
extern QStringList LibraryFiles; // sorted, case-insensitive, no duplicates

// Fills AppOptions and the lists from the settings file, lays out the
// folders, reads the library's file list and selects the skin. programFile
// is the program's path (the folders are derived from it); a settingsFile
// that is not empty replaces the one in FolderConfig; the keys of overrides,
// when given, replace those of the file. readSections then reads the
// sections that parts above the settings keep in the same file. Loading a
// program's settings with everything they select is LoadAppOptions, in
// core/program.
void readAppOptions(const QString& programFile, const QString& settingsFile,
                    const IniFile* overrides,
                    const std::function<void(const IniFile&)>& readSections = {});
// Writes AppOptions and the lists into SettingsFile atomically, with the
// sections writeSections adds. A failure leaves the file as it was and says
// why (the folder could not be made, the file not written).
FileResult writeAppOptions(const std::function<void(IniFile&)>& writeSections = {});
// The running program's path.
QString runningProgram();
// Deletes the samples of earlier versions that were replaced under other
// names.
void deleteRetiredSamples();
// Rebuilds LibraryFiles from FolderLibrary + "__files.lst".
void LoadLibraryFileList();

// Where downloaded library files are written: FolderUserLibrary, or
// FolderLibrary when there is no separate one.
QString userLibraryFolder(const TAppOptions& options = AppOptions);
// The folders holding library files, searched in this order: the user's
// library first (a file downloaded later wins), then the shipped one.
QStringList libraryFolders(const TAppOptions& options = AppOptions);

// Lays out the folders of the options for a program file: the data beside
// the program, or in the installed data folder when the program's folder
// holds none; the files the program writes beside it too when it holds the
// data and can be written, else under the XDG folders.
void setAppFolders(TAppOptions& options, const QString& programFile);
// Inserts into a sorted, case-insensitive list without duplicates; false
// when the item was there already.
bool addSortedUnique(QStringList& list, const QString& item);
// Sorts without regard to case and keeps the first of entries that differ
// only in case: the list addSortedUnique would build, in n log n time.
void sortUnique(QStringList& list);
