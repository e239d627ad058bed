// The unit algebra: unit texts read into components, combined with
// cancelling and written back, with aliases for known compound units.
#include "engine/unit_algebra.h"

#include "engine/unit_aliases.h"

#include <algorithm>
#include <limits>

namespace {

// This stays null until setCompoundUnitReducer is called. combineUnits uses it only for compound
// results that have no alias.
CompoundUnitReducer compoundUnitReducer = nullptr;

// Every other character, digits included, becomes part of a name or exponent token.
bool isSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('*') || c == QLatin1Char('/') ||
           c == QLatin1Char('^');
}

// Exponents stay within 32 bits whatever the text says.
int32_t clampExponent(int64_t v) {
    constexpr int64_t top = std::numeric_limits<int32_t>::max();
    // The clamp is symmetric at ±INT32_MAX, so negating an exponent, as writeComponent does,
    // cannot overflow.
    return int32_t(v > top ? top : v < -top ? -top : v);
}

class UnitTextReader {
public:
    TUnitCompInfos read(const QString& text) {
        // After a "/", every later name goes below the line, and a second "/" keeps it there:
        // "m/s/s" gives m over s^2.
        for (QChar c : text) {
            if (!isSeparator(c)) {
                token += c;
                continue;
            }
            finishToken();
            if (c == QLatin1Char('/'))
                down = true;
            else if (c == QLatin1Char('^'))
                exponentNext = true;
        }
        finishToken();
        return comps;
    }

private:
    void finishToken() {
        // A token right after "^" is an exponent of the last name. With no name yet, it is read as
        // a name.
        if (exponentNext && last >= 0)
            applyExponent();
        else if (!token.isEmpty())
            addName();
        exponentNext = false;
        token.clear();
    }

    // "m^2" raises the last occurrence of m to the power 2, so "m*m^2" is
    // m^3: only what that occurrence added is scaled.
    void applyExponent() {
        bool ok = false;
        const int n = token.toInt(&ok);
        // An exponent that is no number counts as 1 and changes nothing.
        const int64_t power = ok ? n : 1;
        TUnitCompInfo& c = comps[size_t(last)];
        // "m*m^2": m already has Exp 2 with lastAdded 1, so Exp becomes 2 + 1*(2-1) = 3. In
        // "m^2^3", the ^3 step adds 2*(3-1), giving 6.
        c.Exp = clampExponent(int64_t(c.Exp) + lastAdded * (power - 1));
        lastAdded = clampExponent(lastAdded * power);
    }

    void addName() {
        for (size_t i = 0; i < comps.size(); ++i) {
            // A name merges only with an entry on the same side, so "m/m" keeps two entries here.
            if (comps[i].Name == token && comps[i].IsDown == down) {
                comps[i].Exp = clampExponent(int64_t(comps[i].Exp) + 1);
                last = int(i);
                lastAdded = 1;
                return;
            }
        }
        comps.push_back({token, 1, down});
        last = int(comps.size()) - 1;
        lastAdded = 1;
    }

    TUnitCompInfos comps;
    QString token;
    bool down = false;
    bool exponentNext = false;
    int last = -1;
    int64_t lastAdded = 0;
};

// Appends one component to the side it belongs on; a negative exponent
// moves it to the other side, an exponent 0 writes nothing.
void writeComponent(const TUnitCompInfo& c, QString& upper, QString& lower) {
    if (c.Exp == 0) return;
    // A negative exponent moves the name across the line: m^-2 written on the upper side appears
    // below as m^2.
    const bool onLower = c.Exp > 0 ? c.IsDown : !c.IsDown;
    const int32_t magnitude = c.Exp > 0 ? c.Exp : -c.Exp;
    QString& side = onLower ? lower : upper;
    // Each piece gets a leading "*", which the callers remove with mid(1).
    side += QLatin1Char('*') + c.Name;
    if (magnitude > 1) side += QLatin1Char('^') + QString::number(magnitude);
}

} // namespace

TUnitCompInfos readUnitComponents(const QString& unitText) {
    return UnitTextReader().read(unitText);
}

QString combineUnits(const QString& a, const QString& b, bool divide) {
    // An empty side returns the other text unchanged, with no alias lookup.
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    TUnitCompInfos left = readUnitComponents(a);
    TUnitCompInfos right = readUnitComponents(b);
    // The loop goes backwards, so erasing index k leaves the entries still to visit in place.
    for (size_t k = right.size(); k-- > 0;) {
        TUnitCompInfo& r = right[k];
        if (divide) r.IsDown = !r.IsDown;
        for (TUnitCompInfo& l : left) {
            if (l.Name == r.Name) {
                // On the same side the exponents add, and on opposite sides they subtract. "m"
                // divided by "m*s" leaves m with 0 (written as nothing) and s below, giving "/s".
                const int64_t delta = l.IsDown == r.IsDown ? r.Exp : -int64_t(r.Exp);
                l.Exp = clampExponent(l.Exp + delta);
                // Only the first left entry with that name absorbs the right one.
                right.erase(right.begin() + ptrdiff_t(k));
                break;
            }
        }
    }
    QString upper, lower;
    for (const TUnitCompInfo& c : left)
        writeComponent(c, upper, lower);
    for (const TUnitCompInfo& c : right)
        writeComponent(c, upper, lower);
    QString result = upper.mid(1);
    if (!lower.isEmpty()) result += QLatin1Char('/') + lower.mid(1);
    // Aliases and the reducer are tried only for compound results; a single name is returned as
    // is.
    if (result.contains(QLatin1Char('/')) || result.contains(QLatin1Char('^')) ||
        result.contains(QLatin1Char('*'))) {
        const QString alias = unitAliasOf(result);
        if (!alias.isEmpty()) return alias;
        if (compoundUnitReducer) return compoundUnitReducer(result);
    }
    return result;
}

void setCompoundUnitReducer(CompoundUnitReducer reducer) {
    compoundUnitReducer = reducer;
}

void TUnitPowers::add(const QString& name, int exp) {
    // Entries that reach 0 are removed, so Items never holds a zero exponent or a repeated name.
    if (name.isEmpty() || exp == 0) return;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].first == name) {
            Items[i].second = clampExponent(int64_t(Items[i].second) + exp);
            if (Items[i].second == 0) Items.erase(Items.begin() + ptrdiff_t(i));
            return;
        }
    }
    Items.emplace_back(name, exp);
}

int TUnitPowers::exponentOf(const QString& name) const {
    for (const auto& item : Items)
        if (item.first == name) return item.second;
    return 0;
}

QString TUnitPowers::text() const {
    QString upper, lower;
    for (const auto& [name, exp] : Items)
        writeComponent({name, exp, false}, upper, lower);
    QString result = upper.mid(1);
    if (!lower.isEmpty()) result += QLatin1Char('/') + lower.mid(1);
    // Unlike combineUnits, the alias is looked up for every result, simple ones too.
    const QString alias = unitAliasOf(result);
    return alias.isEmpty() ? result : alias;
}

TUnitPowers unitPowersOf(const QString& unitText) {
    TUnitPowers powers;
    for (const TUnitCompInfo& c : readUnitComponents(unitText))
        powers.add(c.Name, c.IsDown ? -c.Exp : c.Exp);
    return powers;
}

QString unitExpansionOf(const QString& name) {
    if (name.isEmpty()) return {};
    for (const QString& pair : UnitAliases) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // The name must be the whole text after the "="; the text before it is returned as the
        // expansion.
        if (eq > 0 && pair.size() - eq - 1 == name.size() && pair.endsWith(name))
            return pair.left(eq);
    }
    return {};
}

namespace {

void expandInto(const TUnitPowers& powers, int factor, QStringList& chain, TUnitPowers& out) {
    for (const auto& [name, exp] : powers.Items) {
        // Expansion stops at a depth of 8, or when a name is already on the chain, which breaks
        // cycles; such a name is kept as it is.
        const QString expansion =
            chain.size() < 8 && !chain.contains(name) ? unitExpansionOf(name) : QString();
        if (expansion.isEmpty()) {
            out.add(name, clampExponent(int64_t(exp) * factor));
            continue;
        }
        chain.append(name);
        // Exponents multiply along the chain: if X expands to "a*b^2", then X^3 adds a^3 and b^6.
        expandInto(unitPowersOf(expansion), clampExponent(int64_t(exp) * factor), chain, out);
        // The name is removed again so that sibling entries may expand it too.
        chain.removeLast();
    }
}

} // namespace

TUnitPowers expandedUnitPowers(const QString& unitText) {
    TUnitPowers out;
    QStringList chain;
    expandInto(unitPowersOf(unitText), 1, chain, out);
    return out;
}

bool sameExpandedUnit(const QString& a, const QString& b) {
    if (a == b) return true;
    auto sorted = [](const QString& text) {
        std::vector<std::pair<QString, int>> items = expandedUnitPowers(text).Items;
        // Sorting by name makes the order of factors irrelevant: "m*s" matches "s*m".
        std::sort(items.begin(), items.end());
        return items;
    };
    return sorted(a) == sorted(b);
}
