// Units as people write them, turned into the forms the engine reads: a unit
// name after "/" or "*" that follows an amount makes a compound unit ("100
// km/h", "20 EUR/h"), adjacent amounts of one kind add up ("2 h 30 min"), and
// "in" or "to" at the end of a line converts the whole line.
#include "core/base/expression_tokens.h"
#include "core/calc/calc_formula.h"
#include "core/calc/document.h"
#include "core/calc/everyday_forms.h"
#include "core/money/currency_library.h"
#include "core/settings/lenient_number.h"
#include "core/settings/typed_dates.h"
#include "engine/text_utils.h"
#include "engine/unit_aliases.h"

#include <vector>

namespace {

// A digit, blanks and a letter twice over: the least that "2 h 30 min" needs.
bool amountsAfterAmount(QStringView s) {
    int seen = 0;
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        if (s[i] != u' ' || !isAsciiDigit(s[i - 1])) continue;
        qsizetype j = i;
        while (j < s.size() && s[j] == u' ')
            ++j;
        if (j < s.size() && isNameStart(s[j]) && ++seen == 2) return true;
    }
    return false;
}

// "in" or "to" standing as a word from index i on.
char16_t asciiLower(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
}

bool conversionWordAt(QStringView s, qsizetype i) {
    if (i < 0 || i + 2 > s.size()) return false;
    const char16_t a = asciiLower(s[i]), b = asciiLower(s[i + 1]);
    if (!(a == u'i' && b == u'n') && !(a == u't' && b == u'o')) return false;
    return (i == 0 || !isNamePart(s[i - 1])) && (i + 2 == s.size() || !isNamePart(s[i + 2]));
}

bool hasConversionWord(QStringView s) {
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        const char16_t c = asciiLower(s[i]);
        if ((c == u'i' || c == u't') && conversionWordAt(s, i)) return true;
    }
    return false;
}

// A name between an amount (or "in", "to") and "/" or "*": the least that
// "km/h" after a number needs.
bool compoundAfterAmount(QStringView s) {
    for (qsizetype k = 1; k < s.size(); ++k) {
        if (s[k] != u'/' && s[k] != u'*') continue;
        qsizetype j = k - 1;
        while (j >= 0 && s[j] == u' ')
            --j;
        const qsizetype nameEnd = j;
        while (j >= 0 && isNamePart(s[j]))
            --j;
        if (j == nameEnd || !isNameStart(s[j + 1])) continue;
        while (j >= 0 && s[j] == u' ')
            --j;
        if (j >= 0 && (isAsciiDigit(s[j]) || conversionWordAt(s, j - 1))) return true;
    }
    return false;
}

class UnitTextRewriter {
public:
    UnitTextRewriter(const QString& AExpr, bool AWithUnits, bool AWithCurrencies)
        : FText(AExpr), FWithUnits(AWithUnits), FWithCurrencies(AWithCurrencies) {}

    QString run() {
        // A look at the characters decides which rewrites can apply at all,
        // so most lines are left as they are without being split up.
        // Each look reads the text as the rewrites before it left it.
        if (FWithUnits && hasConversionWord(FText)) readInches();
        if (compoundAfterAmount(FText)) rewriteCompounds();
        if (amountsAfterAmount(FText)) addAdjacentAmounts();
        if (hasConversionWord(FText)) convertWholeLine();
        return FText;
    }

private:
    QString text(const Token& t) const { return FText.mid(t.Start, t.End - t.Start); }

    // Index of the next token that is not blank, or the count.
    size_t skipBlanks(const std::vector<Token>& ts, size_t i) const {
        while (i < ts.size() && ts[i].Kind == TokenKind::Blank)
            ++i;
        return i;
    }

    // A unit name standing as a name, not as a called function.
    int unitIndex(const std::vector<Token>& ts, size_t i) const {
        if (!FWithUnits || i >= ts.size() || ts[i].Kind != TokenKind::Name) return -1;
        if (i + 1 < ts.size() && FText[ts[i + 1].Start] == u'(') return -1;
        return UnitInfos.indexOf(text(ts[i]));
    }
    bool isCurrency(const std::vector<Token>& ts, size_t i) const {
        return FWithCurrencies && i < ts.size() && ts[i].Kind == TokenKind::Name &&
               !UnitInfos.contains(text(ts[i])) && CurrencyCodes.contains(text(ts[i]));
    }
    bool isUnitOrCurrency(const std::vector<Token>& ts, size_t i) const {
        return unitIndex(ts, i) >= 0 || isCurrency(ts, i);
    }
    bool isConversionWord(const std::vector<Token>& ts, size_t i) const {
        if (i >= ts.size() || ts[i].Kind != TokenKind::Name || ts[i].End - ts[i].Start != 2)
            return false;
        const QStringView word = QStringView(FText).mid(ts[i].Start, 2);
        return word.compare(u"in", Qt::CaseInsensitive) == 0 ||
               word.compare(u"to", Qt::CaseInsensitive) == 0;
    }

    // "in" converts only where a unit or currency follows it. After an
    // amount and before an operator, another amount, a word that is no unit
    // or the end of the line it is the inch: 4 ft + 3 in, 4 ft 3 in, 6 in in
    // cm.
    void readInches() {
        static const QString inch = QStringLiteral("inch");
        if (!UnitInfos.contains(inch)) return;
        const std::vector<Token> ts = tokenizeExpression(FText);
        for (size_t i = ts.size(); i-- > 0;) {
            if (ts[i].Kind != TokenKind::Name || text(ts[i]) != u"in") continue;
            size_t p = i;
            while (p > 0 && ts[p - 1].Kind == TokenKind::Blank)
                --p;
            // After an amount, or as the target of "in" or "to" (1 m in in).
            const bool afterConversion = p > 0 && isConversionWord(ts, p - 1) &&
                                         (p < 2 || ts[p - 2].Kind == TokenKind::Blank);
            if (p == 0 || (ts[p - 1].Kind != TokenKind::Number && !afterConversion)) continue;
            const size_t next = skipBlanks(ts, i + 1);
            if (next < ts.size() && (isUnitOrCurrency(ts, next) || FText[ts[next].Start] == u'('))
                continue;
            // From the right: the places of the tokens still to be looked at stay valid.
            FText.replace(ts[i].Start, 2, inch);
        }
    }

    // "km/h" after an amount or a conversion word: the alias when the whole
    // compound has one (kmph), else each unit after "/" or "*" gets a 1 of
    // its own, so 20 EUR/h reads as 20 EUR / (1 h).
    void rewriteCompounds() {
        std::vector<Token> ts = tokenizeExpression(FText);
        for (size_t i = ts.size(); i-- > 0;) {
            if (ts[i].Kind != TokenKind::Name) continue;
            // The cheap tests of the shape first: a name between an amount
            // and "/" or "*", and only then the look-up of the name.
            const size_t op = skipBlanks(ts, i + 1);
            if (op >= ts.size() || ts[op].Kind != TokenKind::Other ||
                (FText[ts[op].Start] != u'/' && FText[ts[op].Start] != u'*'))
                continue;
            size_t p = i;
            while (p > 0 && ts[p - 1].Kind == TokenKind::Blank)
                --p;
            const bool afterAmount = p > 0 && ts[p - 1].Kind == TokenKind::Number;
            const bool afterConversion = p > 0 && isConversionWord(ts, p - 1);
            if ((!afterAmount && !afterConversion) || !isUnitOrCurrency(ts, i)) continue;
            // Going from the right, a rewrite only moves text after the
            // tokens still to be looked at, so their places stay valid.
            rewriteCompoundAt(ts, i, afterAmount);
        }
    }

    void rewriteCompoundAt(const std::vector<Token>& ts, size_t first, bool mayInsertOnes) {
        QString compact = text(ts[first]);
        std::vector<size_t> parts; // the unit names after "/" or "*"
        size_t end = first + 1;
        for (;;) {
            size_t op = skipBlanks(ts, end);
            if (op >= ts.size() || ts[op].Kind != TokenKind::Other) break;
            const QChar c = FText[ts[op].Start];
            if (c != u'/' && c != u'*') break;
            const size_t name = skipBlanks(ts, op + 1);
            if (unitIndex(ts, name) < 0) break;
            compact += c + text(ts[name]);
            end = name + 1;
            if (end + 1 < ts.size() && FText[ts[end].Start] == u'^' &&
                ts[end + 1].Kind == TokenKind::Number) {
                compact += u'^' + text(ts[end + 1]);
                end += 2;
            }
            parts.push_back(name);
        }
        if (parts.empty()) return;
        const QString alias = unitAliasOf(compact);
        if (!alias.isEmpty() && UnitInfos.contains(alias)) {
            FText.replace(ts[first].Start, ts[end - 1].End - ts[first].Start, alias);
            return;
        }
        if (!mayInsertOnes) return;
        for (size_t k = parts.size(); k-- > 0;)
            FText.insert(ts[parts[k]].Start, QStringLiteral("1 "));
    }

    // "2 h 30 min" and "1 m 20 cm": amounts of one kind written side by side
    // are one amount, their sum.
    void addAdjacentAmounts() {
        const std::vector<Token> ts = tokenizeExpression(FText);
        QString out;
        qsizetype copied = 0; // FText is copied up to here
        for (size_t i = 0; i < ts.size(); ++i) {
            size_t last = 0;
            if (adjacentRun(ts, i, last) < 2) continue;
            out += QStringView(FText).mid(copied, ts[i].Start - copied);
            // Every blank between an amount's unit and the next amount becomes " + ".
            out += u'(';
            size_t k = i;
            while (k <= last) {
                const size_t unit = skipBlanks(ts, k + 1);
                out += QStringView(FText).mid(ts[k].Start, ts[unit].End - ts[k].Start);
                k = skipBlanks(ts, unit + 1);
                if (k <= last) out += QStringLiteral(" + ");
            }
            out += u')';
            copied = ts[last].End;
            i = last;
        }
        if (copied == 0) return;
        out += QStringView(FText).mid(copied);
        FText = out;
    }

    // The number of amounts of one kind side by side from token i; last is
    // the token of the last one's unit.
    int adjacentRun(const std::vector<Token>& ts, size_t i, size_t& last) const {
        if (ts[i].Kind != TokenKind::Number || (i > 0 && ts[i - 1].Kind == TokenKind::Name))
            return 0;
        int count = 0;
        QString root;
        QStringList seen;
        size_t k = i;
        while (k < ts.size() && ts[k].Kind == TokenKind::Number) {
            const size_t u = skipBlanks(ts, k + 1);
            const int index = unitIndex(ts, u);
            if (index < 0) break;
            const TUnitInfo& unit = UnitInfos[index];
            if ((!root.isEmpty() && unit.rootId != root) || seen.contains(unit.id) ||
                !unit.coefExpr.isEmpty())
                break;
            root = unit.rootId;
            seen.append(unit.id);
            ++count;
            last = u;
            const size_t next = u + 1;
            if (next >= ts.size() || ts[next].Kind != TokenKind::Blank) break;
            k = next + 1;
        }
        return count;
    }

    // "60 kmph * 2.5 h in km": a conversion at the end converts the whole
    // line, not only the amount just before it.
    void convertWholeLine() {
        const std::vector<Token> ts = tokenizeExpression(FText);
        int depth = 0;
        size_t word = ts.size();
        for (size_t i = 0; i < ts.size(); ++i) {
            const QChar c = FText[ts[i].Start];
            if (ts[i].Kind == TokenKind::Other && c == u'(') ++depth;
            if (ts[i].Kind == TokenKind::Other && c == u')') --depth;
            if (depth == 0 && isConversionWord(ts, i)) word = i;
        }
        if (word == ts.size() || skipBlanks(ts, 0) == word) return;
        bool named = false;
        for (size_t i = word + 1; i < ts.size(); ++i) {
            named = named || ts[i].Kind == TokenKind::Name;
            const QChar c = FText[ts[i].Start];
            const bool unitText = ts[i].Kind == TokenKind::Name || ts[i].Kind == TokenKind::Blank ||
                                  ts[i].Kind == TokenKind::Number || c == u'/' || c == u'*' ||
                                  c == u'^';
            if (!unitText) return;
        }
        if (!named) return;
        const qsizetype at = ts[word].Start;
        FText = u'(' + FText.left(at).trimmed() + QStringLiteral(") ") + FText.mid(at);
    }

    QString FText;
    bool FWithUnits;
    bool FWithCurrencies;
};

bool mayHoldUnits(const QString& AExpr) {
    for (QChar c : AExpr)
        if (isNameStart(c)) return true;
    return false;
}

} // namespace

QString TVCalcFormula::rewriteWrittenUnits(const QString& AExpr) const {
    const QString dated = rewriteTypedDates(AExpr);
    if ((!FWithUnits && !FWithCurrencies) || !mayHoldUnits(dated)) return dated;
    return UnitTextRewriter(dated, FWithUnits, FWithCurrencies).run();
}

bool TVCalcFormula::isDeclaredName(const QString& AName) const {
    if (FInUserFunction) return FUserFncPrmNames.contains(AName, Qt::CaseInsensitive);
    TVCache* cache = nullptr;
    TVCacheItem* item = nullptr;
    return findDeclaration(AName, cache, item);
}

QString TVCalcFormula::readAsWritten(const QString& AExpr) {
    EverydayContext context;
    context.Units = FWithUnits;
    context.Currencies = FWithCurrencies;
    context.IsDeclared = [this](const QString& name) { return isDeclaredName(name); };
    QString text = rewriteWrittenUnits(
        readEverydayForms(readDecimalCommas(rewriteDatesInWords(AExpr)), context));
    text = readCompoundTarget(text, context);
    QSet<QString> shadowed;
    if (mayDeclareNamesOfUnits()) text = readDeclaredUnitNames(text, context, shadowed);
    if (shadowed != ShadowedConstants()) setShadowedConstants(shadowed);
    return text;
}

// Most documents name nothing like a unit: their lines need no look for it.
bool TVCalcFormula::mayDeclareNamesOfUnits() const {
    if (FInUserFunction) return !FUserFncPrmNames.isEmpty();
    if (!FDoc) return false;
    if (FDoc->Cache().HoldsNamesOfUnits()) return true;
    for (int s = contextSheet(); s >= 0; --s)
        if (FDoc->GetSheet(s)->Cache.HoldsNamesOfUnits()) return true;
    return false;
}
