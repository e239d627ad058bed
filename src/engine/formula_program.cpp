// Programs: a text of declarations (subroutines, constants, global
// variables) compiled into the subroutine scopes, and runs of one
// subroutine. Declarations are read in program mode, where constants are not
// expanded; each subroutine body is compiled as an expression of its own,
// with positions shifted so that errors point into the whole program.
#include "engine/builtin_table.h"
#include "engine/engine_errors.h"
#include "engine/engine_messages.h"
#include "engine/formula_engine.h"
#include "engine/opcodes.h"

namespace {

// Indexes and argument counts are single code units in a compiled program,
// and the count 65535 marks a variable number of arguments.
constexpr int kMaxSubroutines = 65536;
constexpr int kMaxParameters = 65534;
constexpr int kMaxGlobals = 65536;

bool endsConstantText(char16_t c) {
    return c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

void TFormulaEngine::CompileProgram(const QString& instr) {
    resetProgram(instr);
    struct ModeGuard { // the global scope is current again and program mode off, on every exit
        TFormulaEngine& e;
        ~ModeGuard() {
            e.pformula = &e.formula;
            e.fexsyntax = false;
            e.fprogramglobals = e.formula.paramcount;
            e.lookahead.valid = false;
        }
    } guard{*this};
    fexsyntax = true;
    int t = scanDeclaration();
    while (t != tk::End && ferror == ER_Ok) {
        switch (t) {
        case tk::KwSub:
            t = compileSubDeclaration(instr);
            break;
        case tk::KwConst:
            t = compileConstDeclaration();
            break;
        case tk::KwGlobal:
            t = compileGlobalDeclaration();
            break;
        default:
            setError(ER_SYNTAX);
            break;
        }
        pformula = &formula;
    }
    endProgramCompilation();
}

// Discards the previous program and starts reading instr.
void TFormulaEngine::resetProgram(const QString& instr) {
    pformula = &formula;
    fsubformula.clear();
    formula.varnames.clear();
    formula.values.clear();
    formula.defvalues.reset();
    formula.paramcount = 0;
    fprogramglobals = 0;
    input.assign(instr);
    pos = spos = lines = 1;
    offset = soffset = xoffset = xsoffset = xlines = 0;
    S.pos = 0;
    ferror = ER_Ok;
    ferrtext.clear();
    expansions.clear();
    lookahead.valid = false;
}

// On success the shifts of the bodies go; after an error they are folded
// into the positions, so ErrPos, ErrStrPos and ErrLine keep pointing into
// the whole program and later compilations start without shifts.
void TFormulaEngine::endProgramCompilation() {
    offset += xoffset;
    soffset += xsoffset;
    lines += xlines;
    xoffset = xsoffset = xlines = 0;
    if (ferror != ER_Ok) throw FormulaException(ErrorText());
}

// The next token of the declaration level; PROCEDURE and FUNCTION, the
// standard synonyms of SUB, are constants and so arrive as bare names here.
int TFormulaEngine::scanDeclaration() {
    const int t = scan(RawIdentifier);
    return t == tk::Name && isSubSynonym(tmp) ? tk::KwSub : t;
}

bool TFormulaEngine::isSubSynonym(const QString& name) const {
    const int c = findConstant(name, name.toUpper());
    return c >= 0 && fconsts[size_t(c)].value.trimmed().compare(QLatin1String("SUB"),
                                                                Qt::CaseInsensitive) == 0;
}

// A function, a global variable, a subroutine, or a parameter of the
// subroutine being declared.
bool TFormulaEngine::isTakenName(const QString& name) const {
    const QString upper = name.toUpper();
    if (findBuiltin(upper) >= 0 || userFuncIndex.contains(upper)) return true;
    for (int i = 0; i < formula.paramcount && i < int(formula.varnames.size()); ++i)
        if (sameName(formula.varnames[i], name)) return true;
    if (pformula != &formula)
        for (const QString& v : pformula->varnames)
            if (sameName(v, name)) return true;
    for (const auto& sub : fsubformula)
        if (sameName(sub->name, name)) return true;
    return false;
}

// A number or string literal: a parameter's default or a global's value.
bool TFormulaEngine::readLiteral(TCalcItem& value) {
    const int t = scan(RawIdentifier);
    if (t == tk::Number)
        value = TCalcItem::number(data);
    else if (t == tk::String)
        value = TCalcItem::text(tmp);
    else
        setError(ER_SYNTAX);
    return ferror == ER_Ok;
}

// SUB name [(p1 [= default], p2 ...)] body
int TFormulaEngine::compileSubDeclaration(const QString& program) {
    if (scan(RawIdentifier) != tk::Name || int(fsubformula.size()) >= kMaxSubroutines) {
        setError(ER_SYNTAX);
        return tk::None;
    }
    if (isTakenName(tmp)) {
        setError(ER_IDENT, tmp);
        return tk::None;
    }
    fsubformula.push_back(std::make_unique<TFormulaScope>());
    TFormulaScope& sub = *fsubformula.back();
    sub.name = tmp;
    pformula = &sub;
    if (peek(RawIdentifier) == u'(') {
        scan(RawIdentifier);
        if (!readParameters(sub)) return tk::None;
    }
    return compileBody(program, sub);
}

// The parameter list after "(": names with optional literal defaults,
// separated by ","; a parameter without a default is required.
bool TFormulaEngine::readParameters(TFormulaScope& sub) {
    int t = scan(RawIdentifier);
    while (t != u')') {
        if (t != tk::Name || sub.varnames.size() >= kMaxParameters) {
            setError(ER_SYNTAX);
            return false;
        }
        if (isTakenName(tmp)) {
            setError(ER_IDENT, tmp);
            return false;
        }
        sub.varnames.append(tmp);
        if (!sub.defvalues)
            sub.defvalues =
                std::make_shared<TDefArray>(size_t(kMaxDefaults), TCalcItem::deferred({}));
        const qsizetype index = sub.varnames.size() - 1;
        t = scan(RawIdentifier);
        if (t == u'=') {
            TCalcItem value;
            if (!readLiteral(value)) return false;
            if (index < kMaxDefaults) (*sub.defvalues)[size_t(index)] = value;
            t = scan(RawIdentifier);
        }
        if (t == u',') t = scan(RawIdentifier);
    }
    sub.paramcount = int(sub.varnames.size());
    return true;
}

// The body runs to the end of the text, a "," or the next declaration. It is
// compiled as an expression of its own; scanning then continues in the
// whole program after the body's last token.
int TFormulaEngine::compileBody(const QString& program, TFormulaScope& sub) {
    const int bodyStart = pos;
    xoffset = pos - 1;
    xsoffset = spos - 1;
    xlines = lines - 1;
    const QStringList params = sub.varnames;
    if (!Test(program.mid(pos - 1), int(params.size()), params)) {
        setError(ER_SYNTAX);
        if (lines > 1) // columns on later lines of the body need no shift
            xsoffset = 0;
        return tk::None;
    }
    sub.fcompiled = temp + QChar(op::Stop);
    const int ended = tc;
    const int column = lines > 1 ? spos + soffset : ErrPos();
    pos = ErrStrPos();
    lines = ErrLine();
    spos = column;
    offset = soffset = xoffset = xsoffset = xlines = 0;
    input.assign(program);
    expansions.clear();
    lookahead.valid = false;
    if (pos <= bodyStart) { // the body ended inside a replacement text at its start
        setError(ER_SYNTAX);
        return tk::None;
    }
    return ended == u',' ? scanDeclaration() : ended;
}

// CONST name = text, one per line: the text runs to the next TAB or line end.
int TFormulaEngine::compileConstDeclaration() {
    do {
        if (scan(RawIdentifier) != tk::Name) {
            setError(ER_SYNTAX);
            return tk::None;
        }
        const QString name = tmp;
        if (isTakenName(name)) {
            setError(ER_IDENT, name);
            return tk::None;
        }
        if (scan(RawIdentifier) != u'=') {
            setError(ER_SYNTAX);
            return tk::None;
        }
        int end = pos - 1;
        while (end < input.size() && !endsConstantText(input.at(end)))
            ++end;
        const QString value = input.mid(pos - 1, end - (pos - 1));
        if (value.trimmed().isEmpty()) {
            setError(ER_SYNTAX);
            return tk::None;
        }
        AddUserConstant(name, value); // replaces a constant of that name
        advance(end - (pos - 1));
        lookahead.valid = false;
    } while (peek(RawIdentifier) == tk::Name && !isSubSynonym(tmp));
    return scanDeclaration();
}

// GLOBAL name [= literal], name ...: variables of the global scope, 0 when
// no value is given.
int TFormulaEngine::compileGlobalDeclaration() {
    for (;;) {
        if (scan(RawIdentifier) != tk::Name || formula.paramcount >= kMaxGlobals) {
            setError(ER_SYNTAX);
            return tk::None;
        }
        const QString name = tmp;
        if (isTakenName(name)) {
            setError(ER_IDENT, name);
            return tk::None;
        }
        TCalcItem value = TCalcItem::number(0);
        int t = scanDeclaration();
        if (t == u'=') {
            if (!readLiteral(value)) return tk::None;
            t = scanDeclaration();
        }
        formula.values.resize(size_t(formula.varnames.size()));
        formula.varnames.append(name);
        formula.values.push_back(value);
        ++formula.paramcount;
        if (t != u',') return t;
    }
}

QString TFormulaEngine::RunSub(const QString& name, TCalcArray* vals) {
    for (size_t i = 0; i < fsubformula.size(); ++i)
        if (sameName(fsubformula[i]->name, name)) return RunSub(int(i), vals);
    throw FormulaException(errorMessage(ER_UNKNOWN) + QStringLiteral(" '") + name +
                           QLatin1Char('\''));
}

QString TFormulaEngine::RunSub(int idx, TCalcArray* vals) {
    if (idx < 0 || idx >= int(fsubformula.size()))
        throw FormulaException(errorMessage(ER_UNKNOWN) + QStringLiteral(" '") +
                               QString::number(idx) + QLatin1Char('\''));
    TFormulaScope& sub = *fsubformula[size_t(idx)];
    const int count = vals ? int(vals->size()) : 0;
    if ((sub.paramcount > 0 && !vals) || (vals && count != sub.paramcount))
        throw FormulaException(errorMessage(ER_NOTENOUGH));
    struct RunGuard { // the global scope and both stacks as they were, on every exit
        TFormulaEngine& e;
        int values, operators;
        ~RunGuard() {
            e.pformula = &e.formula;
            e.C.pos = values;
            e.S.pos = operators;
            e.fstop = false;
        }
    } guard{*this, C.pos, S.pos};
    pformula = &sub;
    fstop = false;
    fstopped = false;
    fbackjumps = 0;
    runScope(sub, count, vals ? vals->data() : nullptr, 0);
    if (fstopped) return {};
    if (C.pos <= guard.values) throw FormulaException(engineMessage(EngineMessage::WrongBytecode));
    return C.TopS();
}
