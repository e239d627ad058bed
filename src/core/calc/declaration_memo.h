#pragma once

#include "core/base/date_time.h"

#include <QHash>
#include <QSet>
#include <QString>

class TVDocument;
struct TVCacheItem;

// Where a declaration's value was computed: the sheet whose declarations
// were visible (-1: the document's only) and the reference period.
struct TVEvalContext {
    int SheetIndex = -1;
    TDateTime PeriodStart = 0;
    TDateTime PeriodEnd = 0;
    bool operator==(const TVEvalContext&) const = default;
};

// Keeps the values of declarations valid within one calculation: a value
// computed for a context is used again for that context until something it
// may depend on changes (a declaration gets a new expression, a variable
// already read is declared anew, a function is redeclared, the used files
// add declarations). So a chain of declarations, each using the one before,
// costs one evaluation per declaration instead of one per use.
//
// A remembered entry is marked computed; an entry loses that mark whenever
// its cache is cleared or gets a new expression, so an entry made anew at
// the address of a freed one is never mistaken for it.
class DeclarationMemo {
public:
    bool recall(const TVCacheItem* AItem, const TVEvalContext& AContext) const;
    void remember(TVCacheItem* AItem, const TVEvalContext& AContext);
    // A variable was read: declaring it anew must invalidate what was computed.
    void noteRead(const QString& AID);
    // A declaration was entered; AChanged when an existing one got a new expression.
    void noteDeclared(const QString& AID, bool AAdded, bool AChanged);
    // Declarations copied into the document cache by used files are noticed here.
    void watchDocumentCache(TVDocument* ADoc);
    void invalidate();

private:
    struct Slot {
        TVEvalContext Context;
        quint64 Epoch = 0;
    };
    quint64 FEpoch = 1;
    QHash<const TVCacheItem*, Slot> FSlots;
    QSet<QString> FReadIds;
    const TVDocument* FWatchedDoc = nullptr;
    int FWatchedCount = -1;
};

DeclarationMemo& declarationMemo();
