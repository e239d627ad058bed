#include "core/calc/declaration_memo.h"

#include "core/calc/document.h"
#include "core/calc/value_cache.h"

bool DeclarationMemo::recall(const TVCacheItem* AItem, const TVEvalContext& AContext) const {
    if (!AItem->Computed) return false;
    auto slot = FSlots.constFind(AItem);
    return slot != FSlots.constEnd() && slot->Epoch == FEpoch && slot->Context == AContext;
}

void DeclarationMemo::remember(TVCacheItem* AItem, const TVEvalContext& AContext) {
    AItem->Computed = true;
    FSlots.insert(AItem, {AContext, FEpoch});
}

void DeclarationMemo::noteRead(const QString& AID) {
    FReadIds.insert(AID);
}

void DeclarationMemo::noteDeclared(const QString& AID, bool AAdded, bool AChanged) {
    // A new declaration of a variable nobody has read yet cannot change a
    // value computed so far; one that was read may now shadow what was read.
    if (AChanged || (AAdded && FReadIds.contains(AID))) invalidate();
}

void DeclarationMemo::watchDocumentCache(TVDocument* ADoc) {
    TVCache& cache = ADoc->Cache();
    if (cache.NeedsToClearComputedFlags()) {
        // Used files replaced an expression: what was computed from it goes.
        cache.ClearComputedFlags();
        invalidate();
    }
    if (ADoc != FWatchedDoc || cache.Count() != FWatchedCount) {
        invalidate();
        FWatchedDoc = ADoc;
        FWatchedCount = cache.Count();
    }
}

void DeclarationMemo::invalidate() {
    ++FEpoch;
    FSlots.clear();
    FReadIds.clear();
}

DeclarationMemo& declarationMemo() {
    static DeclarationMemo memo;
    return memo;
}
