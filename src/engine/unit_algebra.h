#pragma once

#include <QString>

// The unit of a product (divide false) or quotient (divide true) of two
// values with the units a and b. An empty unit is a plain number: the other
// unit is the result.
QString combineUnits(const QString& a, const QString& b, bool divide);
