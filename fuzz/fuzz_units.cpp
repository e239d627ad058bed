// The library's definition files on arbitrary bytes: the same input is
// read as a unit file, as the alias file and as a currency file. The lists
// they fill stay sorted and unique, every unit has a usable factor and a
// root that is itself a unit, and every alias is a "name=value" pair.
#include "core/money/currency_library.h"
#include "core/money/unit_library.h"
#include "core/settings/app_options.h"
#include "engine/unit_aliases.h"
#include "fuzz_support.h"

#include <QDir>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString library = [] {
        const QString folder = scratchPath(QStringLiteral("library/"));
        QDir().mkpath(folder + QStringLiteral("__units"));
        QDir().mkpath(folder + QStringLiteral("__currencies"));
        return folder;
    }();
    writeScratch(library + QStringLiteral("__units/fuzzed.vxlc"), data, size);
    writeScratch(library + QStringLiteral("__units/__aliases.lst"), data, size);
    writeScratch(library + QStringLiteral("__currencies/fuzzed.vxlc"), data, size);
    AppOptions.FolderLibrary = library;
    AppOptions.UseUnits = true;
    AppOptions.UseCurrencies = true;
    IgnoreList.clear();

    LoadUnits();
    for (int i = 0; i < UnitInfos.count(); ++i) {
        const TUnitInfo& unit = UnitInfos[i];
        require(UnitInfos.indexOf(unit.id) == i, "units are found where they stand");
        require(i == 0 || UnitInfos[i - 1].id < unit.id, "units are sorted and unique");
        require(!unit.id.isEmpty() && UnitInfos.contains(unit.rootId), "a unit's root is a unit");
        require(std::isfinite(unit.coef) && unit.coef > 0, "factors are positive and finite");
    }
    for (const QString& alias : UnitAliases)
        require(alias.indexOf(QChar('=')) > 0, "aliases are name=value pairs");

    LoadCurrencies();
    const QStringList& codes = CurrencyCodes.codes();
    for (int i = 0; i < codes.size(); ++i) {
        require(CurrencyCodes.indexOf(codes[i]) == i, "codes are found where they stand");
        require(i == 0 || codes[i - 1].compare(codes[i], Qt::CaseInsensitive) < 0,
                "codes are sorted and unique");
        require(!codes[i].isEmpty() && codes[i] == codes[i].trimmed(), "codes are trimmed");
    }
    return 0;
}
