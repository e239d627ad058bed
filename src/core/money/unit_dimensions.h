#pragma once

#include <QString>
#include <array>

// The dimensions of the library's root units in base quantities (length,
// mass, time, temperature, angle, data, electric current, amount of
// substance), so that compound units that stand
// for the same quantity are known as one: N*m is J, kg*m/s^2 is N, W*s is J.
using UnitDimension = std::array<int, 8>;

// The dimension of a unit text made of root units and their aliases; false
// when a part of it has no known dimension (a currency, "%", a date).
// AScale, when given, receives how many of the SI unit of that dimension
// one of the unit is.
bool unitDimensionOf(const QString& AUnitText, UnitDimension& ADimension, double* AScale = nullptr);
// Brings AValue of unit AFrom into the root unit ATo of the same dimension
// (km / l into kmpl) or of the reciprocal one (l / km into kmpl: fuel used
// per distance is the inverse of distance per fuel). False when neither
// holds; a reciprocal of 0 raises a division by zero.
bool convertByDimension(const QString& AFrom, const QString& ATo, double& AValue);
// The unit as the simplest root unit of its dimension, or no unit at all
// when the dimensions cancel; unchanged when no root unit has its dimension.
// A rate per time stays a rate ("/s", not Hz).
QString reduceCompoundUnit(const QString& AUnitText);
// Makes the engine reduce the units of products and quotients.
void installCompoundUnitReducer();
