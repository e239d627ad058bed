// The scanner: reads one token from the working text at pos.
#include "engine/builtin_table.h"
#include "engine/formula_engine.h"
#include "engine/number_text.h"
#include "engine/opcodes.h"

#include <QHash>
#include <string>

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

int keywordToken(const QString& upper) {
    static const QHash<QString, int> keywords{
        {QStringLiteral("GLOBAL"), tk::KwGlobal}, {QStringLiteral("CONST"), tk::KwConst},
        {QStringLiteral("SUB"), tk::KwSub},       {QStringLiteral("XOR"), op::Xor},
        {QStringLiteral("BXOR"), op::BitXor},     {QStringLiteral("LIKE"), op::Like},
        {QStringLiteral("PI"), tk::Number},       {QStringLiteral("CONDITION"), tk::KwCondition},
        {QStringLiteral("LOOP"), tk::KwLoop},     {QStringLiteral("TILL"), tk::KwTill},
        {QStringLiteral("SERIES"), tk::KwSeries}, {QStringLiteral("RETURN"), tk::KwReturn},
    };
    return keywords.value(upper, tk::None);
}

} // namespace

// Whether a token scanned with one setting of NoPairs is the same without it:
// only the signs that start a pair can differ.
static bool sameWithoutPairs(int cachedFlags, int flags, int token) {
    if ((cachedFlags ^ flags) != TFormulaEngine::NoPairs) return false;
    return token != u'+' && token != u'-' && token != u'|' && token != u'&' && token != u'!' &&
           token != u',';
}

// A token only looked at is usually read right after; the look-ahead's result
// is kept so the text is not scanned twice.
int TFormulaEngine::scan(int flags) {
    const int keyFlags = flags & ~Peek;
    if (lookahead.valid && lookahead.pos == pos && ferror == ER_Ok &&
        (lookahead.flags == keyFlags ||
         sameWithoutPairs(lookahead.flags, keyFlags, lookahead.token))) {
        if (!(flags & Peek)) {
            pos = lookahead.endPos;
            spos = lookahead.endSpos;
            lines = lookahead.endLines;
            soffset = lookahead.endSoffset;
            tmp = lookahead.tmp;
            data = lookahead.data;
            lookahead.valid = false;
        }
        return lookahead.token;
    }
    lookahead.valid = false;
    if (!(flags & Peek)) return scanInner(flags);
    // A look-ahead leaves tmp and data to the token looked at.
    const int p = pos, sp = spos, l = lines;
    int t = scanInner(keyFlags);
    if (ferror != ER_Ok) return t; // the error is reported where the look-ahead found it
    lookahead = {true, keyFlags, t, pos, spos, lines, soffset, p, tmp, data};
    pos = p;
    spos = sp;
    lines = l;
    return t;
}

int TFormulaEngine::scanInner(int flags) {
    tmp.clear();
    for (;;) {
        skipBlanksAndComments();
        if (atEnd()) return tk::End;
        const char16_t c = ch();
        if (c == u'\'' || c == u'"' || c == u'#') return scanString();
        if (isNameChar(c)) {
            bool rescan = false;
            int t = scanIdentifier(flags, rescan);
            if (rescan) continue;
            return t;
        }
        if (c == u'0' && ch(1) == u'x') { // "0x" reads as "$0"
            advance(2);
            return scanHex();
        }
        if (c == u'0' && (ch(1) == u'b' || ch(1) == u'o') && isDigit(ch(2)))
            return scanBinaryOrOctal();
        if (!fcurrencysigns.isEmpty() && fcurrencysigns.contains(QChar(c)) && rewriteCurrencySign())
            continue;
        if (c == u'$') {
            advance();
            return isDigit(ch()) ? scanHex() : u'$';
        }
        if (isDigit(c)) ungroupDigits(pos - 1);
        if (isDigit(c) || (c == u'.' && fnozero && isDigit(ch(1)))) return scanNumber();
        return scanOperator(flags);
    }
}

void TFormulaEngine::skipBlanksAndComments() {
    auto skipBlank = [this]() {
        if (ch() == u'\n') {
            advance();
            ++lines;
            spos = 1;
            soffset = 0;
        } else {
            advance();
        }
    };
    for (;;) {
        while (!atEnd() && isBlank(ch()))
            skipBlank();
        if (!atEnd() && ch() == u'{') { // one comment, then any "}" and blanks
            advance();
            while (!atEnd() && ch() != u'}')
                skipBlank();
            while (!atEnd() && (ch() == u'}' || isBlank(ch())))
                skipBlank();
        }
        if (!atEnd() && ch() == u'/' && ch(1) == u'/') {
            while (!atEnd() && ch() != u'\n')
                advance();
            continue; // the line end is a blank: counted above
        }
        return;
    }
}

// One or more pieces written together: 'quoted' or "quoted" (the quote
// doubled inside stands for itself) and #code for one character.
int TFormulaEngine::scanString() {
    QString s;
    for (;;) {
        if (atEnd()) break;
        const char16_t c = ch();
        if (c == u'\'' || c == u'"') {
            advance();
            if (!atEnd() && ch() == c) { // two quotes right after the opening: an empty piece
                advance();
                continue;
            }
            for (;;) {
                if (atEnd()) { // unterminated literal
                    setError(ER_SYNTAX);
                    return tk::None;
                }
                const char16_t d = ch();
                if (d == c) {
                    if (ch(1) == c) {
                        s += QChar(c);
                        advance(2);
                        continue;
                    }
                    advance();
                    break;
                }
                s += QChar(d);
                advance();
            }
        } else if (c == u'#') {
            advance();
            if (atEnd() || !isDigit(ch())) {
                setError(ER_SYNTAX);
                return tk::None;
            }
            unsigned code = 0;
            while (!atEnd() && isDigit(ch())) {
                code = (code * 10 + unsigned(ch() - u'0')) % 65536u;
                advance();
            }
            s += QChar(char16_t(code));
        } else {
            break;
        }
    }
    tmp = s;
    return tk::String;
}

int TFormulaEngine::scanNumber() {
    const int startPos = pos, startSpos = spos;
    uint64_t whole = 0;
    int digits = 0;
    while (!atEnd() && isDigit(ch()) && digits < 16) {
        whole = whole * 10 + uint64_t(ch() - u'0');
        ++digits;
        advance();
    }
    const bool plain = digits < 16 && (atEnd() || (ch() != u'.' && ch() != u'E' && ch() != u'e'));
    double v = double(whole); // exact for up to 15 digits
    if (!plain) {
        pos = startPos;
        spos = startSpos;
        if (!scanDecimal(v)) return tk::None;
    }
    fpercent = !atEnd() && ch() == u'%';
    if (fpercent) {
        v *= 0.01;
        advance();
    }
    data = v;
    return tk::Number;
}

// Digits, optionally "." and digits, optionally an exponent, converted with
// "." as decimal separator whatever the locale.
bool TFormulaEngine::scanDecimal(double& value) {
    char small[64];
    std::string large;
    int n = 0;
    auto put = [&](char c) {
        if (n < int(sizeof small))
            small[n] = c;
        else {
            if (large.empty()) large.assign(small, sizeof small);
            large += c;
        }
        ++n;
        advance();
    };
    auto digits = [&]() {
        while (!atEnd() && isDigit(ch()))
            put(char(ch()));
    };
    digits();
    if (!atEnd() && ch() == u'.') {
        put('.');
        digits();
    }
    if (!atEnd() && (ch() == u'E' || ch() == u'e')) {
        put('e');
        if (!atEnd() && (ch() == u'+' || ch() == u'-')) put(char(ch()));
        digits();
    }
    const char* first = large.empty() ? small : large.data();
    if (!asciiToDouble(first, first + n, value)) {
        setError(ER_SYNTAX);
        return false;
    }
    return true;
}

// Hexadecimal digits at pos, read as a 32-bit signed integer.
int TFormulaEngine::scanHex() {
    uint64_t v = 0;
    bool tooLarge = false;
    int d;
    while (!atEnd() && (d = hexValue(ch())) >= 0) {
        v = v * 16 + uint64_t(d);
        if (v > 0xFFFFFFFFull) {
            tooLarge = true;
            v = 0xFFFFFFFFull;
        }
        advance();
    }
    if (tooLarge) {
        setError(ER_SYNTAX);
        return tk::None;
    }
    data = double(int32_t(uint32_t(v)));
    return tk::Number;
}

// "0b1011" and "0o755": whole numbers in base 2 and 8, up to 53 bits so
// every one of them is exact. A digit outside the base is a Syntax error.
int TFormulaEngine::scanBinaryOrOctal() {
    const int base = ch(1) == u'b' ? 2 : 8;
    advance(2);
    uint64_t v = 0;
    bool bad = false;
    while (!atEnd() && (isDigit(ch()) || ch() == u'_')) {
        if (ch() != u'_') {
            const int d = ch() - u'0';
            bad = bad || d >= base;
            v = v * uint64_t(base) + uint64_t(d);
            bad = bad || v > (uint64_t(1) << 53);
        }
        advance();
    }
    if (bad || (!atEnd() && isNameChar(ch()))) {
        setError(ER_SYNTAX);
        return tk::None;
    }
    data = double(v);
    return tk::Number;
}

int TFormulaEngine::scanIdentifier(int flags, bool& rescan) {
    const int start = pos;
    while (!atEnd() && (isNameChar(ch()) || isDigit(ch())))
        advance();
    const int length = pos - start;
    tmp = input.mid(start - 1, length);
    const QString upper = tmp.toUpper();
    if (int kw = keywordToken(upper)) {
        if (kw == tk::Number) data = 3.141592653589793;
        return kw;
    }
    if (!fexsyntax) {
        int c = findConstant(tmp, upper);
        if (c >= 0 && !isCallOfFunction(upper) && !fshadowed.contains(tmp)) {
            if (!substituteConstant(start - 1, length, c)) return tk::None;
            rescan = true;
            return tk::None;
        }
    }
    if (flags & RawIdentifier) return tk::Name;
    // A shadowed name not called as a function is the host's variable.
    if (fexgetvar && !fshadowed.isEmpty() && fshadowed.contains(tmp) && (atEnd() || ch() != u'('))
        return tk::Extern;
    return classifyIdentifier(upper, flags);
}

// Replaces the identifier by the constant's text and moves back to its
// start, so the text is scanned as if the user had written it. A constant
// met again inside its own replacement would never end, and replacements
// that multiply the text are runaway: both are a Syntax error.
bool TFormulaEngine::substituteConstant(int start, int length, int index) {
    while (!expansions.empty() && expansions.back().end <= start)
        expansions.pop_back();
    for (const Expansion& e : expansions) {
        if (e.constant == index) {
            setError(ER_SYNTAX);
            return false;
        }
    }
    const QString& value = fconsts[size_t(index)].value;
    const int delta = int(value.size()) - length;
    if (input.size() + delta > maxExpandedLength) {
        setError(ER_SYNTAX);
        return false;
    }
    input.replace(start, length, value);
    for (Expansion& e : expansions)
        e.end += delta;
    expansions.push_back({index, start + int(value.size())});
    pos = start + 1;
    spos -= length;
    offset -= delta;
    soffset -= delta;
    return true;
}

// The identifier just scanned stands directly before "(" and names a
// function, and the host wants such calls kept from constant substitution.
bool TFormulaEngine::isCallOfFunction(const QString& upper) const {
    if (!fcallsfirst || atEnd() || ch() != u'(') return false;
    return findBuiltin(upper) >= 0 || userFuncIndex.contains(upper);
}

bool TFormulaEngine::sameName(const QString& a, const QString& b) const {
    return fcasesensitive ? a == b : a.compare(b, Qt::CaseInsensitive) == 0;
}

int TFormulaEngine::classifyIdentifier(const QString& upper, int flags) {
    int i = findBuiltin(upper);
    if (i >= 0) {
        data = i;
        return tk::Builtin;
    }
    auto u = userFuncIndex.constFind(upper);
    if (u != userFuncIndex.constEnd()) {
        data = *u;
        return tk::UserFunction;
    }
    const TFormulaScope& scope = *pformula;
    for (i = 0; i < scope.paramcount && i < int(scope.varnames.size()); ++i) {
        if (sameName(scope.varnames[i], tmp)) {
            if (size_t(i) < usedvars.size()) usedvars[size_t(i)] = true;
            data = i;
            return tk::Variable;
        }
    }
    if (pformula != &formula) {
        for (i = 0; i < formula.paramcount && i < int(formula.varnames.size()); ++i) {
            if (sameName(formula.varnames[i], tmp)) {
                data = i;
                return tk::GlobalVariable;
            }
        }
    }
    for (i = 0; i < int(fsubformula.size()); ++i) {
        if (sameName(fsubformula[size_t(i)]->name, tmp)) {
            data = i;
            return tk::Subroutine;
        }
    }
    if (fexgetvar) return tk::Extern;
    if (funquotedstring || (flags & UnknownAsString)) return tk::String;
    setError(ER_UNKNOWN, tmp);
    --pos;
    --spos;
    return tk::None;
}

int TFormulaEngine::scanOperator(int flags) {
    const char16_t c = ch();
    // The second sign of a pair may stand after blanks: "+ +" is "++".
    auto pair = [&](int second, int token) {
        advance();
        if (!(flags & NoPairs) && peek(NoPairs) == second) {
            scan(NoPairs);
            return token;
        }
        return int(c);
    };
    auto two = [&](char16_t next) {
        if (ch(1) == next) {
            advance(2);
            return true;
        }
        return false;
    };
    switch (c) {
    case u'+':
        return pair(u'+', tk::Increment);
    case u'-':
        return pair(u'-', tk::Decrement);
    case u'|':
        return pair(u'|', op::BitOr);
    case u'&':
        return pair(u'&', op::BitAnd);
    case u'!':
        return pair(u'!', op::BitNot);
    case u';': {
        int t = pair(u')', u')'); // a ";" before ")" is dropped
        return t == u';' ? u',' : t;
    }
    case u'\u00D7': // the multiplication sign as written by hand
        advance();
        return u'*';
    case u'\u00F7': // the division sign
        advance();
        return u'/';
    case u'(':
    case u')':
    case u'*':
    case u',':
    case u'.':
    case u'/':
    case u'@':
    case u'[':
    case u'\\':
    case u']':
    case u'^':
    case op::TightDivide:
    case op::Mod:
    case op::TightMult:
        advance();
        return c;
    case u':':
        if (two(u'=')) return tk::Assign;
        setError(ER_SYNTAX);
        return tk::None;
    case u'=':
        if (two(u'=')) return op::Like;
        advance();
        return c;
    case u'>':
        if (two(u'=')) return op::GreaterEqual;
        if (two(u'>')) return op::ShiftRight;
        advance();
        return c;
    case u'<':
        if (two(u'=')) return op::LessEqual;
        if (two(u'<')) return op::ShiftLeft;
        if (two(u'>')) return op::NotEqual;
        advance();
        return c;
    default:
        setError(ER_ILLEGAL, QString(QChar(c)));
        return tk::None;
    }
}
