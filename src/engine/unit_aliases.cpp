/*
 * Keeps the list of unit aliases and looks up the alias of a whole unit text.
 */
#include "engine/unit_aliases.h"

QStringList defaultUnitAliases() {
    return {QStringLiteral("m/s=mps"), QStringLiteral("m^2=m2"), QStringLiteral("km/h=kmph"),
            QStringLiteral("mile/h=mph")};
}

QStringList UnitAliases = defaultUnitAliases();

QString unitAliasOf(const QString& unitText) {
    for (const QString& pair : UnitAliases) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // The name must end exactly at "=", so "m" does not match "m/s=mps".
        if (eq == unitText.size() && pair.startsWith(unitText)) return pair.mid(eq + 1);
    }
    return {};
}
