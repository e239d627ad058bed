// Reading texts as numbers.
#include "engine/builtins.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"
#include "engine/number_text.h"

namespace {

int hexDigit(QChar ch) {
    const char16_t u = ch.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Hexadecimal digits between optional blanks, at most 64 bits of them; the
// top bit is the sign, so "FFFFFFFFFFFFFFFF" is -1.
bool readHex(const QString& text, int64_t& value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    uint64_t v = 0;
    for (QChar ch : t) {
        const int d = hexDigit(ch);
        if (d < 0 || (v >> 60) != 0) return false;
        v = (v << 4) | uint64_t(d);
    }
    value = int64_t(v);
    return true;
}

} // namespace

// 1 when the argument reads as a number. A host variable is fetched first,
// so its text decides rather than the 0 a text variable reads as.
TCalcItem fnIsNumber(TFormulaCalc& c) {
    TCalcItem& x = *c.Item(0);
    if (x.typ == fdtgetvar) c.readText(x);
    double v;
    return TCalcItem::number(c.tryNumber(x, v) ? 1 : 0);
}

TCalcItem fnHex(TFormulaCalc& c) {
    const QString text = c.TopS();
    int64_t v;
    if (!readHex(text, v))
        throw ConversionError(QStringLiteral("'%1' is not a valid hexadecimal number").arg(text));
    return TCalcItem::number(double(v));
}
