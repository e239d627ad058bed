/*
 * Keeps a document's sheets in an ordered vector of named, owned sheets, with index-checked access
 * that returns nullptr or an empty name outside the range. Construction clears with InitNew, so a
 * new document starts with one unnamed sheet. FindVariable ties the sheet caches to the document
 * cache: it searches from the active sheet back to the first sheet, then the used files' cache.
 */
#include "core/calc/document.h"

#include <algorithm>

TVDocument::TVDocument() {
    Clear(true);
}

void TVDocument::Clear(bool InitNew) {
    FSheets.clear();
    FCache.Clear();
    FPeriodStart = 0;
    FRefDate = 0;
    if (InitNew) AddSheet();
    // Clear(false) leaves no sheets, yet the active index is still reset to 0 for the loader.
    FActiveSheetIndex = 0;
    FShowTotal = tiTotal;
    FCurrentTotal.clear();
    FCurrentTotalRates = {};
    FRates.clear();
    FStoredRatesError.clear();
}

TVSheet* TVDocument::GetSheet(int Index) const {
    return Index >= 0 && Index < SheetsCount() ? FSheets[size_t(Index)].Sheet.get() : nullptr;
}

QString TVDocument::sheetName(int index) const {
    return index >= 0 && index < SheetsCount() ? FSheets[size_t(index)].Name : QString();
}

int TVDocument::AddSheet() {
    FSheets.push_back({QString(), std::make_unique<TVSheet>(true)});
    return SheetsCount() - 1;
}

int TVDocument::InsertSheet(int Index) {
    // An index past the end appends and a negative one inserts first: with 3 sheets, Index 5 gives
    // 3 and Index -2 gives 0.
    if (Index > SheetsCount()) return AddSheet();
    const int at = std::max(Index, 0);
    FSheets.insert(FSheets.begin() + at, {QString(), std::make_unique<TVSheet>(true)});
    return at;
}

void TVDocument::DeleteSheet(int Index) {
    if (Index >= 0 && Index < SheetsCount()) FSheets.erase(FSheets.begin() + Index);
}

int TVDocument::VisibleSheetsCount(bool AShowHiddenPages) const {
    return AShowHiddenPages ? SheetsCount() : SheetsCount() - HiddenSheetsCount();
}

int TVDocument::FirstHiddenSheet() const {
    for (int i = 0; i < SheetsCount(); ++i)
        if (FSheets[size_t(i)].Sheet->HiddenFlag) return i;
    return -1;
}

int TVDocument::HiddenSheetsCount() const {
    return int(std::count_if(FSheets.begin(), FSheets.end(),
                             [](const TVSheetEntry& e) { return e.Sheet->HiddenFlag; }));
}

PVCacheItem TVDocument::FindVariable(const QString& AID) const {
    PVCacheItem item = nullptr;
    // An active index read from a file is not checked against the sheets.
    for (int i = std::min(FActiveSheetIndex, SheetsCount() - 1); i >= 0; --i)
        if (FSheets[size_t(i)].Sheet->Cache.FindItem(AID, FPeriodStart, 0, item)) return item;
    // The document cache is searched last, so a declaration on any sheet shadows a used file's of
    // the same name.
    FCache.FindItem(AID, FPeriodStart, 0, item);
    return item;
}
