#pragma once

#include "engine/calc_stack.h"
#include "engine/date_arithmetic.h"
#include "engine/formula_stack.h"
#include "engine/formula_types.h"
#include "engine/scan_text.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// The expression engine: compiles one expression into a postfix program held
// in a wide string and runs it on the value stack. One instance compiles and
// runs one expression at a time; instances share the built-in function table
// and the messages and must not run on different threads at once.
class TFormulaEngine {
public:
    TFormulaEngine();
    virtual ~TFormulaEngine();

    // The factor that makes a plain number added to a value with this unit
    // count in the unit the user wrote beside it, not the unit the value is
    // carried in: with "3 ft" carried in metres, "3 ft + 2" adds 2 ft.
    virtual double plainNumberScale(const QString& unit) const {
        (void)unit;
        return 1;
    }
    TFormulaEngine(const TFormulaEngine&) = delete;
    TFormulaEngine& operator=(const TFormulaEngine&) = delete;

    // Compilation and evaluation. vars are the names of the first num
    // variables of the current scope; vals their values, in and out.
    bool Test(const QString& instr, int num = 0, const QStringList& vars = {});
    QString Compile(const QString& instr, int num = 0, const QStringList& vars = {});
    double ComputeN(int num = 0, TCalcItem* vals = nullptr);
    QString Compute(int num = 0, TCalcItem* vals = nullptr);
    double ComputeStrN(const QString& instr, int num = 0, const QStringList& vars = {},
                       TCalcItem* vals = nullptr);
    QString ComputeStr(const QString& instr, int num = 0, const QStringList& vars = {},
                       TCalcItem* vals = nullptr);

    // Programs: declarations of subroutines, constants and global variables,
    // and runs of one subroutine with vals as its arguments (in and out).
    void CompileProgram(const QString& instr);
    QString RunSub(const QString& name, TCalcArray* vals = nullptr);
    QString RunSub(int idx, TCalcArray* vals = nullptr);

    // Constants.
    void AddUserConstant(const QString& name, const QString& value, bool test = false,
                         bool ACaseSensitive = false);
    void ModifyUserConstant(const QString& name, const QString& value, bool ACaseSensitive = false);
    // Whether a constant holds the name as AddUserConstant looks it up: by
    // the exact name with ACaseSensitive, else by the upper-cased name.
    bool HasConstant(const QString& name, bool ACaseSensitive = false) const {
        return findConstantIndex(name, ACaseSensitive) >= 0;
    }
    const std::vector<TConstItem>& ConstTable() const { return fconsts; }

    // How far a cell with a unit moves a date (a date plus 2 weeks): false
    // when its unit is no length of time. The bare engine knows no units.
    virtual bool dateStepOf(const TCalcItem& cell, double value, DateStep& step) {
        (void)cell, (void)value, (void)step;
        return false;
    }

    // Messages.
    void LoadLang(const QString& lngfile);
    QString GetLocalString(const QString& name, const QString& defvalue) const;
    void SetLocalString(const QString& name, const QString& value);
    const QStringList& LocalStrings() const { return flocalstrings; }
    void setLocalStrings(const QStringList& l) { flocalstrings = l; }

    // Engine variables (the scopes' variables, not the host's).
    int FindVar(const QString& name) const;
    PCalcItem GetVar(const QString& name);
    void SetVar(const QString& name, const TCalcItem& value);
    void AddVar(const QString& name, const TCalcItem& value);
    PCalcItem IncVar(const QString& name);
    PCalcItem DecVar(const QString& name);

    // The argument reader of variable-count functions: values are delivered
    // last argument first, host ranges expanded last value first.
    void StartGetVars(int n);
    bool GetNextVar(TCalcItem& x, bool wantnumber);

    // Host functions. Beside constants: a constant of the same name may
    // exist; the function is reached only by a call, name(...), which
    // needs CallsBeforeConstants.
    PTableItem AddUserFunction(const QString& name, int paramcount, pformulafunction fun,
                               PDefArray defval = nullptr, bool ismodule = false,
                               bool replace = false, bool besideConstants = false);
    // Whether AddUserFunction, without replace and beside constants, takes
    // the name: no built-in or user function has it and the table has room.
    bool CanAddFunctionBesideConstants(const QString& name) const;
    void RemoveUserFunction(const QString& name);
    PTableItem AddModuleFunction(PTableItem module, const QString& name, int paramcount,
                                 pformulafunction fun, bool ismodule = false, bool replace = false);
    const ATableItem& UserFunctionTable() const { return userfunc; }

    // Properties.
    TFormulaCalc& Calc() { return C; }
    TFormulaError Error() const { return ferror; }
    // The text Compile raises for the last error ("Unknown identifier 'foo'").
    QString ErrorText() const;
    int ErrPos() const { return spos + soffset + xsoffset; }
    int ErrStrPos() const { return pos + offset + xoffset; }
    int ErrLine() const { return lines + xlines; }
    void setStop(bool v) { fstop = v; }
    bool Step() const { return fstep; }
    void setStep(bool v) { fstep = v; }
    // How many backward jumps a run may make before it counts as endless
    // (kMaxBackwardJumps unless set).
    void setMaxBackwardJumps(long long v) { fmaxbackjumps = v; }
    bool StoreLines() const { return flines; }
    void setStoreLines(bool v) { flines = v; }
    bool ExternGetVar() const { return fexgetvar; }
    void setExternGetVar(bool v) { fexgetvar = v; }
    bool AutoCreateVars() const { return fautovar; }
    void setAutoCreateVars(bool v) { fautovar = v; }
    bool TestUsedVars() const { return ftestused; }
    void setTestUsedVars(bool v) { ftestused = v; }
    bool CaseSensitive() const { return fcasesensitive; }
    void setCaseSensitive(bool v) { fcasesensitive = v; }
    bool CaseSensitiveString() const { return fcasesensitivestring; }
    void setCaseSensitiveString(bool v) { fcasesensitivestring = v; }
    bool UnQuotedString() const { return funquotedstring; }
    void setUnQuotedString(bool v) { funquotedstring = v; }
    bool NoLeadingZero() const { return fnozero; }
    void setNoLeadingZero(bool v) { fnozero = v; }
    // Digits grouped in threes by this separator read as one number
    // ("1 000 000"); none when null. A "," groups only outside parentheses,
    // where it cannot part arguments; "." never groups.
    QChar ThousandsSeparator() const { return fthousands; }
    void setThousandsSeparator(QChar v) { fthousands = v; }
    // A sign written directly before a number reads as that number followed
    // by the currency code: "$20" is "20 USD". Before anything else, "$"
    // keeps its meaning ("$1F" is hexadecimal, "$FF" an indirect name).
    void setCurrencySigns(const QHash<QChar, QString>& signs) { fcurrencysigns = signs; }
    bool ZeroEmptyString() const { return fzero; }
    void setZeroEmptyString(bool v) { fzero = v; }
    // With CallsBeforeConstants on, an identifier written directly before "("
    // that names a built-in or user function is a call, never a constant: a
    // host whose constants include unit names keeps min(1, 2) a function.
    bool CallsBeforeConstants() const { return fcallsfirst; }
    void setCallsBeforeConstants(bool v) { fcallsfirst = v; }
    // Names, as written, whose constants and functions stand aside: the
    // host declared a variable or parameter of that name, so the bare name
    // is that external variable; name(...) still calls a function.
    void setShadowedConstants(const QSet<QString>& names) { fshadowed = names; }
    const QSet<QString>& ShadowedConstants() const { return fshadowed; }
    const QString& VarNameLiterals() const { return fvarname; }
    void setVarNameLiterals(const QString& v);
    void setGetVarValue(TFormulaGetVarProc f) { fgetvar = std::move(f); }
    const TFormulaGetVarProc& GetVarValue() const { return fgetvar; }
    void setGetVarsCount(TFormulaGetVarsCountProc f) { fgetvarscount = std::move(f); }
    const TFormulaGetVarsCountProc& GetVarsCount() const { return fgetvarscount; }
    void setOnStep(TFormulaStepProc f) { fonstep = std::move(f); }
    void setOnLoadLang(TFormulaLoadLangProc f) { floadlang = std::move(f); }
    const QString& Compiled() const { return formula.fcompiled; }
    void setCompiled(const QString& program) { formula.fcompiled = program; }
    const QString& FunctionName() const { return ffuncname; }
    const QString& ModuleName() const { return fmodulename; }
    int ParamCount() const { return fparamcount; }
    TFormulaScope& Global() { return formula; }
    TFormulaScope* Subroutine() const { return pformula; }
    const std::vector<std::unique_ptr<TFormulaScope>>& SubFormula() const { return fsubformula; }
    // The line the running program has reached (line markers).
    int CurrentLine() const { return fcurline; }
    // The program compiled by the last Test, without the stop opcode.
    const QString& TestedCode() const { return temp; }

    // Nesting of parentheses, calls and forms beyond this is a Syntax error,
    // so no text can exhaust the C stack.
    static constexpr int kMaxNesting = 256;
    // Subroutine calls nested beyond this raise an error at run time.
    static constexpr int kMaxCallDepth = 256;
    // A run that jumps backwards more often than this is taken as endless
    // and ends with an error, so a loop that never ends cannot hang the host.
    static constexpr long long kMaxBackwardJumps = 50'000'000;

protected:
    // Compiler state.
    int offset = 0, soffset = 0;
    int xoffset = 0, xsoffset = 0, xlines = 0;
    int pos = 1, spos = 1, lines = 1;
    TFormulaError ferror = ER_Ok;
    bool fstop = false, fstep = false, flines = false, fexsyntax = false, fexgetvar = false,
         fautovar = false;
    TFormulaGetVarProc fgetvar;
    TFormulaGetVarsCountProc fgetvarscount;
    TFormulaStepProc fonstep;
    bool ftestused = false, fcasesensitive = false, fcasesensitivestring = true,
         funquotedstring = false, fnozero = false, fzero = false, fcallsfirst = false;
    QString fvarname;
    QChar fthousands;
    QHash<QChar, QString> fcurrencysigns;
    QSet<QString> fshadowed;
    QString ffuncname, fmodulename;
    int fparamcount = 0;
    TFormulaStack S;
    TFormulaCalc C;
    ScanText input;
    QString temp;
    QString tmp;
    int tc = 0;
    TFormulaScope formula;
    TFormulaScope* pformula = &formula;
    double data = 0;
    bool fpercent = false; // the number just scanned was written with "%"
    int ncnt = 0, gvcnt = 0, gvpos = 0, npos = 0;
    QStringList vals;
    std::vector<std::unique_ptr<TFormulaScope>> fsubformula;
    std::vector<bool> usedvars;
    ATableItem userfunc;
    std::vector<TConstItem> fconsts;
    QStringList flocalstrings;
    TFormulaLoadLangProc floadlang;

public:
    // Scanner switches (formula_scanner.cpp).
    enum ScanFlag { Peek = 1, UnknownAsString = 2, RawIdentifier = 4, NoPairs = 8 };

protected:
    int scan(int flags = 0);
    int peek(int flags = 0) { return scan(flags | Peek); }
    void setError(TFormulaError code, const QString& what = {});

    // Parser (formula_parser.cpp, control_forms.cpp).
    int parseExpression(int depth);
    void emitUnit(char16_t u) { temp += QChar(u); }
    void emitInt32(int32_t v);
    void emitDouble(double v);
    void emitText(const QString& s);
    void emitLine();
    int patchableJump(char16_t opcode);
    void patchJump(int at);
    int parseControlForm(int keyword, int depth);
    bool parseCondition(int depth);

    // Machine (formula_machine.cpp).
    void runScope(TFormulaScope& scope, int num, TCalcItem* vals, int depth);

private:
    friend class TFormulaCalc;
    struct Expansion {
        int constant;
        int end; // 0-based index just after the replacement text
    };

    int scanInner(int flags);
    void skipBlanksAndComments();
    int scanString();
    int scanNumber();
    bool scanDecimal(double& value);
    int scanHex();
    int scanBinaryOrOctal();
    int scanIdentifier(int flags, bool& rescan);
    int scanOperator(int flags);
    bool substituteConstant(int start, int length, int index);
    // Written numbers (written_numbers.cpp).
    void replaceAhead(int length, const QString& text);
    void ungroupDigits(int at);
    void ungroupUnderscores(int at);
    bool groupsOutsideParentheses(int at) const;
    bool rewriteCurrencySign();
    int plainNumberLength(int at) const;
    int findConstant(const QString& ident, const QString& upper) const;
    int findConstantIndex(const QString& name, bool caseSensitive) const;
    int classifyIdentifier(const QString& upper, int flags);
    bool isCallOfFunction(const QString& upper) const;
    bool isNameChar(char16_t c) const {
        return c < 128 ? asciiName[c] : fvarname.contains(QChar(c));
    }
    char16_t ch(int ahead = 0) const { return input.at(pos - 1 + ahead); }
    bool atEnd() const { return pos - 1 >= input.size(); }
    void advance(int n = 1) {
        pos += n;
        spos += n;
    }

    int parseOperand(int depth);
    int parsePrimary(int t, int depth);
    int parseCall(int opcode, int index, int depth);
    int parseArguments(int paramcount, const PDefArray& defs, int depth, int& cells);
    int parseFixedArguments(int paramcount, const PDefArray& defs, int depth);
    int parseVariableArguments(int depth, int& cells);
    bool emitDefault(const PDefArray& defs, int index);
    int parseModuleCall(PTableItem module, int moduleIndex, int moduleCells, int depth);
    int parseIndirect(int depth);
    void emitJumpBack(char16_t opcode, int target);
    void emitCountStep();
    bool openForm();
    bool formArgument(int depth, bool last);
    bool parseLoop(int depth);
    bool parseSeries(int depth);
    bool parseTill(int depth);
    void flushOperators(int base);
    void emitPopped();

    void execute(const QString& program, int depth);
    bool runOperator(char16_t opcode);
    void callSubroutine(int index, int count, int depth);
    void countBackwardJump();
    bool fetchRange(TCalcItem& x, bool wantnumber);
    TFormulaScope* scopeOfVar(const QString& name, int& index) const;
    bool sameName(const QString& a, const QString& b) const;
    void defineStandardConstants();
    void rebuildUserFunctionIndex();

    // Programs (formula_program.cpp).
    void resetProgram(const QString& instr);
    int scanDeclaration();
    bool isSubSynonym(const QString& name) const;
    bool isTakenName(const QString& name) const;
    bool readLiteral(TCalcItem& value);
    int compileSubDeclaration(const QString& program);
    bool readParameters(TFormulaScope& sub);
    int compileBody(const QString& program, TFormulaScope& sub);
    int compileConstDeclaration();
    int compileGlobalDeclaration();
    void endProgramCompilation();

    bool asciiName[128] = {};
    QString ferrtext; // the character or identifier the first error is about
    bool fstopped = false;
    int fcurline = 0;
    long long fbackjumps = 0;
    long long fmaxbackjumps = kMaxBackwardJumps;
    PTableItem fmoduletable = nullptr;
    std::vector<Expansion> expansions;
    struct Lookahead {
        bool valid = false;
        int flags = 0;
        int token = 0;
        int endPos = 0, endSpos = 0, endLines = 0, endSoffset = 0;
        int pos = 0; // where the token's scan started
        QString tmp;
        double data = 0;
    } lookahead;
    int maxExpandedLength = 0;         // constant substitution may grow the text this far
    QHash<QString, int> constIndex;    // stored name -> index in fconsts
    QHash<QString, int> userFuncIndex; // upper-case name -> index in userfunc
    int gvrange = 0;                   // values of the current range still to deliver
    // Global variables declared by the last CompileProgram; expressions
    // compiled without variables of their own keep them visible.
    int fprogramglobals = 0;
};
