#pragma once

#include "core/base/date_time.h"
#include "core/base/source_list.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// One declared variable of one reference period.
struct TVCacheItem {
    QString ID;            // compared with regard to case
    QString Expr;          // the expression of the declaration
    bool Computed = false; // the stored value may be used without evaluating Expr again
    double NumValue = 0;
    QString StrValue;
    QString ResUnit;           // unit or currency code of NumValue
    TDateTime PeriodStart = 0; // reference date of the declaration
    TDateTime PeriodEnd = 0;
    bool _IsString = false; // the value is the text StrValue
    bool _IsConst = false;  // Expr is a plain number
    // In the document's cache: the used file the declaration came from (its
    // UsedFileId); empty in a sheet's cache.
    QString Source;
};
using PVCacheItem = TVCacheItem*;
using TPVCacheItems = std::vector<PVCacheItem>;

// The declared variables of one scope (a sheet, or the used files of a
// document), by identifier, each with its declarations sorted by period
// start, then period end, so the same variable can carry a declaration per
// reference date. By position the entries are sorted by identifier, then
// period.
class TVCache {
public:
    TVCache() = default;
    ~TVCache();
    TVCache(const TVCache&) = delete;
    TVCache& operator=(const TVCache&) = delete;

    int Count() const { return FCount; }
    bool IsEmpty() const { return FCount == 0; }
    // The entry at a position, or nullptr outside the entries.
    PVCacheItem Items(int Index) const;
    SourceList& Sources() { return FSources; }
    const SourceList& Sources() const { return FSources; }
    bool NeedsToClearComputedFlags() const { return FNeedsToClearCF; }

    void Clear();
    void ClearComputedFlags();
    // A name of a unit, or of a function known from spreadsheets, was
    // declared here: lines must look for the user's names among their units.
    bool HoldsNamesOfUnits() const { return FNamesOfUnits; }

    // The entry for the key: created, or reset when its expression changed.
    PVCacheItem Add(const QString& AID, const QString& AExpr, TDateTime APeriodStart,
                    TDateTime APeriodEnd);

    void Update(PVCacheItem AItem, double AValue, const QString& AResUnit);
    void Update(PVCacheItem AItem, const QString& AValue);
    void Update(int Index, double AValue, const QString& AResUnit);
    void Update(int Index, const QString& AValue);

    void Delete(PVCacheItem AItem);
    void Delete(int Index);
    // A negative start means from the first entry, a negative end to the last.
    void Delete(int StartIndex, int EndIndex);

    int IndexOf(PVCacheItem Item) const;
    // Binary search for the key. Index is the position of the equal entry or
    // where the key belongs; without StdBinSrch a position past the end is -1.
    bool FindNearest(const QString& ID, TDateTime PeriodStart, TDateTime PeriodEnd, int& Index,
                     bool StdBinSrch) const;
    // The declaration of the variable nearest to the period.
    bool FindItem(const QString& ID, TDateTime PeriodStart, TDateTime PeriodEnd,
                  PVCacheItem& FoundItem) const;

    void ClearRangeFrom(TDateTime PeriodStart);
    void ClearRangeTo(TDateTime PeriodEnd);

private:
    template <typename Pred> void deleteRunsWhere(Pred pred);
    const std::vector<PVCacheItem>& sorted() const;
    void forget(PVCacheItem item);

    // The cache owns the entries. A declaration is added and found through
    // its identifier's entries alone, so a sheet of many declarations grows
    // in linear time; the list sorted by identifier is made again only when
    // asked for by position after a change.
    QHash<QString, std::vector<PVCacheItem>> FById;
    int FCount = 0;
    mutable std::vector<PVCacheItem> FItems;
    mutable bool FSorted = true;
    SourceList FSources;
    bool FNamesOfUnits = false;
    bool FNeedsToClearCF = false;
};
