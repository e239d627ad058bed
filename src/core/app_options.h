#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>

// A colour as 0x00BBGGRR: red in the low byte.
using TColor = std::uint32_t;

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

// A colour scheme, read from a .skin file or built in.
struct TAppSkin {
    QString Name;
    TColor appBackground = 0;
    TColor appFont = 0;
    TColor hotFont = 0;
    TColor pageNormal = 0;
    TColor pageHot = 0;
    TColor activeSheet = 0;
    TColor divider = 0;
    TColor _thinDivider = 0;
    TColor _tabHover = 0;
    TColor sheet = 0;
    TColor group = 0;
    TColor plainText = 0;
    TColor comment = 0;
    TColor command = 0;
    TColor config = 0;
    TColor title = 0;
    TColor variable = 0;
    TColor funcId = 0;
    TColor exprUnit = 0;
    TColor normalOp = 0;
    TColor smartOp = 0;
    TColor resValue = 0;
    TColor resError = 0;
    QString chartPal;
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
    QString FolderSkins;
    QString FolderDocs;
    QString FolderSamples;
    QString FolderSnippets;
    QString FolderLibrary;
    QString FolderHelp;
    QString FolderTemp;
    // Where the files the program writes go: AppExeFolder when it is
    // writable, else the XDG folders (settings, last document, downloads).
    QString FolderConfig; // holds vexal.ini
    QString FolderExtras; // extras/: curl, wkhtmltopdf, Chart.js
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
    bool UseUnits = false;
    bool UseCurrencies = true;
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
};

extern TAppOptions AppOptions;

extern QStringList RecentFiles;
extern QStringList DefaultUsedFiles;
extern QStringList IgnoreList;   // sorted, case-insensitive, no duplicates
extern QStringList LibraryFiles; // sorted, case-insensitive, no duplicates

// Fills AppOptions and the lists from vexal.ini beside the program (or the
// XDG config folder), lays out the folders, selects the skin and loads the
// unit and currency libraries.
void LoadAppOptions();
// Writes vexal.ini; errors are ignored.
void SaveAppOptions();
