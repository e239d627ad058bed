#include "engine/unit_algebra.h"

// Joins the two unit texts without cancelling or aliasing; the full algebra
// (components, exponents, cancelling, aliases) replaces this.
QString combineUnits(const QString& a, const QString& b, bool divide) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + (divide ? QStringLiteral("/") : QStringLiteral("*")) + b;
}
