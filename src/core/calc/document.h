#pragma once

#include "core/base/file_result.h"
#include "core/base/keywords.h"
#include "core/calc/calc_context.h"
#include "core/calc/sheet.h"
#include "core/calc/value_cache.h"
#include "core/money/stored_rates.h"

#include <QString>
#include <memory>
#include <vector>

class TVRowList;

// One entry of a document's sheet list: the sheet's name and the sheet.
struct TVSheetEntry {
    QString Name;
    std::unique_ptr<TVSheet> Sheet;
};
using TVSheetList = std::vector<TVSheetEntry>;

// The largest document file that is opened; a larger one is refused with a
// message, never read in part.
constexpr qint64 maxDocumentFileSize = 64 * 1024 * 1024;

// The bytes of a document file, read once; a file that is missing, a
// folder, unreadable or over maxDocumentFileSize is refused with the reason
// and leaves bytes empty.
FileResult readDocumentFile(const QString& fileName, QByteArray& bytes);

// An open document: named sheets in order, the reference date, the total the
// status bar shows, and the values declared by used files. A document always
// has at least one sheet once created, cleared with InitNew, or loaded.
class TVDocument {
public:
    TVDocument();
    TVDocument(const TVDocument&) = delete;
    TVDocument& operator=(const TVDocument&) = delete;

    TVSheetList& Sheets() { return FSheets; }
    const TVSheetList& Sheets() const { return FSheets; }
    TVCache& Cache() { return FCache; }
    const TVCache& Cache() const { return FCache; }
    int ActiveSheetIndex() const { return FActiveSheetIndex; }
    void SetActiveSheetIndex(int AValue) { FActiveSheetIndex = AValue; }
    TDateTime PeriodStart() const { return FPeriodStart; }
    void SetPeriodStart(TDateTime AValue) { FPeriodStart = AValue; }
    TDateTime RefDate() const { return FRefDate; }
    void SetRefDate(TDateTime AValue) { FRefDate = AValue; }
    TTotalIdent ShowTotal() const { return FShowTotal; }
    void SetShowTotal(TTotalIdent AValue) { FShowTotal = AValue; }
    const QString& CurrentTotal() const { return FCurrentTotal; }
    void SetCurrentTotal(const QString& AValue) { FCurrentTotal = AValue; }
    // What its calculation reads besides the document.
    const CalcContext& Context() const { return FContext; }
    void SetContext(const CalcContext& AValue) { FContext = AValue; }
    // The exchange rates kept with the document, and where those of the
    // line being calculated came from.
    TVDocRates& Rates() { return FRates; }
    const TVDocRates& Rates() const { return FRates; }
    // Why the rates stored in the file that was read were refused; empty
    // when they were used or there were none.
    const QString& StoredRatesError() const { return FStoredRatesError; }
    void SetStoredRatesError(const QString& AValue) { FStoredRatesError = AValue; }
    // Where the rates of the status-bar total came from.
    const TVRatesUse& CurrentTotalRates() const { return FCurrentTotalRates; }
    void SetCurrentTotalRates(const TVRatesUse& AValue) { FCurrentTotalRates = AValue; }

    // Removes every sheet and resets the options; with InitNew one unnamed
    // sheet is added.
    void Clear(bool InitNew);
    int SheetsCount() const { return int(FSheets.size()); }
    // The sheet, or nullptr outside 0..count-1.
    TVSheet* GetSheet(int Index) const;
    // The sheet's name; empty outside 0..count-1.
    QString sheetName(int index) const;
    int AddSheet();
    int InsertSheet(int Index);
    void DeleteSheet(int Index);
    // AShowHiddenPages is the user's "Show hidden sheets" setting.
    int VisibleSheetsCount(bool AShowHiddenPages) const;
    int FirstHiddenSheet() const;
    int HiddenSheetsCount() const;
    // The declaration of AID in force for the active sheet: its own sheet and
    // those before it, nearest first, then the used files.
    PVCacheItem FindVariable(const QString& AID) const;

    // Evaluates one expression against the document: the variables of the
    // sheet ASheetIndex and the sheets before it, then the used files';
    // APriorRows are the rows above the line for references such as ~1.
    // AUnit receives the result's unit or currency code; AText is empty for a
    // number, else the text result or an error beginning with "!" (the value
    // is then 0). With AID given the value is declared under that name; with
    // ADeclareOnly the declaration is only entered, to be evaluated when used.
    double EvaluateRow(int ASheetIndex, const QString& AID, const QString& AExpr, QString& AUnit,
                       QString& AText, bool ADeclareOnly, TDateTime APeriodStart,
                       TDateTime APeriodEnd, const TVRowList* APriorRows);

    // Writes the document file atomically; on failure the previous file is
    // left as it was and AErrorText, when given, receives the system's message.
    bool SaveToFile(const QString& AFileName, QString* AErrorText = nullptr) const;
    // Reads a document file. A file that cannot be read (missing, a folder,
    // unreadable, over maxDocumentFileSize) leaves one empty unnamed sheet
    // with default options, and the result says why.
    FileResult LoadFromFile(const QString& AFileName);
    // The document file as text, without the byte-order mark.
    QString fileText() const;
    // Replaces the document by the one the text describes.
    void loadFromText(QStringView text);
    // The same from the bytes of a document file (byte-order mark, else UTF-8).
    void loadFromBytes(QByteArrayView bytes);

    // Makes the declarations of a used file available in the document cache
    // (once per filling of the cache); false when the file cannot be found
    // or read, with AError (when given) set to the message for a file found
    // but refused (empty for one not found).
    bool LoadUsedFile(const QString& AName, QString* AError = nullptr);

private:
    TVCache FCache;
    TVSheetList FSheets;
    int FActiveSheetIndex = 0;
    TDateTime FPeriodStart = 0;
    TDateTime FRefDate = 0;
    TTotalIdent FShowTotal = tiTotal;
    QString FCurrentTotal;
    TVRatesUse FCurrentTotalRates;
    CalcContext FContext;
    TVDocRates FRates;
    QString FStoredRatesError;
};
