#include "core/money/unit_dimensions.h"

#include "core/money/library_generation.h"
#include "core/money/unit_library.h"
#include "engine/engine_errors.h"
#include "engine/unit_algebra.h"

#include <QHash>
#include <cmath>

namespace {

struct RootDimension {
    const char* id;
    UnitDimension dimension; // m, kg, s, K, rad, B, A, mol
    bool target;             // a product or quotient may reduce to it
    double scale = 1;        // how many of its SI unit one of it is
};

// The roots of the unit files. All but the fuel economy count 1 of their SI
// unit; km per litre is 1e6 per square metre, so it is never the result of
// a reduction, only the target of a conversion.
const RootDimension kRootDimensions[] = {
    {"m", {1, 0, 0, 0, 0, 0}, true},         {"m2", {2, 0, 0, 0, 0, 0}, true},
    {"m3", {3, 0, 0, 0, 0, 0}, true},        {"kg", {0, 1, 0, 0, 0, 0}, true},
    {"s", {0, 0, 1, 0, 0, 0}, true},         {"mps", {1, 0, -1, 0, 0, 0}, true},
    {"mps2", {1, 0, -2, 0, 0, 0}, true},     {"N", {1, 1, -2, 0, 0, 0}, true},
    {"J", {2, 1, -2, 0, 0, 0}, true},        {"W", {2, 1, -3, 0, 0, 0}, true},
    {"Pa", {-1, 1, -2, 0, 0, 0}, true},      {"Hz", {0, 0, -1, 0, 0, 0}, false},
    {"K", {0, 0, 0, 1, 0, 0}, true},         {"rad", {0, 0, 0, 0, 1, 0}, true},
    {"B", {0, 0, 0, 0, 0, 1}, true},         {"kmpl", {-2, 0, 0, 0, 0, 0}, false, 1e6},
    {"A", {0, 0, 0, 0, 0, 0, 1}, true},      {"V", {2, 1, -3, 0, 0, 0, -1}, true},
    {"ohm", {2, 1, -3, 0, 0, 0, -2}, true},  {"F", {-2, -1, 4, 0, 0, 0, 2}, true},
    {"C", {0, 0, 1, 0, 0, 0, 1}, true},      {"Bps", {0, 0, -1, 0, 0, 1}, true},
    {"mol", {0, 0, 0, 0, 0, 0, 0, 1}, true}, {"mM", {-3, 0, 0, 0, 0, 0, 0, 1}, true},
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
    double scale = 1;
    if (!unitDimensionOf(text, dimension, &scale) || scale != 1) return text;
    if (dimension == UnitDimension{}) return {};
    for (const RootDimension& root : kRootDimensions)
        if (root.target && root.dimension == dimension && isLoadedRoot(root))
            return QLatin1String(root.id);
    return text;
}

} // namespace

bool unitDimensionOf(const QString& AUnitText, UnitDimension& ADimension, double* AScale) {
    ADimension = {};
    if (AScale) *AScale = 1;
    for (const auto& [name, exp] : expandedUnitPowers(AUnitText).Items) {
        const RootDimension* root = rootDimensionOf(name);
        if (!root || !isLoadedRoot(*root)) return false;
        for (size_t i = 0; i < ADimension.size(); ++i)
            ADimension[i] += root->dimension[i] * exp;
        if (AScale) *AScale *= std::pow(root->scale, exp);
    }
    return true;
}

bool convertByDimension(const QString& AFrom, const QString& ATo, double& AValue) {
    UnitDimension from{}, to{};
    double fromScale = 1, toScale = 1;
    if (!unitDimensionOf(AFrom, from, &fromScale) || !unitDimensionOf(ATo, to, &toScale) ||
        from == UnitDimension{})
        return false;
    if (from == to) {
        AValue = AValue * fromScale / toScale;
        return true;
    }
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i] != -to[i]) return false;
    if (AValue == 0) throw ArithmeticError(ArithmeticFault::DivisionByZero);
    AValue = 1 / (AValue * fromScale * toScale);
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
