#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// One component of a unit text: a name with its exponent, standing in the
// numerator or (IsDown) in the denominator.
struct TUnitCompInfo {
    QString Name;
    int32_t Exp = 1;
    bool IsDown = false;
};
using TUnitCompInfos = std::vector<TUnitCompInfo>;

// Reads a unit text such as "kg*m/s^2" into its components. Never fails: a
// text that does not follow the format is read by the same rules, and an
// exponent that is not an integer counts as 1.
TUnitCompInfos readUnitComponents(const QString& unitText);

// The unit of a product (divide false) or quotient (divide true) of two
// values with the units a and b. An empty unit is a plain number: the other
// unit is the result. Equal names cancel or add up their exponents, and a
// compound result that has an alias ("m/s" -> "mps") is written as it.
QString combineUnits(const QString& a, const QString& b, bool divide);
