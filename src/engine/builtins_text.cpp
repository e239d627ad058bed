// Text built-ins. Positions and lengths count 16-bit code units, 1-based.
#include "engine/builtins.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"

#include <algorithm>
#include <cmath>

namespace {

// STRINGOFCHAR and the like stop here rather than exhaust the memory.
constexpr qint64 kMaxTextLength = qint64(1) << 24;

// A count or position argument: truncated and held within what a text can
// have, so that a huge count still means "all of it" and no value can
// overflow the arithmetic below. NaN counts as 0.
qint64 wholeArgument(TFormulaCalc& c, int item) {
    const double v = c.ItemN(item);
    constexpr double limit = double(kMaxTextLength * 4);
    if (std::isnan(v)) return 0;
    return qint64(std::clamp(v, -limit, limit));
}

// The copy rule: from position index (below 1 counts as 1), at most count
// characters, never past the end; nothing for a count below 1 or an index
// past the end.
QString copyText(const QString& s, qint64 index, qint64 count) {
    if (index < 1) index = 1;
    if (count < 1 || index > s.size()) return {};
    return s.mid(index - 1, std::min<qint64>(count, s.size() - index + 1));
}

bool isTrimmed(QChar ch) {
    return ch.unicode() <= 0x20;
}

QString trimText(const QString& s, bool leading, bool trailing) {
    qsizetype first = 0, end = s.size();
    while (leading && first < end && isTrimmed(s[first]))
        ++first;
    while (trailing && end > first && isTrimmed(s[end - 1]))
        --end;
    return s.mid(first, end - first);
}

} // namespace

TCalcItem fnConcat(TFormulaCalc& c) {
    QString text;
    // The reader delivers the last argument first.
    forEachArgument(c, false, [&](TCalcItem& x) { text.prepend(c.readText(x)); });
    return TCalcItem::text(text);
}

// The character whose code is n truncated, taken modulo 65536.
TCalcItem fnChr(TFormulaCalc& c) {
    const auto code = char16_t(uint64_t(truncToInt64(c.TopN())) & 0xFFFF);
    return TCalcItem::text(QString(QChar(code)));
}

TCalcItem fnLength(TFormulaCalc& c) {
    return TCalcItem::number(double(c.TopS().size()));
}

TCalcItem fnTrim(TFormulaCalc& c) {
    return TCalcItem::text(trimText(c.TopS(), true, true));
}
TCalcItem fnTrimLeft(TFormulaCalc& c) {
    return TCalcItem::text(trimText(c.TopS(), true, false));
}
TCalcItem fnTrimRight(TFormulaCalc& c) {
    return TCalcItem::text(trimText(c.TopS(), false, true));
}

// Full case mapping: a character may become several ("ß" becomes "SS").
TCalcItem fnUpperCase(TFormulaCalc& c) {
    return TCalcItem::text(c.TopS().toUpper());
}
TCalcItem fnLowerCase(TFormulaCalc& c) {
    return TCalcItem::text(c.TopS().toLower());
}

TCalcItem fnMidStr(TFormulaCalc& c) {
    return TCalcItem::text(copyText(c.ItemS(2), wholeArgument(c, 1), wholeArgument(c, 0)));
}

TCalcItem fnLeftStr(TFormulaCalc& c) {
    return TCalcItem::text(copyText(c.ItemS(1), 1, wholeArgument(c, 0)));
}

TCalcItem fnRightStr(TFormulaCalc& c) {
    const QString s = c.ItemS(1);
    const qint64 count = wholeArgument(c, 0);
    return TCalcItem::text(copyText(s, s.size() - count + 1, count));
}

// Where the first text stands in the second; 0 when absent or empty. Without
// CaseSensitiveString the letters compare without regard to case, character
// by character, so that a letter whose upper case is longer ("ß") does not
// move the positions after it.
TCalcItem fnPos(TFormulaCalc& c) {
    const QString part = c.ItemS(1);
    const QString whole = c.ItemS(0);
    if (part.isEmpty()) return TCalcItem::number(0);
    const auto cs = c.Parent()->CaseSensitiveString() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return TCalcItem::number(double(whole.indexOf(part, 0, cs) + 1));
}

// The code of the first character; an empty text has none and gives 0.
TCalcItem fnCode(TFormulaCalc& c) {
    const QString s = c.TopS();
    return TCalcItem::number(s.isEmpty() ? 0 : s[0].unicode());
}

// count copies of the first character; an empty text has none to repeat.
TCalcItem fnStringOfChar(TFormulaCalc& c) {
    const QString s = c.ItemS(1);
    const qint64 count = wholeArgument(c, 0);
    if (s.isEmpty() || count < 1) return TCalcItem::text({});
    if (count > kMaxTextLength) throw FormulaException(QStringLiteral("Text too long"));
    return TCalcItem::text(QString(qsizetype(count), s[0]));
}
