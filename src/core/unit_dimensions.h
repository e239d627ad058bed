#pragma once

#include <QString>
#include <array>

// The dimensions of the library's root units in base quantities (length,
// mass, time, temperature, angle, data), so that compound units that stand
// for the same quantity are known as one: N*m is J, kg*m/s^2 is N, W*s is J.
using UnitDimension = std::array<int, 6>;

// The dimension of a unit text made of root units and their aliases; false
// when a part of it has no known dimension (a currency, "%", a date).
bool unitDimensionOf(const QString& AUnitText, UnitDimension& ADimension);
// The unit as the simplest root unit of its dimension, or no unit at all
// when the dimensions cancel; unchanged when no root unit has its dimension.
// A rate per time stays a rate ("/s", not Hz).
QString reduceCompoundUnit(const QString& AUnitText);
// Makes the engine reduce the units of products and quotients.
void installCompoundUnitReducer();
