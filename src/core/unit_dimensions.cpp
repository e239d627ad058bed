#include "core/unit_dimensions.h"

#include "core/library_generation.h"
#include "core/unit_library.h"
#include "engine/unit_algebra.h"

#include <QHash>

namespace {

struct RootDimension {
    const char* id;
    UnitDimension dimension; // m, kg, s, K, rad, B
    bool target;             // a product or quotient may reduce to it
};

// The roots of the unit files, each counting 1 of its SI unit.
const RootDimension kRootDimensions[] = {
    {"m", {1, 0, 0, 0, 0, 0}, true},     {"m2", {2, 0, 0, 0, 0, 0}, true},
    {"m3", {3, 0, 0, 0, 0, 0}, true},    {"kg", {0, 1, 0, 0, 0, 0}, true},
    {"s", {0, 0, 1, 0, 0, 0}, true},     {"mps", {1, 0, -1, 0, 0, 0}, true},
    {"mps2", {1, 0, -2, 0, 0, 0}, true}, {"N", {1, 1, -2, 0, 0, 0}, true},
    {"J", {2, 1, -2, 0, 0, 0}, true},    {"W", {2, 1, -3, 0, 0, 0}, true},
    {"Pa", {-1, 1, -2, 0, 0, 0}, true},  {"Hz", {0, 0, -1, 0, 0, 0}, false},
    {"K", {0, 0, 0, 1, 0, 0}, true},     {"rad", {0, 0, 0, 0, 1, 0}, true},
    {"B", {0, 0, 0, 0, 0, 1}, true},
};

const RootDimension* rootDimensionOf(const QString& name) {
    for (const RootDimension& root : kRootDimensions)
        if (name == QLatin1String(root.id)) return &root;
    return nullptr;
}

// A root of the table that the unit files define as a root.
bool isLoadedRoot(const RootDimension& root) {
    const int index = UnitInfos.indexOf(QLatin1String(root.id));
    return index >= 0 && UnitInfos[index].rootId == UnitInfos[index].id;
}

QString reduceUncached(const QString& text) {
    UnitDimension dimension{};
    if (!unitDimensionOf(text, dimension)) return text;
    if (dimension == UnitDimension{}) return {};
    for (const RootDimension& root : kRootDimensions)
        if (root.target && root.dimension == dimension && isLoadedRoot(root))
            return QLatin1String(root.id);
    return text;
}

} // namespace

bool unitDimensionOf(const QString& AUnitText, UnitDimension& ADimension) {
    ADimension = {};
    for (const auto& [name, exp] : expandedUnitPowers(AUnitText).Items) {
        const RootDimension* root = rootDimensionOf(name);
        if (!root || !isLoadedRoot(*root)) return false;
        for (size_t i = 0; i < ADimension.size(); ++i)
            ADimension[i] += root->dimension[i] * exp;
    }
    return true;
}

// Products of units come again and again in a sheet: the reduction of each
// text is kept until the unit library changes.
QString reduceCompoundUnit(const QString& AUnitText) {
    static QHash<QString, QString> reduced;
    static int reducedFor = -1;
    if (reducedFor != libraryGeneration()) {
        reduced.clear();
        reducedFor = libraryGeneration();
    }
    auto it = reduced.constFind(AUnitText);
    if (it != reduced.constEnd()) return *it;
    const QString result = reduceUncached(AUnitText);
    if (reduced.size() < 4096) reduced.insert(AUnitText, result);
    return result;
}

void installCompoundUnitReducer() {
    setCompoundUnitReducer(&reduceCompoundUnit);
}
