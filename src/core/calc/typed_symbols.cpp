// Typographic symbols and currency signs as people type them, read as the
// ASCII the rest of the reading works on: superscript powers, the minus
// and dot signs, micro and ohm, degrees, no-break spaces and the signs and
// local words of currencies.
#include "core/calc/everyday_forms.h"
#include "core/money/currency_library.h"
#include "engine/text_utils.h"

#include <QLocale>

namespace {

bool isSymbolNameLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool isSymbolNamePart(QChar c) {
    return isSymbolNameLetter(c) || isAsciiDigit(c);
}

// Superscript digits and minus, as ASCII.
char16_t superscriptDigit(char16_t c) {
    switch (c) {
    case 0x00B2:
        return u'2';
    case 0x00B3:
        return u'3';
    case 0x00B9:
        return u'1';
    case 0x2070:
        return u'0';
    case 0x207B:
        return u'-';
    default:
        return c >= 0x2074 && c <= 0x2079 ? char16_t(u'4' + (c - 0x2074)) : 0;
    }
}

bool isSpaceLike(char16_t c) {
    return c == 0x00A0 || c == 0x202F || c == 0x2009 || c == 0x2007 || c == 0x2002 || c == 0x2003;
}

// Local currency words that are not ASCII names, read as the code.
struct LocalWord {
    const char16_t* word;
    const char* code;
};
const LocalWord kLocalWords[] = {{u"K\u010D", "CZK"},
                                 {u"z\u0142", "PLN"},
                                 {u"\u043B\u0432", "BGN"},
                                 {u"\u0440\u0443\u0431", "RUB"}};

QString codeIfKnown(const char* code) {
    const QString c = QString::fromLatin1(code);
    return CurrencyCodes.contains(c) ? c : QString();
}

class SymbolReader {
public:
    SymbolReader(const QString& AText, bool ACurrencies) : FIn(AText), FCurrencies(ACurrencies) {}

    QString run() {
        FOut.reserve(FIn.size() + 8);
        for (FAt = 0; FAt < FIn.size();) {
            const char16_t c = FIn[FAt].unicode();
            if (c == u'$') {
                readSign(u'$', "USD");
                continue;
            }
            if (c < 0x80) {
                // Kč and zł begin with an ASCII letter.
                if (!FCurrencies || !isSymbolNameLetter(FIn[FAt]) || !readLocalWord())
                    FOut += FIn[FAt++];
                continue;
            }
            readSymbol(c);
        }
        return FOut;
    }

private:
    QChar next(qsizetype k = 1) const { return FAt + k < FIn.size() ? FIn[FAt + k] : QChar(); }
    QChar lastOut() const { return FOut.isEmpty() ? QChar() : FOut.back(); }
    void blankBefore() {
        const QChar p = lastOut();
        if (!p.isNull() && p != u' ' && p != u'(') FOut += u' ';
    }

    void readSymbol(char16_t c) {
        if (const char16_t d = superscriptDigit(c)) {
            // One "^" for a run: m² is m^2, 10⁻³ is 10^-3.
            if (superscriptDigit(FAt > 0 ? FIn[FAt - 1].unicode() : 0) == 0) FOut += u'^';
            FOut += QChar(d);
            ++FAt;
            return;
        }
        switch (c) {
        case 0x2212: // minus sign
            FOut += u'-';
            break;
        case 0x00B7: // middle dot
        case 0x22C5: // dot operator
        case 0x2219: // bullet operator
        case 0x00D7: // multiplication sign
            FOut += u'*';
            break;
        case 0x00F7: // division sign
        case 0x2215: // division slash
            FOut += u'/';
            break;
        case 0x00B5: // micro sign and Greek mu: micro
        case 0x03BC:
            FOut += isSymbolNameLetter(next()) ? QChar(u'u') : FIn[FAt];
            break;
        case 0x03A9: // Greek omega and the ohm sign
        case 0x2126:
            FOut += QStringLiteral("ohm");
            break;
        case 0x2103:
            blankBefore();
            FOut += QStringLiteral("degC");
            break;
        case 0x2109:
            blankBefore();
            FOut += QStringLiteral("degF");
            break;
        case 0x00B0: // degree sign, and the ordinal sign typed for it
        case 0x00BA:
            readDegrees();
            return;
        default:
            if (isSpaceLike(c)) {
                readSpace();
                return;
            }
            if (FCurrencies && readLocalWord()) return;
            if (FCurrencies) {
                for (const auto& [sign, code] : currencySignCodes()) {
                    if (sign == c) {
                        readSign(sign, code);
                        return;
                    }
                }
            }
            FOut += FIn[FAt];
            break;
        }
        ++FAt;
    }

    // °C and °F are temperatures, ° alone an angle.
    void readDegrees() {
        const QChar n = next();
        blankBefore();
        if ((n == u'C' || n == u'F') && !isSymbolNamePart(next(2))) {
            FOut += QStringLiteral("deg") + n;
            FAt += 2;
            return;
        }
        FOut += QStringLiteral("deg");
        ++FAt;
    }

    // A no-break or thin space between digit groups groups them (1 250);
    // anywhere else it is a blank.
    void readSpace() {
        const bool group = isAsciiDigit(lastOut()) && isAsciiDigit(next()) &&
                           isAsciiDigit(next(2)) && isAsciiDigit(next(3)) && !isAsciiDigit(next(4));
        if (!group) FOut += u' ';
        ++FAt;
    }

    // A sign before an amount is left to the number reader ("$20", "€ 12"
    // loses its blank); after an amount, alone or in a compound unit
    // ("3.99 €", "€/kg") it is the code.
    void readSign(char16_t sign, const char* codeName) {
        qsizetype k = FAt + 1;
        while (k < FIn.size() && (FIn[k] == u' ' || isSpaceLike(FIn[k].unicode())))
            ++k;
        const QChar after = k < FIn.size() ? FIn[k] : QChar();
        const QString code = FCurrencies ? codeIfKnown(codeName) : QString();
        if (code.isEmpty() || isAsciiDigit(after) ||
            (sign == u'$' && (isSymbolNamePart(after) || after == u'(' || after == u'$'))) {
            FOut += FIn[FAt];
            FAt = sign == u'$' ? FAt + 1 : k; // "$ 5" keeps its meaning
            return;
        }
        blankBefore();
        FOut += code;
        ++FAt;
    }

    bool readLocalWord() {
        if (FAt > 0 && FIn[FAt - 1].isLetter()) return false;
        for (const LocalWord& w : kLocalWords) {
            const QString word = QString::fromUtf16(w.word);
            if (QStringView(FIn).mid(FAt, word.size()) != word) continue;
            const qsizetype end = FAt + word.size();
            if (end < FIn.size() && FIn[end].isLetter()) continue;
            const QString code = codeIfKnown(w.code);
            if (code.isEmpty()) return false;
            blankBefore();
            FOut += code;
            FAt = end;
            return true;
        }
        return false;
    }

    const QString& FIn;
    const bool FCurrencies;
    QString FOut;
    qsizetype FAt = 0;
};

bool needsSymbolReading(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80 || c == u'$') return true;
    return false;
}

} // namespace

const std::vector<std::pair<char16_t, const char*>>& currencySignCodes() {
    static const std::vector<std::pair<char16_t, const char*>> signs{
        {u'$', "USD"},      {u'\u20AC', "EUR"}, {u'\u00A3', "GBP"}, {u'\u00A5', "JPY"},
        {u'\u20B9', "INR"}, {u'\u20BD', "RUB"}, {u'\u20A9', "KRW"}, {u'\u20BA', "TRY"},
        {u'\u20B4', "UAH"}, {u'\u20AA', "ILS"}, {u'\u20AB', "VND"}, {u'\u0E3F', "THB"},
        {u'\u20B1', "PHP"}, {u'\u20A6', "NGN"}, {u'\u20B8', "KZT"}, {u'\u20BE', "GEL"},
    };
    return signs;
}

QString crownCurrencyCode() {
    const QString local = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    for (const char* crown : {"SEK", "NOK", "DKK", "ISK"})
        if (local == QLatin1String(crown)) return codeIfKnown(crown);
    return codeIfKnown("SEK");
}

QString readTypedSymbols(const QString& AText, bool ACurrencies) {
    return needsSymbolReading(AText) ? SymbolReader(AText, ACurrencies).run() : AText;
}
