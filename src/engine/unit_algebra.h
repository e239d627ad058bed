#pragma once

#include <QString>
#include <cstdint>
#include <utility>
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

// Reduces a compound unit by its dimension, as the host knows the dimensions
// of its units: "N*m" to "J", "mps*s" to "m", "m*N/J" to nothing. Gives the
// unit unchanged when it knows no simpler one. Null (the start): no reduction.
using CompoundUnitReducer = QString (*)(const QString& unitText);
void setCompoundUnitReducer(CompoundUnitReducer reducer);

// A unit as names with signed exponents (denominator negative), in the order
// the names first appear; a name whose exponent comes to 0 is gone.
struct TUnitPowers {
    std::vector<std::pair<QString, int>> Items;

    void add(const QString& name, int exp);
    int exponentOf(const QString& name) const;
    bool isEmpty() const { return Items.empty(); }
    // Written as a unit text ("km/h", "m^2", "/s"), with its alias when the
    // whole text has one.
    QString text() const;
};

TUnitPowers unitPowersOf(const QString& unitText);
// The compound text a unit name stands for in the alias list ("mps" -> "m/s");
// empty when it is no alias.
QString unitExpansionOf(const QString& name);
// The unit with every alias name replaced by what it stands for, so that
// "mps*s" and "m" compare equal. An alias met again inside its own expansion
// is kept as it is.
TUnitPowers expandedUnitPowers(const QString& unitText);
// Two unit texts stand for the same unit once aliases are written out
// ("mps*s" and "m"), whatever the order of their names.
bool sameExpandedUnit(const QString& a, const QString& b);
