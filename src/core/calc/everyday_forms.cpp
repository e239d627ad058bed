// Everyday forms of amounts and operators, read as the expression they
// mean. Each step looks at the characters first, so a line that holds none
// of its forms is passed on untouched.
#include "core/calc/everyday_forms.h"

#include "core/base/expression_tokens.h"
#include "core/calc/calc_formula.h"
#include "core/money/currency_library.h"
#include "core/money/library_generation.h"
#include "core/money/unit_library.h"
#include "engine/text_utils.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// ---------------------------------------------------------------- feet and inches

// 5'11", 5′11″ and 5' 11'' are feet and inches; 12″ alone is inches.
QString readFeetAndInches(const QString& s) {
    if (!s.contains(u'\'') && !s.contains(QChar(0x2032)) && !s.contains(QChar(0x2033)) &&
        !s.contains(QChar(0x2019)) && !s.contains(QChar(0x201D)))
        return s;
    static const QRegularExpression both(
        QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*['\\x{2032}\\x{2019}]\\s*(\\d+(?:\\.\\d+)?)\\s*(?:\"|"
                       "''|[\\x{2033}\\x{201D}])"));
    static const QRegularExpression inches(
        QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*[\\x{2033}\\x{201D}]"));
    static const QRegularExpression feet(
        QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*[\\x{2032}](?!\\s*\\d)"));
    QString out = s;
    out.replace(both, QStringLiteral("(\\1 ft + \\2 inch)"));
    out.replace(inches, QStringLiteral("\\1 inch"));
    out.replace(feet, QStringLiteral("\\1 ft"));
    return out;
}

// ---------------------------------------------------------------- percentages in words

// "25% off 60" is 60 less 25 %; "15 as % of 60" and "x in %" show a share
// as a percentage; "(5 + 10)%" is a percentage of a whole expression.
QString readPercentWords(const QString& s) {
    const bool withPercent = s.contains(u'%');
    if (!withPercent && ((!s.contains(u'p') && !s.contains(u'P')) ||
                         !s.contains(QLatin1String("percent"), Qt::CaseInsensitive)))
        return s;
    static const QRegularExpression off(QStringLiteral("^(.*%)\\s+off\\s+(.+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression shareOf(
        QStringLiteral("^(.+?)\\s+(?:is|as)\\s+(?:a\\s+)?(?:%|percent|percentage)\\s+of\\s+(.+)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression asShare(
        QStringLiteral("^(.+?)\\s+(?:in|as|to)\\s+(?:a\\s+)?(?:%|percent|percentage)$"),
        QRegularExpression::CaseInsensitiveOption);
    // The words are looked for before the patterns are matched.
    QRegularExpressionMatch m;
    if (s.contains(QLatin1String(" off "), Qt::CaseInsensitive) && (m = off.match(s)).hasMatch())
        return u'(' + m.captured(2) + QStringLiteral(") - ") + m.captured(1);
    if (s.contains(QLatin1String(" of "), Qt::CaseInsensitive) &&
        (s.contains(QLatin1String(" as "), Qt::CaseInsensitive) ||
         s.contains(QLatin1String(" is "), Qt::CaseInsensitive)) &&
        (m = shareOf.match(s)).hasMatch())
        return QStringLiteral("percent(") + m.captured(1) + QStringLiteral(", ") + m.captured(2) +
               u')';
    const QStringView end = QStringView(s).trimmed();
    if ((end.endsWith(u'%') || end.endsWith(QLatin1String("percent"), Qt::CaseInsensitive) ||
         end.endsWith(QLatin1String("percentage"), Qt::CaseInsensitive)) &&
        (s.contains(QLatin1String(" in "), Qt::CaseInsensitive) ||
         s.contains(QLatin1String(" as "), Qt::CaseInsensitive) ||
         s.contains(QLatin1String(" to "), Qt::CaseInsensitive)) &&
        (m = asShare.match(s)).hasMatch())
        return QStringLiteral("percent(") + m.captured(1) + u')';
    if (!withPercent || !s.contains(QLatin1String(")%"))) return s;
    // (5 + 10)%: the percentage of the bracket's value.
    QString out = s;
    for (qsizetype at = out.indexOf(QLatin1String(")%")); at >= 0;
         at = out.indexOf(QLatin1String(")%"), at + 1)) {
        int depth = 0;
        qsizetype open = at;
        for (; open >= 0; --open) {
            if (out[open] == u')') ++depth;
            if (out[open] == u'(' && --depth == 0) break;
        }
        if (open < 0 || (open > 0 && isNamePart(out[open - 1]))) continue;
        const QString inner = out.mid(open, at + 1 - open);
        out.replace(open, at + 2 - open,
                    QStringLiteral("percent(") + inner + QStringLiteral(" / 100)"));
    }
    return out;
}

// ---------------------------------------------------------------- tokens

// The unit of the root whose factor is the length's factor to the power n
// (ft to the power 2 is ft2); the shortest such id, or empty.
QString unitOfPower(const TUnitInfo& ALength, int APower) {
    const QString root = APower == 2 ? QStringLiteral("m2") : QStringLiteral("m3");
    if (ALength.rootId != u"m" || !ALength.coefExpr.isEmpty()) return {};
    const double factor = std::pow(ALength.coef, APower);
    QString best;
    for (int i = 0; i < UnitInfos.count(); ++i) {
        const TUnitInfo& u = UnitInfos[i];
        if (u.rootId == root && u.coefExpr.isEmpty() &&
            std::fabs(u.coef - factor) <= 1e-9 * factor &&
            (best.isEmpty() || u.id.size() < best.size()))
            best = u.id;
    }
    return best;
}

// Local currency words in ASCII, read as a currency after an amount.
QString localCurrencyOf(const QString& word) {
    static const std::pair<const char*, const char*> words[] = {
        {"Ft", "HUF"}, {"lei", "RON"}, {"zl", "PLN"}, {"Kc", "CZK"}, {"Rs", "INR"}};
    if (word == u"kr") return crownCurrencyCode();
    for (const auto& [w, code] : words)
        if (word == QLatin1String(w)) {
            const QString known = QString::fromLatin1(code);
            return CurrencyCodes.contains(known) ? known : QString();
        }
    return {};
}

// Only these words can be operators or begin a unit of two words.
bool isWordOfItsOwn(QStringView word) {
    static const char* const words[] = {"plus", "per", "minus",  "multiplied", "times", "divided",
                                        "x",    "sq",  "square", "cu",         "cubic", "fl"};
    const char16_t first = word[0].unicode() | 0x20;
    for (const char* w : words)
        if (first == char16_t(w[0]) && word.size() == qsizetype(std::strlen(w)) &&
            word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class WordReader {
public:
    WordReader(const QString& AText, const EverydayContext& AContext)
        : FText(AText), FContext(AContext), FTokens(tokenizeExpression(AText)) {}

    QString run() {
        for (size_t i = 0; i < FTokens.size(); ++i) {
            switch (FTokens[i].Kind) {
            case TokenKind::Number:
                i = readNumber(i);
                break;
            case TokenKind::Name:
                i = readName(i);
                break;
            case TokenKind::Blank:
                // "21 %" is 21%.
                if (i > 0 && FTokens[i - 1].Kind == TokenKind::Number && i + 1 < FTokens.size() &&
                    charAt(i + 1) == u'%')
                    replace(i, i, QString());
                break;
            default:
                break;
            }
        }
        if (FCopied == 0) return FText;
        FOut += QStringView(FText).mid(FCopied);
        return FOut;
    }

private:
    QString text(size_t i) const {
        return FText.mid(FTokens[i].Start, FTokens[i].End - FTokens[i].Start);
    }
    QChar charAt(size_t i) const { return i < FTokens.size() ? FText[FTokens[i].Start] : QChar(); }
    bool isOther(size_t i, char16_t c) const {
        return i < FTokens.size() && FTokens[i].Kind == TokenKind::Other && charAt(i) == c;
    }
    size_t nextSolid(size_t i) const {
        while (i < FTokens.size() && FTokens[i].Kind == TokenKind::Blank)
            ++i;
        return i;
    }
    // The index of the solid token before i, or the count when none.
    size_t previousSolid(size_t i) const {
        while (i > 0) {
            --i;
            if (FTokens[i].Kind != TokenKind::Blank) return i;
        }
        return FTokens.size();
    }
    // Replaces tokens first..last by the text.
    void replace(size_t first, size_t last, const QString& by) {
        FOut += QStringView(FText).mid(FCopied, FTokens[first].Start - FCopied);
        FOut += by;
        FCopied = FTokens[last].End;
    }
    bool declared(const QString& name) const {
        return FContext.IsDeclared && FContext.IsDeclared(name);
    }

    bool isUnitOrCurrency(const QString& word) const {
        return (FContext.Units && UnitInfos.contains(word)) ||
               (FContext.Currencies && CurrencyCodes.contains(word));
    }
    // The unit or currency a word after an amount stands for: as written,
    // a local currency word, or a unit in another case when only one fits.
    QString unitWord(const QString& word) const {
        if (isUnitOrCurrency(word)) return word;
        // Words of the expression itself are never units in another case.
        static const QStringList grammar{
            QStringLiteral("in"),   QStringLiteral("to"),    QStringLiteral("of"),
            QStringLiteral("and"),  QStringLiteral("or"),    QStringLiteral("not"),
            QStringLiteral("div"),  QStringLiteral("mod"),   QStringLiteral("xor"),
            QStringLiteral("as"),   QStringLiteral("off"),   QStringLiteral("per"),
            QStringLiteral("plus"), QStringLiteral("minus"), QStringLiteral("times"),
            QStringLiteral("x"),    QStringLiteral("on"),    QStringLiteral("is")};
        if (grammar.contains(word, Qt::CaseInsensitive)) return {};
        if (FContext.Currencies) {
            const QString code = localCurrencyOf(word);
            if (!code.isEmpty()) return code;
        }
        return FContext.Units ? unitOfAnyCase(word) : QString();
    }

    // A token that ends an amount: a number, a closing bracket, or a unit
    // or currency written after a number.
    bool endsAmount(size_t i) const {
        if (i >= FTokens.size()) return false;
        if (FTokens[i].Kind == TokenKind::Number || isOther(i, u')') || isOther(i, u'%'))
            return true;
        if (FTokens[i].Kind != TokenKind::Name || !isUnitOrCurrency(text(i))) return false;
        const size_t before = previousSolid(i);
        return before < FTokens.size() && FTokens[before].Kind == TokenKind::Number;
    }
    bool startsAmount(size_t i) const {
        return i < FTokens.size() &&
               (FTokens[i].Kind == TokenKind::Number || isOther(i, u'(') || isOther(i, u'-'));
    }
    bool isConversionWord(size_t i) const {
        if (i >= FTokens.size() || FTokens[i].Kind != TokenKind::Name) return false;
        const QString w = text(i);
        return w.compare(u"in", Qt::CaseInsensitive) == 0 ||
               w.compare(u"to", Qt::CaseInsensitive) == 0;
    }
    // Where a unit name is read as one: after an amount, after "in" or
    // "to", or after "/" or "*" inside a unit that follows one of those.
    bool isUnitPlace(size_t i) const {
        const size_t before = previousSolid(i);
        if (before >= FTokens.size()) return false;
        if (FTokens[before].Kind == TokenKind::Number || isConversionWord(before)) return true;
        if (!isOther(before, u'/') && !isOther(before, u'*')) return false;
        const size_t unit = previousSolid(before);
        return unit < FTokens.size() && FTokens[unit].Kind == TokenKind::Name &&
               isUnitOrCurrency(text(unit)) && isUnitPlace(unit);
    }

    size_t readNumber(size_t i) {
        if (size_t end = readClockTime(i); end != i) return end;
        const size_t n = i + 1;
        if (n >= FTokens.size() || FTokens[n].Kind != TokenKind::Name ||
            FTokens[n].Start != FTokens[i].End)
            return i;
        const QString number = text(i);
        const QString name = text(n);
        const QChar first = name[0];
        // 0x1F, 0b101, 0o17 and 1e3 are numbers, $1F and #65 are no amounts.
        if ((number == u"0" && (first == u'x' || first == u'b' || first == u'o')) ||
            ((first == u'e' || first == u'E') &&
             std::all_of(name.begin() + 1, name.end(), [](QChar c) { return isAsciiDigit(c); })))
            return i;
        if (FTokens[i].Start > 0 &&
            (FText[FTokens[i].Start - 1] == u'$' || FText[FTokens[i].Start - 1] == u'#'))
            return i;
        // 2h30 is two hours and thirty minutes.
        static const QRegularExpression hoursMinutes(QStringLiteral("^h([0-5]?\\d)$"));
        if (FContext.Units && UnitInfos.contains(QStringLiteral("min"))) {
            const QRegularExpressionMatch m = hoursMinutes.match(name);
            if (m.hasMatch() && !declared(name)) {
                replace(i, n,
                        number + QStringLiteral(" h ") + m.captured(1) + QStringLiteral(" min"));
                return n;
            }
        }
        // 3x4 is three times four, unless x is the user's.
        if (name.size() > 1 && (first == u'x' || first == u'X') && isAsciiDigit(name[1]) &&
            std::all_of(name.begin() + 1, name.end(), [](QChar c) { return isAsciiDigit(c); }) &&
            !declared(QString(first))) {
            replace(i, n, number + QStringLiteral(" * ") + name.mid(1));
            return n;
        }
        const QString unit = unitWord(name);
        if (unit.isEmpty() || (unit != name && declared(name))) return i;
        replace(i, n, number + u' ' + unit);
        return n;
    }

    // 8:45 is eight hours and 45 minutes, 1:30:15 has seconds too: a
    // length of time in hours.
    size_t readClockTime(size_t i) {
        if (!FContext.Units || !UnitInfos.contains(QStringLiteral("h"))) return i;
        auto twoDigits = [&](size_t k) {
            return k < FTokens.size() && FTokens[k].Kind == TokenKind::Number &&
                   FTokens[k].End - FTokens[k].Start == 2 && !text(k).contains(u'.');
        };
        if (!isOther(i + 1, u':') || !twoDigits(i + 2) || text(i).contains(u'.') ||
            FTokens[i].End - FTokens[i].Start > 3)
            return i;
        if (i > 0 && (isOther(i - 1, u':') || FTokens[i - 1].Kind == TokenKind::Name)) return i;
        size_t last = i + 2;
        int seconds = 0;
        if (isOther(i + 3, u':') && twoDigits(i + 4)) {
            last = i + 4;
            seconds = text(last).toInt();
        }
        if (isOther(last + 1, u':') || isOther(last + 1, u'.') ||
            (last + 1 < FTokens.size() && FTokens[last + 1].Kind == TokenKind::Name))
            return i;
        const int minutes = text(i + 2).toInt();
        if (minutes > 59 || seconds > 59) return i;
        const double hours = text(i).toInt() + minutes / 60.0 + seconds / 3600.0;
        replace(i, last, u'(' + TVCalcFormula::FloatToString(hours) + QStringLiteral(" h)"));
        return last;
    }

    // The user's own names are never read as anything else; asked only for
    // words that would be.
    size_t readName(size_t i) {
        const QStringView view =
            QStringView(FText).mid(FTokens[i].Start, FTokens[i].End - FTokens[i].Start);
        if (isWordOfItsOwn(view)) {
            const QString word = view.toString();
            if (size_t end = readOperatorWord(i, word); end != i || FCopied == FTokens[i].End)
                return end;
            if (size_t end = readAreaOrVolume(i, word); end != i) return end;
        }
        if (!FContext.Units && !FContext.Currencies) return i;
        const bool called = isOther(i + 1, u'(');
        if (called) return i;
        const bool beforeSlash = isOther(i + 1, u'/'), beforePower = isOther(i + 1, u'^');
        const size_t slash = previousSolid(i);
        const bool afterSlash = isOther(slash, u'/') ||
                                (slash < FTokens.size() && FTokens[slash].Kind == TokenKind::Name &&
                                 FTokens[slash].End - FTokens[slash].Start == 3 &&
                                 text(slash).compare(u"per", Qt::CaseInsensitive) == 0);
        if (view.size() == 2 && isConversionWord(i)) FConversionSeen = true;
        if (!beforeSlash && !beforePower && !afterSlash && !isUnitPlace(i)) return i;
        const QString word = view.toString();
        // l/100km is the unit l100km where the library has it.
        if (FContext.Units && isOther(i + 1, u'/') && i + 3 < FTokens.size() &&
            FTokens[i + 2].Kind == TokenKind::Number) {
            const size_t last = FTokens[i + 3].Kind == TokenKind::Blank ? i + 4 : i + 3;
            if (last < FTokens.size() && FTokens[last].Kind == TokenKind::Name) {
                const QString id = word + text(i + 2) + text(last);
                if (UnitInfos.contains(id) && !declared(word)) {
                    replace(i, last, id);
                    return last;
                }
            }
        }
        if (FContext.Units && isOther(i + 1, u'^') && i + 2 < FTokens.size() &&
            FTokens[i + 2].Kind == TokenKind::Number) {
            // m^2 and m^3 as written after an amount or in a conversion
            // are the units of area and volume, m2 and m3.
            const QString power = text(i + 2);
            const QString unit = unitWord(word);
            if ((power == u"2" || power == u"3") && !unit.isEmpty() && isUnitPlace(i) &&
                !declared(word)) {
                const int index = UnitInfos.indexOf(unit);
                const QString named =
                    index < 0 ? QString() : unitOfPower(UnitInfos[index], power.toInt());
                if (!named.isEmpty()) {
                    replace(i, i + 2, named);
                    return i + 2;
                }
            }
        }
        // "45000 / year" and "3.20 per kg": a unit alone after "/" makes a
        // rate of one of it.
        if (FContext.Units && !FConversionSeen && afterSlash && UnitInfos.contains(word) &&
            !declared(word)) {
            const size_t before = previousSolid(slash);
            if (before < FTokens.size() &&
                (FTokens[before].Kind == TokenKind::Number || isOther(before, u')'))) {
                replace(i, i, QStringLiteral("1 ") + word);
                return i;
            }
        }
        if (!isUnitPlace(i) || isUnitOrCurrency(word)) return i;
        const QString unit = unitWord(word);
        if (!unit.isEmpty() && unit != word && !declared(word)) replace(i, i, unit);
        return i;
    }

    size_t readOperatorWord(size_t i, const QString& word) {
        static const std::pair<const char*, const char*> single[] = {
            {"plus", "+"}, {"minus", "-"}, {"times", "*"}, {"per", "/"}};
        for (const auto& [w, op] : single) {
            if (word.compare(QLatin1String(w), Qt::CaseInsensitive) != 0) continue;
            // An operator word needs an amount before it; "in per month"
            // converts into a rate.
            const size_t before = previousSolid(i);
            if ((!endsAmount(before) && !(op[0] == '/' && isConversionWord(before))) ||
                declared(word))
                return i;
            replace(i, i, QLatin1String(op));
            return i;
        }
        static const std::pair<const char*, const char*> withBy[] = {{"divided", "/"},
                                                                     {"multiplied", "*"}};
        for (const auto& [w, op] : withBy) {
            if (word.compare(QLatin1String(w), Qt::CaseInsensitive) != 0) continue;
            const size_t by = nextSolid(i + 1);
            if (by >= FTokens.size() || FTokens[by].Kind != TokenKind::Name ||
                text(by).compare(u"by", Qt::CaseInsensitive) != 0 || declared(word))
                return i;
            replace(i, by, QLatin1String(op));
            return by;
        }
        // 3 x 4 between two amounts.
        if ((word == u"x" || word == u"X") && endsAmount(previousSolid(i)) &&
            startsAmount(nextSolid(i + 1)) && !declared(word)) {
            replace(i, i, QStringLiteral("*"));
            return i;
        }
        return i;
    }

    // "sq ft", "square metres", "cu in", "cubic feet", "fl oz".
    size_t readAreaOrVolume(size_t i, const QString& word) {
        if (!FContext.Units) return i;
        const size_t n = nextSolid(i + 1);
        if (n >= FTokens.size() || FTokens[n].Kind != TokenKind::Name || n == i + 1) return i;
        const QString lower = word.toLower();
        if (lower == u"fl" && text(n).compare(u"oz", Qt::CaseInsensitive) == 0 &&
            UnitInfos.contains(QStringLiteral("floz")) && !declared(word)) {
            replace(i, n, QStringLiteral("floz"));
            return n;
        }
        int power = 0;
        if (lower == u"sq" || lower == u"square") power = 2;
        if (lower == u"cu" || lower == u"cubic") power = 3;
        if (power == 0) return i;
        QString length = text(n);
        if (length == u"in") length = QStringLiteral("inch");
        length = unitWord(length);
        const int index = length.isEmpty() ? -1 : UnitInfos.indexOf(length);
        if (index < 0) return i;
        const QString named = unitOfPower(UnitInfos[index], power);
        if (named.isEmpty() || declared(word)) return i;
        replace(i, n, named);
        return n;
    }

    const QString& FText;
    const EverydayContext& FContext;
    const std::vector<Token> FTokens;
    QString FOut;
    qsizetype FCopied = 0;
    bool FConversionSeen = false;
};

// Whether the word reader can change anything: a name after an amount or a
// conversion word that is no unit as written, a unit after "/" or "*", a
// name before "/" or "^", a word that can be an operator, a clock time or a
// "%". Lines of variables, functions and units as written ("rent + food",
// "12 km + 300 m") are passed on without being split up.
bool needsWordReading(const QString& s, const EverydayContext& context) {
    auto known = [&](QStringView name) {
        // Looked up in place: most names of a line are only looked at.
        const QString word = QString::fromRawData(name.data(), name.size());
        return (context.Units && UnitInfos.contains(word)) ||
               (context.Currencies && CurrencyCodes.contains(word));
    };
    QChar before; // the last character that is no blank, before the current name
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u':' || c == u'%') return true;
        if (c == u'\'' || c == u'"') {
            const qsizetype close = s.indexOf(c, i + 1);
            if (close < 0) return false;
            i = close + 1;
            before = c;
            continue;
        }
        if (isAsciiDigit(c) || c == u'.') {
            while (i < s.size() && (isAsciiDigit(s[i]) || s[i] == u'.'))
                ++i;
            before = u'0';
            continue;
        }
        if (!isNameStart(c)) {
            if (c != u' ') before = c;
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < s.size() && isNamePart(s[i]))
            ++i;
        const QStringView name = QStringView(s).mid(start, i - start);
        qsizetype next = i;
        while (next < s.size() && s[next] == u' ')
            ++next;
        const QChar after = next < s.size() ? s[next] : QChar();
        if (after == u'/' || after == u'^' || isWordOfItsOwn(name)) return true;
        // A unit glued to its number is split from it (1h 15min).
        if (start > 0 && isAsciiDigit(s[start - 1])) return true;
        // After an amount or "in" a unit as written needs nothing; after
        // "/" or "*" a unit alone may make a rate.
        if ((before == u'0' || before == u'c') && !known(name)) return true;
        if ((before == u'/' || before == u'*') && known(name)) return true;
        const bool conversion =
            name.size() == 2 && (name.compare(u"in", Qt::CaseInsensitive) == 0 ||
                                 name.compare(u"to", Qt::CaseInsensitive) == 0);
        before = conversion ? u'c' : u'a';
    }
    return false;
}

} // namespace

QString unitOfAnyCase(const QString& AWord) {
    static QHash<QString, QString> byLower; // lower case -> the one id, or empty when several
    static int madeFor = -1;
    if (madeFor != libraryGeneration() || (byLower.isEmpty() && !UnitInfos.isEmpty())) {
        byLower.clear();
        for (int i = 0; i < UnitInfos.count(); ++i) {
            const QString lower = UnitInfos[i].id.toLower();
            auto it = byLower.find(lower);
            if (it == byLower.end())
                byLower.insert(lower, UnitInfos[i].id);
            else
                it->clear();
        }
        madeFor = libraryGeneration();
    }
    return byLower.value(AWord.toLower());
}

namespace {

// "in" or "to" as a word with "/", "*" or "^" after it: the least a
// conversion into a compound unit needs.
bool mayConvertIntoCompound(const QString& s) {
    for (qsizetype i = s.size() - 2; i >= 1; --i) {
        const char16_t a = s[i].unicode() | 0x20, b = s[i + 1].unicode() | 0x20;
        if (((a == u'i' && b == u'n') || (a == u't' && b == u'o')) && !isNamePart(s[i - 1]) &&
            (i + 2 == s.size() || !isNamePart(s[i + 2]))) {
            for (qsizetype k = i + 2; k < s.size(); ++k)
                if (s[k] == u'/' || s[k] == u'*' || s[k] == u'^') return true;
            return false;
        }
    }
    return false;
}

} // namespace

QString readCompoundTarget(const QString& AExpr, const EverydayContext& AContext) {
    if (!AContext.Units || !mayConvertIntoCompound(AExpr)) return AExpr;
    const std::vector<Token> ts = tokenizeExpression(AExpr);
    auto textOf = [&](size_t i) { return AExpr.mid(ts[i].Start, ts[i].End - ts[i].Start); };
    auto charOf = [&](size_t i) { return AExpr[ts[i].Start]; };
    // The last conversion word outside brackets.
    int depth = 0;
    size_t word = ts.size();
    for (size_t i = 0; i < ts.size(); ++i) {
        if (ts[i].Kind == TokenKind::Other && charOf(i) == u'(') ++depth;
        if (ts[i].Kind == TokenKind::Other && charOf(i) == u')') --depth;
        if (depth == 0 && ts[i].Kind == TokenKind::Name &&
            (textOf(i).compare(u"in", Qt::CaseInsensitive) == 0 ||
             textOf(i).compare(u"to", Qt::CaseInsensitive) == 0))
            word = i;
    }
    if (word == ts.size() || word == 0) return AExpr;
    bool compound = false, named = false;
    for (size_t i = word + 1; i < ts.size(); ++i) {
        const QChar c = charOf(i);
        switch (ts[i].Kind) {
        case TokenKind::Blank:
            break;
        case TokenKind::Name: {
            const QString name = textOf(i);
            if (!UnitInfos.contains(name) && !(AContext.Currencies && CurrencyCodes.contains(name)))
                return AExpr;
            named = true;
            break;
        }
        case TokenKind::Number:
            if (i == 0 || charOf(i - 1) != u'^') return AExpr;
            break;
        case TokenKind::Other:
            if (c != u'/' && c != u'*' && c != u'^' && c != u'(' && c != u')') return AExpr;
            compound = compound || c != u')';
            break;
        default:
            return AExpr;
        }
    }
    if (!compound || !named) return AExpr;
    const QString target = AExpr.mid(ts[word + 1].Start).trimmed();
    return u'(' + AExpr.left(ts[word].Start).trimmed() + QStringLiteral(") ") + QChar(0xD8) +
           QStringLiteral("unitConvTo(\"") + target + QStringLiteral("\")");
}

QString readDeclaredUnitNames(const QString& AExpr, const EverydayContext& AContext,
                              QSet<QString>& AShadowed) {
    AShadowed.clear();
    if (!AContext.Units || !AContext.IsDeclared) return AExpr;
    const std::vector<Token> ts = tokenizeExpression(AExpr);
    QString out;
    qsizetype copied = 0;
    for (size_t i = 0; i < ts.size(); ++i) {
        if (ts[i].Kind != TokenKind::Name) continue;
        const QString name = AExpr.mid(ts[i].Start, ts[i].End - ts[i].Start);
        const int index = UnitInfos.indexOf(name);
        const bool called = i + 1 < ts.size() && AExpr[ts[i + 1].Start] == u'(';
        if (index < 0 && !called && name.size() >= 3 && name.size() <= 7 &&
            commonFunctionNames().contains(name.toUpper()) && AContext.IsDeclared(name)) {
            AShadowed.insert(name); // a variable named floor or power
            continue;
        }
        if (index < 0 || called || !AContext.IsDeclared(name)) continue;
        size_t before = i;
        while (before > 0 && ts[before - 1].Kind == TokenKind::Blank)
            --before;
        const bool afterAmount = before > 0 && ts[before - 1].Kind == TokenKind::Number;
        const QString previous =
            before > 0 ? AExpr.mid(ts[before - 1].Start, ts[before - 1].End - ts[before - 1].Start)
                       : QString();
        const bool afterConversion = previous.compare(u"in", Qt::CaseInsensitive) == 0 ||
                                     previous.compare(u"to", Qt::CaseInsensitive) == 0;
        if (!afterAmount && !afterConversion) {
            AShadowed.insert(name);
            continue;
        }
        // 3 h is still three hours: the unit is written out, the bare name
        // read as the user's.
        out += QStringView(AExpr).mid(copied, ts[i].Start - copied);
        out += QChar(0xDA) + QStringLiteral("unit(%1)").arg(index);
        copied = ts[i].End;
    }
    if (copied == 0) return AExpr;
    out += QStringView(AExpr).mid(copied);
    return out;
}

namespace {

// kJ/(kg*K) is kJ/kg/K: a bracketed product of units under "/" divides by
// each of them.
QString readBracketedDenominators(const QString& s) {
    if (!s.contains(QLatin1String("/(")) && !s.contains(QLatin1String("/ ("))) return s;
    static const QRegularExpression bracket(QStringLiteral(
        "([A-Za-z_]\\w*)\\s*/\\s*\\(\\s*([A-Za-z_]\\w*)((?:\\s*\\*\\s*[A-Za-z_]\\w*)+)\\s*\\)"));
    QString out = s;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = bracket.match(out, from);
        if (!m.hasMatch()) break;
        QStringList names{m.captured(1), m.captured(2)};
        for (const QString& part : m.captured(3).split(u'*', Qt::SkipEmptyParts))
            names.append(part.trimmed());
        if (!std::all_of(names.begin(), names.end(),
                         [](const QString& n) { return UnitInfos.contains(n); })) {
            from = m.capturedEnd();
            continue;
        }
        const QString flat = names.join(u'/');
        out.replace(m.capturedStart(), m.capturedLength(), flat);
        from = m.capturedStart() + flat.size();
    }
    return out;
}

} // namespace

QString readEverydayForms(const QString& AExpr, const EverydayContext& AContext) {
    // One look at the characters tells which readings can apply at all.
    bool symbols = false, primes = false, slashBracket = false, percent = false;
    for (qsizetype i = 0; i < AExpr.size(); ++i) {
        const char16_t c = AExpr[i].unicode();
        if (c >= 0x80 || c == u'$') symbols = true;
        if (c == u'\'' || (c >= 0x2019 && c <= 0x2033)) primes = true;
        if (c == u'%' || c == u'p' || c == u'P') percent = true;
        if (c == u'/' && i + 1 < AExpr.size() && (AExpr[i + 1] == u'(' || AExpr[i + 1] == u' '))
            slashBracket = true;
    }
    QString text = AExpr;
    if (AContext.Units && slashBracket) text = readBracketedDenominators(text);
    if (symbols) text = readTypedSymbols(text, AContext.Currencies);
    if (AContext.Units && (primes || symbols)) text = readFeetAndInches(text);
    if (percent) text = readPercentWords(text);
    if (needsWordReading(text, AContext)) text = WordReader(text, AContext).run();
    return text;
}
