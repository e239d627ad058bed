#include "core/calc/value_cache.h"

#include "core/calc/calc_formula.h"
#include "core/money/unit_library.h"
#include "core/settings/lenient_number.h"

namespace {

int compareKey(const TVCacheItem& item, const QString& id, TDateTime periodStart,
               TDateTime periodEnd) {
    const int byId = QString::compare(item.ID, id, Qt::CaseSensitive);
    if (byId != 0) return byId < 0 ? -1 : 1;
    if (item.PeriodStart != periodStart) return item.PeriodStart < periodStart ? -1 : 1;
    if (item.PeriodEnd != periodEnd) return item.PeriodEnd < periodEnd ? -1 : 1;
    return 0;
}

} // namespace

TVCache::~TVCache() {
    Clear();
}

PVCacheItem TVCache::Items(int Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : nullptr;
}

void TVCache::Clear() {
    for (PVCacheItem item : FItems)
        delete item;
    FItems.clear();
    FSources.clear();
    FNamesOfUnits = false;
}

void TVCache::ClearComputedFlags() {
    for (PVCacheItem item : FItems)
        item->Computed = false;
    FNeedsToClearCF = false;
}

PVCacheItem TVCache::Add(const QString& AID, const QString& AExpr, TDateTime APeriodStart,
                         TDateTime APeriodEnd) {
    if (!FNamesOfUnits)
        FNamesOfUnits = UnitInfos.contains(AID) ||
                        (AID.size() <= 7 && commonFunctionNames().contains(AID.toUpper()));
    int index = -1;
    if (FindNearest(AID, APeriodStart, APeriodEnd, index, false)) {
        TVCacheItem& item = *FItems[size_t(index)];
        if (item.Expr != AExpr) {
            // A changed declaration invalidates the value and every value
            // computed from it.
            item.Expr = AExpr;
            item.Computed = false;
            item.ResUnit.clear();
            item.NumValue = 0;
            item.StrValue.clear();
            item._IsString = false;
            item._IsConst = isLenientNumber(AExpr);
            FNeedsToClearCF = true;
        }
        return &item;
    }
    auto item = std::make_unique<TVCacheItem>();
    item->ID = AID;
    item->Expr = AExpr;
    item->PeriodStart = APeriodStart;
    item->PeriodEnd = APeriodEnd;
    item->_IsConst = isLenientNumber(AExpr);
    const auto at = index < 0 ? FItems.end() : FItems.begin() + index;
    FItems.insert(at, item.get());
    return item.release();
}

void TVCache::Update(PVCacheItem AItem, double AValue, const QString& AResUnit) {
    if (!AItem) return;
    AItem->NumValue = AValue;
    AItem->StrValue.clear();
    AItem->_IsString = false;
    AItem->ResUnit = AResUnit;
    // Only a plain number keeps its value; anything else may depend on other
    // variables or on the reference date.
    AItem->Computed = AItem->_IsConst;
}

void TVCache::Update(PVCacheItem AItem, const QString& AValue) {
    if (!AItem) return;
    AItem->NumValue = 0;
    AItem->StrValue = AValue;
    AItem->_IsString = true;
    AItem->ResUnit.clear();
    AItem->Computed = AItem->_IsConst;
}

void TVCache::Update(int Index, double AValue, const QString& AResUnit) {
    Update(Items(Index), AValue, AResUnit);
}

void TVCache::Update(int Index, const QString& AValue) {
    Update(Items(Index), AValue);
}

void TVCache::Delete(PVCacheItem AItem) {
    const int index = IndexOf(AItem);
    if (index >= 0) Delete(index);
}

void TVCache::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    delete FItems[size_t(Index)];
    FItems.erase(FItems.begin() + Index);
}

void TVCache::Delete(int StartIndex, int EndIndex) {
    const int count = Count();
    int first = StartIndex;
    int last = EndIndex;
    if (StartIndex >= 0 && EndIndex >= 0) {
        if (StartIndex >= count || EndIndex >= count || EndIndex < StartIndex) return;
    } else if (StartIndex < 0) {
        if (EndIndex < 0 || EndIndex >= count) return;
        first = 0;
    } else {
        if (StartIndex >= count) return;
        last = count - 1;
    }
    for (int i = first; i <= last; ++i)
        delete FItems[size_t(i)];
    FItems.erase(FItems.begin() + first, FItems.begin() + last + 1);
}

int TVCache::IndexOf(PVCacheItem Item) const {
    if (!Item) return -1;
    int index = -1;
    if (FindNearest(Item->ID, Item->PeriodStart, Item->PeriodEnd, index, false) &&
        FItems[size_t(index)] == Item)
        return index;
    // The item's key may have been changed by hand; fall back to a scan.
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)] == Item) return i;
    return -1;
}

bool TVCache::FindNearest(const QString& ID, TDateTime PeriodStart, TDateTime PeriodEnd, int& Index,
                          bool StdBinSrch) const {
    if (FItems.empty()) {
        Index = -1;
        return false;
    }
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const int cmp = compareKey(*FItems[size_t(mid)], ID, PeriodStart, PeriodEnd);
        if (cmp < 0) {
            lo = mid + 1;
        } else if (cmp > 0) {
            hi = mid - 1;
        } else {
            found = true;
            lo = mid;
            break;
        }
    }
    Index = (StdBinSrch || lo < Count()) ? lo : -1;
    return found;
}

bool TVCache::FindItem(const QString& ID, TDateTime PeriodStart, TDateTime PeriodEnd,
                       PVCacheItem& FoundItem) const {
    FoundItem = nullptr;
    int index = -1;
    if (FindNearest(ID, PeriodStart, PeriodEnd, index, true)) {
        FoundItem = FItems[size_t(index)];
        return true;
    }
    // The latest declaration that begins before the period, else the
    // earliest one after it.
    if (index > 0 && FItems[size_t(index - 1)]->ID == ID)
        FoundItem = FItems[size_t(index - 1)];
    else if (index >= 0 && index < Count() && FItems[size_t(index)]->ID == ID)
        FoundItem = FItems[size_t(index)];
    return FoundItem != nullptr;
}

template <typename Pred> void TVCache::deleteRunsWhere(Pred pred) {
    int runEnd = -1;
    for (int i = Count() - 1; i >= 0; --i) {
        if (pred(*FItems[size_t(i)])) {
            if (runEnd < 0) runEnd = i;
        } else if (runEnd >= 0) {
            Delete(i + 1, runEnd);
            runEnd = -1;
        }
    }
    if (runEnd >= 0) Delete(0, runEnd);
}

void TVCache::ClearRangeFrom(TDateTime PeriodStart) {
    deleteRunsWhere(
        [PeriodStart](const TVCacheItem& item) { return item.PeriodStart >= PeriodStart; });
}

void TVCache::ClearRangeTo(TDateTime PeriodEnd) {
    deleteRunsWhere([PeriodEnd](const TVCacheItem& item) { return item.PeriodEnd <= PeriodEnd; });
}
