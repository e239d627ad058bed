#pragma once

#include <QString>
#include <QStringList>

// Compound unit texts that have a unit of their own, as "name=value" pairs:
// the unit algebra shows m/s as mps and m^2 as m2. Names compare with regard
// to case. Starts with the built-in pairs; the unit library refills it from
// its alias file.
extern QStringList UnitAliases;

// The built-in pairs, in their order.
QStringList defaultUnitAliases();
// The value of the pair whose name is exactly unitText; empty when none.
QString unitAliasOf(const QString& unitText);
