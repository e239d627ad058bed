#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// One unit of the units library, defined relative to the root unit of its
// dimension: by a factor, or by a pair of conversion expressions of x.
struct TUnitInfo {
    QString id;       // as written after a number; case matters
    QString rootId;   // the root of its dimension; equal to id for a root
    double coef = 1;  // root units in one unit; 1 for a root and for expressions
    QString coefExpr; // "to root|from root", x standing for the value; empty for a factor
    QString source;   // display name of the file that defined it

    // The expression to the root unit: the text before the first "|", or all of it.
    QString coefExprToRoot() const;
    // The expression back from the root unit: the text after the first "|", or all of it.
    QString coefExprFromRoot() const;
};

// The units, sorted by id with regard to case, each id once. The index of a
// unit is what the calculation registers it under, so it is stable until the
// next load.
class TUnitInfoList {
public:
    int count() const { return int(FItems.size()); }
    bool isEmpty() const { return FItems.empty(); }
    const TUnitInfo& operator[](int index) const { return *FItems[size_t(index)]; }
    // The index of the unit with exactly this id, or -1.
    int indexOf(const QString& id) const;
    bool contains(const QString& id) const { return indexOf(id) >= 0; }
    // Adds the unit unless its id is already there; true when added.
    bool add(const TUnitInfo& info);
    // Replaces the list by the units, sorted; of units with the same id the
    // first stays. Sorting once keeps a long file from taking quadratic
    // time, as adding its units one by one would.
    void assign(std::vector<TUnitInfo> infos);
    void clear() {
        FItems.clear();
        FIndex.clear();
    }

private:
    void reindex();

    std::vector<std::unique_ptr<TUnitInfo>> FItems;
    QHash<QString, int> FIndex; // id -> index in FItems
};

extern TUnitInfoList UnitInfos;

// Lengths of time are kept in seconds, the root of their dimension.
inline const QString kTimeRootUnit = QStringLiteral("s");
// A unit of the time dimension given by a factor.
bool isTimeUnit(const TUnitInfo& AUnit);

// Rebuilds UnitInfos from the "*.vxlc" files of the library's "__units"
// folder, and UnitAliases from its "__aliases.lst" when that exists. With
// UseUnits off the list stays empty.
void LoadUnits();
