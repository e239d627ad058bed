/*
 * Keeps a scope's declared variables in a hash from identifier to that identifier's declarations,
 * each vector held sorted by period start, then period end, and owns every entry. Add and FindItem
 * touch only one identifier's vector. The positional calls (Items, IndexOf, FindNearest, Delete
 * and Update by index) go through sorted(), which rebuilds the flat list FItems only after Add has
 * cleared FSorted. A delete takes the entry out of both structures: forget removes it from its
 * vector and the caller erases it from FItems. Because FItems stays in order, no rebuild is needed
 * after a delete.
 */
#include "core/calc/value_cache.h"

#include "core/calc/calc_formula.h"
#include "core/money/unit_library.h"
#include "core/settings/lenient_number.h"

#include <algorithm>

namespace {

// Returns -1, 0 or 1 even though QString::compare may return any signed value. The identifier
// decides first and case counts, so "Rate" and "rate" are different keys.
int compareKey(const TVCacheItem& item, const QString& id, TDateTime periodStart,
               TDateTime periodEnd) {
    const int byId = QString::compare(item.ID, id, Qt::CaseSensitive);
    if (byId != 0) return byId < 0 ? -1 : 1;
    if (item.PeriodStart != periodStart) return item.PeriodStart < periodStart ? -1 : 1;
    if (item.PeriodEnd != periodEnd) return item.PeriodEnd < periodEnd ? -1 : 1;
    return 0;
}

// Where a period belongs among one identifier's declarations: the first
// declaration that does not begin (and end) before it.
std::vector<PVCacheItem>::const_iterator periodPosition(const std::vector<PVCacheItem>& items,
                                                        TDateTime start, TDateTime end) {
    // partition_point needs the vector already partitioned by this test. This holds because Add
    // inserts every entry at exactly this position. Example: starts 1, 3, 5 and a query with start
    // 3 give the first entry of start 3 whose end is not before the query's end.
    return std::partition_point(items.begin(), items.end(), [&](PVCacheItem item) {
        return item->PeriodStart != start ? item->PeriodStart < start : item->PeriodEnd < end;
    });
}

bool samePeriod(const TVCacheItem& item, TDateTime start, TDateTime end) {
    return item.PeriodStart == start && item.PeriodEnd == end;
}

} // namespace

TVCache::~TVCache() {
    Clear();
}

// Const, yet it refills the mutable FItems from every vector and sorts it. Later calls use this
// work until the next Add clears FSorted.
const std::vector<PVCacheItem>& TVCache::sorted() const {
    if (FSorted) return FItems;
    FItems.clear();
    FItems.reserve(size_t(FCount));
    for (const std::vector<PVCacheItem>& items : FById)
        FItems.insert(FItems.end(), items.begin(), items.end());
    std::sort(FItems.begin(), FItems.end(), [](PVCacheItem a, PVCacheItem b) {
        return compareKey(*a, b->ID, b->PeriodStart, b->PeriodEnd) < 0;
    });
    FSorted = true;
    return FItems;
}

PVCacheItem TVCache::Items(int Index) const {
    return Index >= 0 && Index < Count() ? sorted()[size_t(Index)] : nullptr;
}

// An empty list counts as sorted, so FSorted is set to true rather than false.
void TVCache::Clear() {
    for (const std::vector<PVCacheItem>& items : FById)
        for (PVCacheItem item : items)
            delete item;
    FById.clear();
    FItems.clear();
    FCount = 0;
    FSorted = true;
    FSources.clear();
    FNamesOfUnits = false;
}

void TVCache::ClearComputedFlags() {
    for (const std::vector<PVCacheItem>& items : FById)
        for (PVCacheItem item : items)
            item->Computed = false;
    FNeedsToClearCF = false;
}

PVCacheItem TVCache::Add(const QString& AID, const QString& AExpr, TDateTime APeriodStart,
                         TDateTime APeriodEnd) {
    // Once set, the flag stays true until Clear, even if the declaration is deleted. The length
    // test avoids looking up long names among the function names.
    if (!FNamesOfUnits)
        FNamesOfUnits = UnitInfos.contains(AID) ||
                        (AID.size() <= 7 && commonFunctionNames().contains(AID.toUpper()));
    // operator[] creates an empty vector for an identifier not yet seen.
    std::vector<PVCacheItem>& items = FById[AID];
    const auto at = periodPosition(items, APeriodStart, APeriodEnd);
    if (at != items.end() && samePeriod(**at, APeriodStart, APeriodEnd)) {
        TVCacheItem& item = **at;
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
            // Entries computed from the old value are not reset here. The flag tells the caller to
            // clear every entry's Computed flag.
            FNeedsToClearCF = true;
        }
        return &item;
    }
    // The unique_ptr frees the entry if the insert throws. It is released only after the vector
    // holds the pointer.
    auto item = std::make_unique<TVCacheItem>();
    item->ID = AID;
    item->Expr = AExpr;
    item->PeriodStart = APeriodStart;
    item->PeriodEnd = APeriodEnd;
    item->_IsConst = isLenientNumber(AExpr);
    items.insert(at, item.get());
    ++FCount;
    // FItems is now stale and is rebuilt on the next call by position.
    FSorted = false;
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
    // An entry that is not in the cache gives -1 and is left alone.
    const int index = IndexOf(AItem);
    if (index >= 0) Delete(index);
}

// Takes the entry out of its identifier's declarations; the caller deletes
// it and keeps the sorted list.
void TVCache::forget(PVCacheItem item) {
    auto found = FById.find(item->ID);
    if (found == FById.end() || std::find(found->begin(), found->end(), item) == found->end()) {
        // The item's key may have been changed by hand.
        for (found = FById.begin(); found != FById.end(); ++found)
            if (std::find(found->begin(), found->end(), item) != found->end()) break;
        if (found == FById.end()) return;
    }
    found->erase(std::find(found->begin(), found->end(), item));
    if (found->empty()) FById.erase(found);
    --FCount;
}

void TVCache::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    // sorted() makes FItems current before it is indexed. forget runs before delete because it
    // reads the entry's ID.
    sorted();
    forget(FItems[size_t(Index)]);
    delete FItems[size_t(Index)];
    FItems.erase(FItems.begin() + Index);
}

// Example: Delete(-1, 3) removes positions 0 to 3, and Delete(2, -1) removes 2 to the last. With
// both negative, the second branch returns and nothing is removed.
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
    sorted();
    // Each entry is forgotten and freed first. The whole range is then erased from FItems in one
    // call.
    for (int i = first; i <= last; ++i) {
        forget(FItems[size_t(i)]);
        delete FItems[size_t(i)];
    }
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
    const std::vector<PVCacheItem>& items = sorted();
    if (items.empty()) {
        Index = -1;
        return false;
    }
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    // When there is no match, lo ends at the place where the key belongs. Example: three entries,
    // all smaller than the key, leave lo at 3.
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const int cmp = compareKey(*items[size_t(mid)], ID, PeriodStart, PeriodEnd);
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
    // In that example Index is 3 with StdBinSrch and -1 without it.
    Index = (StdBinSrch || lo < Count()) ? lo : -1;
    return found;
}

bool TVCache::FindItem(const QString& ID, TDateTime PeriodStart, TDateTime PeriodEnd,
                       PVCacheItem& FoundItem) const {
    FoundItem = nullptr;
    // Works on the identifier's own vector alone, so the sorted list is never rebuilt here.
    const auto found = FById.constFind(ID);
    if (found == FById.cend()) return false;
    const std::vector<PVCacheItem>& items = *found;
    const auto at = periodPosition(items, PeriodStart, PeriodEnd);
    // The declaration of the period, else the latest one that begins before
    // it, else the earliest one after it.
    if (at != items.end() && samePeriod(**at, PeriodStart, PeriodEnd))
        FoundItem = *at;
    else if (at != items.begin())
        FoundItem = *(at - 1);
    else if (at != items.end())
        FoundItem = *at;
    return FoundItem != nullptr;
}

template <typename Pred> void TVCache::deleteRunsWhere(Pred pred) {
    // The scan runs from the end, so deleting a run never shifts the positions still to be looked
    // at. Example: the predicate holds at positions 5, 4, 1 and 0 but not at 3. This calls
    // Delete(4, 5) at position 3 and then Delete(0, 1) after the loop.
    sorted();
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

// Removes every declaration of every identifier whose period begins on or after the date.
void TVCache::ClearRangeFrom(TDateTime PeriodStart) {
    deleteRunsWhere(
        [PeriodStart](const TVCacheItem& item) { return item.PeriodStart >= PeriodStart; });
}

// Removes every declaration whose period ends on or before the date.
void TVCache::ClearRangeTo(TDateTime PeriodEnd) {
    deleteRunsWhere([PeriodEnd](const TVCacheItem& item) { return item.PeriodEnd <= PeriodEnd; });
}
