/*
 * Keeps the names sorted with a case-insensitive binary search. add inserts at the lower bound
 * only when no equal name already sits there, so adding "A.txt" after "a.txt" returns the existing
 * position.
 */
#include "core/base/source_list.h"

qsizetype SourceList::lowerBound(const QString& name, bool& found) const {
    qsizetype lo = 0;
    qsizetype hi = FNames.size();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (QString::compare(FNames.at(mid), name, Qt::CaseInsensitive) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // lo equals the size when every name sorts lower, so it is checked before at().
    found = lo < FNames.size() && QString::compare(FNames.at(lo), name, Qt::CaseInsensitive) == 0;
    return lo;
}

qsizetype SourceList::add(const QString& name) {
    bool found = false;
    const qsizetype index = lowerBound(name, found);
    if (!found) FNames.insert(index, name);
    return index;
}

qsizetype SourceList::indexOf(const QString& name) const {
    bool found = false;
    const qsizetype index = lowerBound(name, found);
    return found ? index : -1;
}
