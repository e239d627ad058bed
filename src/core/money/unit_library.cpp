#include "core/money/unit_library.h"

#include "core/money/library_generation.h"
#include "core/money/unit_dimensions.h"
#include "core/settings/app_options.h"
#include "core/settings/library_files.h"
#include "engine/number_text.h"
#include "engine/unit_aliases.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>

TUnitInfoList UnitInfos;

QString TUnitInfo::coefExprToRoot() const {
    const qsizetype bar = coefExpr.indexOf(QLatin1Char('|'));
    return bar < 0 ? coefExpr : coefExpr.left(bar);
}

QString TUnitInfo::coefExprFromRoot() const {
    const qsizetype bar = coefExpr.indexOf(QLatin1Char('|'));
    return bar < 0 ? coefExpr : coefExpr.mid(bar + 1);
}

namespace {

bool idLess(const std::unique_ptr<TUnitInfo>& item, const QString& id) {
    return QString::compare(item->id, id, Qt::CaseSensitive) < 0;
}

} // namespace

// Every word of a line is looked up here, often several times: by hash.
int TUnitInfoList::indexOf(const QString& id) const {
    return FIndex.value(id, -1);
}

void TUnitInfoList::reindex() {
    FIndex.clear();
    FIndex.reserve(qsizetype(FItems.size()));
    for (size_t i = 0; i < FItems.size(); ++i)
        FIndex.insert(FItems[i]->id, int(i));
}

bool TUnitInfoList::add(const TUnitInfo& info) {
    auto it = std::lower_bound(FItems.begin(), FItems.end(), info.id, idLess);
    if (it != FItems.end() && (*it)->id == info.id) return false;
    FItems.insert(it, std::make_unique<TUnitInfo>(info));
    reindex();
    return true;
}

void TUnitInfoList::assign(std::vector<TUnitInfo> infos) {
    std::stable_sort(infos.begin(), infos.end(),
                     [](const TUnitInfo& a, const TUnitInfo& b) { return a.id < b.id; });
    FItems.clear();
    FItems.reserve(infos.size());
    for (TUnitInfo& info : infos) {
        if (FItems.empty() || FItems.back()->id != info.id)
            FItems.push_back(std::make_unique<TUnitInfo>(std::move(info)));
    }
    reindex();
}

namespace {

// The units of one load in the order they are read; an id met again is
// left out, so the first definition stays.
class UnitLoader {
public:
    bool contains(const QString& id) const { return FIds.contains(id); }
    void add(TUnitInfo info) {
        if (FIds.contains(info.id)) return;
        FIds.insert(info.id);
        FUnits.push_back(std::move(info));
    }
    std::vector<TUnitInfo> take() { return std::move(FUnits); }

private:
    QSet<QString> FIds;
    std::vector<TUnitInfo> FUnits;
};

// "fuel_consumption.vxlc" is shown as "Fuel consumption".
QString sourceNameOf(const QString& fileName) {
    QString name = QFileInfo(fileName).completeBaseName();
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    name = name.trimmed();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

bool isCommentOrBlank(const QString& line) {
    return line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
}

// One name=value line of a section. A value that reads as a number is the
// factor; anything else is a pair of conversion expressions. A factor that
// is not a positive finite number would break every conversion through the
// root, so such a line defines nothing.
void addUnitLine(UnitLoader& units, const QString& line, const QString& root,
                 const QString& source) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return;
    TUnitInfo info;
    info.id = line.left(eq).trimmed();
    info.rootId = root;
    info.source = source;
    if (info.id.isEmpty() || units.contains(info.id)) return;
    const QString value = line.mid(eq + 1).trimmed();
    // The engine's reader: several times faster than the locale's, which
    // start-up would feel for every unit.
    double coef = 0;
    const bool isNumber = textToNumber(value, coef);
    if (isNumber && std::isfinite(coef)) {
        if (coef <= 0) return;
        info.coef = coef;
    } else {
        info.coefExpr = value;
    }
    units.add(std::move(info));
}

void loadUnitFile(UnitLoader& units, const QString& fileName) {
    const QString source = sourceNameOf(fileName);
    QString root;
    for (const QString& rawLine : readLibraryTextLines(fileName, false)) {
        const QString line = rawLine.trimmed();
        if (isCommentOrBlank(line)) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            root = line.mid(1, line.size() - 2).trimmed();
            if (!root.isEmpty() && !units.contains(root))
                units.add(TUnitInfo{root, root, 1, QString(), source});
        } else if (!root.isEmpty()) {
            addUnitLine(units, line, root, source);
        }
    }
}

void loadAliasFile(const QString& fileName) {
    bool ok = false;
    const QStringList lines = readLibraryTextLines(fileName, true, &ok);
    if (!ok) return;
    UnitAliases.clear();
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (!isCommentOrBlank(line) && line.indexOf(QLatin1Char('=')) > 0) UnitAliases.append(line);
    }
}

} // namespace

void LoadUnits() {
    UnitInfos.clear();
    bumpLibraryGeneration();
    installCompoundUnitReducer();
    if (!AppOptions.UseUnits) return;
    const QString folder = AppOptions.FolderLibrary + QStringLiteral("__units/");
    const QString aliasFile = folder + QStringLiteral("__aliases.lst");
    if (QFileInfo::exists(aliasFile)) loadAliasFile(aliasFile);
    // An id already present is never replaced, so of two files defining the
    // same unit, the one that sorts last wins.
    UnitLoader units;
    for (const QString& fileName : libraryFilesToLoad(folder, QStringLiteral("units/")))
        loadUnitFile(units, fileName);
    UnitInfos.assign(units.take());
}
