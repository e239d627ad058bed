/*
 * Sets up a TFormulaEngine and drives one compile-and-run cycle. The constructor links the parse
 * stack S and the value stack C back to the engine, makes sure the shared built-in table exists,
 * and defines the standard constants, which expand into the engine's operators and control forms.
 * Test parses the text into temp and records the first error. Compile calls Test, appends the stop
 * opcode and throws on failure. ComputeN and Compute run the current scope and pop the result, and
 * the ComputeStr variants chain Compile with a run and then record the result's unit.
 */
#include "engine/formula_engine.h"

#include "engine/builtin_table.h"
#include "engine/engine_errors.h"
#include "engine/engine_messages.h"
#include "engine/opcodes.h"

#include <QFile>
#include <QStringConverter>

namespace {

// A zero-terminated one-unit string holding the Mod opcode, so MOD expands to that operator rather
// than to a printable sign.
const char16_t kMod[] = {op::Mod, 0};

// The standard constants: operator words and the keyword block syntax,
// which expand into the engine's operators and control forms.
const struct {
    const char* name;
    const char16_t* value;
} kStandardConstants[] = {
    {"FALSE", u"0"},
    {"TRUE", u"1"},
    {"DIV", u"\\"},
    {"MOD", kMod},
    {"AND", u"&"},
    {"OR", u"|"},
    {"NOT", u"!"},
    {"BAND", u"&&"},
    {"BOR", u"||"},
    {"BNOT", u"!!"},
    {"SHR", u"<<"},
    {"SHL", u">>"},
    {"LN", u"LOG"},
    {"PROCEDURE", u"SUB"},
    {"FUNCTION", u"SUB"},
    {"BEGIN", u"BLOCK("},
    {"END", u")"},
    {"ENDD", u"))"},
    {"VAR", u"DEFINES("},
    {"IF", u"CONDITION("},
    {"THEN", u",BLOCK("},
    {"ELSE", u"),BLOCK("},
    {"ENDIF", u"),0)"},
    {"WHILE", u"LOOP("},
    {"DO", u",BLOCK("},
    {"WEND", u"))"},
    {"FOR", u"SERIES("},
    {"NEXT", u"))"},
    {"REPEAT", u"TILL(BLOCK("},
    {"UNTIL", u"),"},
};

const QString kDefaultNameLiterals =
    QStringLiteral("_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

} // namespace

TFormulaEngine::TFormulaEngine() {
    S.Parent = this;
    C.fParent = this;
    BuiltinTable(); // the process-wide table exists before the first compilation
    setVarNameLiterals(kDefaultNameLiterals);
    defineStandardConstants();
}

TFormulaEngine::~TFormulaEngine() = default;

void TFormulaEngine::defineStandardConstants() {
    for (const auto& c : kStandardConstants)
        AddUserConstant(QString::fromLatin1(c.name), QString::fromUtf16(c.value));
}

void TFormulaEngine::setVarNameLiterals(const QString& v) {
    fvarname = v;
    // The whole ASCII table is cleared first, so characters from an earlier set do not linger;
    // characters from 128 up are checked against fvarname itself.
    for (bool& b : asciiName)
        b = false;
    for (QChar c : v)
        if (c.unicode() < 128) asciiName[c.unicode()] = true;
}

QString TFormulaEngine::ErrorText() const {
    QString text = errorMessage(ferror);
    // Only these errors name a character or identifier, as in Unknown identifier 'foo'.
    if (ferror == ER_ILLEGAL || ferror == ER_UNKNOWN || ferror == ER_IDENT)
        text += QStringLiteral(" '") + ferrtext + QLatin1Char('\'');
    return text;
}

void TFormulaEngine::setError(TFormulaError code, const QString& what) {
    if (ferror != ER_Ok) // the first error of a compilation is the one reported
        return;
    ferror = code;
    ferrtext = what;
}

bool TFormulaEngine::Test(const QString& instr, int num, const QStringList& vars) {
    // num is clamped to the range 0 to vars.size(): num 5 with 3 names becomes 3.
    num = std::max(0, std::min(num, int(vars.size())));
    pformula->fcompiled.clear();
    if (num > 0) {
        usedvars.assign(size_t(num), false);
        pformula->varnames = vars.mid(0, num);
        pformula->values.assign(size_t(num), TCalcItem());
        if (pformula == &formula) // the host's variables replace a program's globals
            fprogramglobals = 0;
    }
    input.assign(instr);
    pos = spos = lines = 1;
    offset = soffset = 0;
    // A program's global variables stay visible to an expression without
    // variables of its own, so running it does not discard them.
    const bool keepGlobals = num == 0 && pformula == &formula;
    // When globals are kept, paramcount is fprogramglobals, capped by the number of names the
    // global scope still holds.
    pformula->paramcount =
        keepGlobals ? std::min(fprogramglobals, int(formula.varnames.size())) : num;
    temp.resize(0);
    S.pos = 0;
    ferror = ER_Ok;
    ferrtext.clear();
    expansions.clear();
    lookahead.valid = false;
    // Constant substitution may grow the text to four times its length plus 65536, never beyond
    // 64M characters: a 1000-character text may grow to 69536.
    maxExpandedLength = int(std::min<qsizetype>(4 * instr.size() + 65536, 64 * 1024 * 1024));
    emitLine();

    const bool programMode = fexsyntax;
    // The top-level expression is parsed with program syntax off, and the flag is restored
    // afterwards.
    fexsyntax = false;
    int t = parseExpression(0);
    fexsyntax = programMode;
    if (t != tk::End) {
        // In program mode, a comma or the start of a SUB, CONST or GLOBAL declaration ends the
        // statement instead of being an error.
        bool statementEnd =
            programMode && (t == ',' || t == tk::KwSub || t == tk::KwConst || t == tk::KwGlobal);
        if (!statementEnd) setError(ER_SYNTAX);
    }
    flushOperators(0);
    // Unused variables are checked only after a clean parse in expression mode, so an earlier
    // error keeps priority.
    if (ftestused && !programMode && ferror == ER_Ok) {
        for (int i = 0; i < num && i < int(usedvars.size()); ++i)
            if (!usedvars[size_t(i)]) setError(ER_VARS);
    }
    tc = t;
    // An empty program counts as a failure even when no error was set.
    return ferror == ER_Ok && !temp.isEmpty();
}

QString TFormulaEngine::Compile(const QString& instr, int num, const QStringList& vars) {
    S.Clear();
    C.Clear();
    xlines = 0;
    if (!Test(instr, num, vars)) {
        // setError keeps the first error, so this ER_SYNTAX appears only when Test failed without
        // one, as with empty input.
        setError(ER_SYNTAX);
        throw FormulaException(ErrorText());
    }
    pformula->fcompiled = temp;
    pformula->fcompiled += QChar(op::Stop);
    return pformula->fcompiled;
}

double TFormulaEngine::ComputeN(int num, TCalcItem* vals) {
    C.Clear();
    fstop = false;
    fstopped = false;
    fbackjumps = 0;
    // Each run starts with the stop flags and the backward-jump counter reset.
    runScope(*pformula, num, vals, 0);
    fstop = false;
    // A stopped run returns 0 instead of popping the stack.
    if (fstopped) return 0;
    return C.PopN();
}

QString TFormulaEngine::Compute(int num, TCalcItem* vals) {
    C.Clear();
    fstop = false;
    fstopped = false;
    fbackjumps = 0;
    runScope(*pformula, num, vals, 0);
    fstop = false;
    if (fstopped) return {};
    return C.PopS();
}

double TFormulaEngine::ComputeStrN(const QString& instr, int num, const QStringList& vars,
                                   TCalcItem* vals) {
    Compile(instr, num, vars);
    double r = ComputeN(num, vals);
    // When the bottom stack cell carries a unit, that unit becomes the result unit.
    if (!fstopped && !C.data.empty() && !C.data[0].un.isEmpty()) C.resUnit = C.data[0].un;
    return r;
}

QString TFormulaEngine::ComputeStr(const QString& instr, int num, const QStringList& vars,
                                   TCalcItem* vals) {
    Compile(instr, num, vars);
    QString r = Compute(num, vals);
    if (!fstopped && !C.data.empty() && !C.data[0].un.isEmpty()) C.resUnit = C.data[0].un;
    return r;
}
