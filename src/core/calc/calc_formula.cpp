#include "core/calc/calc_formula.h"

#include "core/calc/evaluation.h"
#include "core/calc/everyday_forms.h"
#include "core/money/currency_library.h"
#include "core/money/library_generation.h"
#include "core/settings/app_options.h"
#include "engine/builtin_table.h"
#include "engine/engine_errors.h"
#include "engine/number_text.h"

#include <QHash>
#include <tuple>

namespace {

// The engine reads these characters as its tightly binding operators: a
// number followed by a unit or currency name multiplies into one operand,
// and "in" or "to" divides by the conversion marker.
const QChar kTightDivide(0xD8);
const QChar kTightMult(0xDA);

} // namespace

TVCalcFormula::TVCalcFormula(TVDocument* ADoc, int ASheetIndex, TDateTime APeriodStart,
                             TDateTime APeriodEnd)
    : FDoc(ADoc), FSheetIndex(ASheetIndex), FPeriodStart(APeriodStart), FPeriodEnd(APeriodEnd) {
    setExternGetVar(true);
    setGetVarValue([this](const QString& name, int n, QString& value, bool wantnumber) {
        FormulaGetVarValue(name, n, value, wantnumber);
    });
    setGetVarsCount([this](const QString& name, int& count, bool wantnumber) {
        FormulaGetVarsCount(name, count, wantnumber);
    });
    setCaseSensitive(true); // identifiers are case-sensitive in this calculator
    setCallsBeforeConstants(true);
    FGeneration = libraryGeneration();
    FWithUnits = AppOptions.UseUnits;
    FWithCurrencies = AppOptions.UseCurrencies;
    FThousands = AppOptions.RegionalSettings.ThousandSeparator;
    readNumbersAsWritten();
    // IF with its own parenthesis reaches the lazy condition form.
    ModifyUserConstant(QStringLiteral("IF"), QStringLiteral("CONDITION"), false);
    // Functions first: registering one compares its name with every constant.
    registerFunctions();
    registerConstants();
    registerDeclaredFunctions();
}

TVCalcFormula::~TVCalcFormula() = default;

void TVCalcFormula::registerConstants() {
    const QString conversion = kTightDivide + QStringLiteral("unitConv()");
    AddUserConstant(QStringLiteral("in"), conversion, false, false);
    AddUserConstant(QStringLiteral("to"), conversion, false, false);
    // "15% of 850" is a share of 850.
    AddUserConstant(QStringLiteral("of"), QStringLiteral("*"), false, false);
    // A name defined twice (in the lists or as an operator word) keeps its
    // first meaning.
    if (FWithCurrencies) {
        for (int i = 0; i < CurrencyCodes.count(); ++i)
            if (!HasConstant(CurrencyCodes[i], false))
                AddUserConstant(CurrencyCodes[i], kTightMult + QStringLiteral("curr(%1)").arg(i),
                                false, false);
    }
    if (FWithUnits) {
        for (int i = 0; i < UnitInfos.count(); ++i)
            if (!HasConstant(UnitInfos[i].id, true))
                AddUserConstant(UnitInfos[i].id, kTightMult + QStringLiteral("unit(%1)").arg(i),
                                false, true);
    }
}

// A result copied from a line reads back as the number it shows: ".5",
// digits grouped by the thousands separator and, with currencies, an amount
// after its currency sign.
void TVCalcFormula::readNumbersAsWritten() {
    setNoLeadingZero(true);
    setThousandsSeparator(FThousands);
    if (!FWithCurrencies) return;
    QHash<QChar, QString> signs;
    for (const auto& [sign, code] : currencySignCodes())
        if (CurrencyCodes.contains(QLatin1String(code)))
            signs.insert(QChar(sign), QLatin1String(code));
    setCurrencySigns(signs);
}

void TVCalcFormula::rebind(TVDocument* ADoc, int ASheetIndex, TDateTime APeriodStart,
                           TDateTime APeriodEnd) {
    FDoc = ADoc;
    FSheetIndex = ASheetIndex;
    FPeriodStart = APeriodStart;
    FPeriodEnd = APeriodEnd;
}

bool TVCalcFormula::isCurrent() const {
    return FGeneration == libraryGeneration() && FWithUnits == AppOptions.UseUnits &&
           FWithCurrencies == AppOptions.UseCurrencies &&
           FThousands == AppOptions.RegionalSettings.ThousandSeparator;
}

void TVCalcFormula::resetEvaluationState() {
    FMainCurr.clear();
    FUsedUnits.clear();
    FUnitConvFlag = false;
    FLastTimeUnit.clear();
    FCurrDeclVarID.clear();
    FPriorRows = nullptr;
    FUserFncPrmValues.clear();
    FUserFncPrmUnits.clear();
    FUserFncPrmNames.clear();
    FInUserFunction = false;
    FVolatile = false;
}

QString TVCalcFormula::FloatToString(double Value) {
    return formatNumber(Value);
}

void TVCalcFormula::FormulaGetVarsCount(const QString& VName, int& count, bool wantnumber) {
    (void)VName, (void)wantnumber;
    count = 1;
}

void TVCalcFormula::enterUserFunction(const QString& AParams, const std::vector<double>& AValues,
                                      const QStringList& AUnits) {
    FInUserFunction = true;
    QString names = AParams;
    names.remove(u' ');
    FUserFncPrmNames = names.split(u',');
    FUserFncPrmValues = AValues;
    FUserFncPrmUnits = AUnits;
}

void TVCalcFormula::UserFncGetVarValue(const QString& VName, int n, QString& Val, bool wantnumber) {
    (void)n, (void)wantnumber;
    for (qsizetype i = 0; i < FUserFncPrmNames.size() && size_t(i) < FUserFncPrmValues.size();
         ++i) {
        if (FUserFncPrmNames[i].compare(VName, Qt::CaseInsensitive) == 0) {
            Val = FloatToString(FUserFncPrmValues[size_t(i)]);
            // Already in its root unit: the engine takes the unit as it is.
            if (i < FUserFncPrmUnits.size()) Calc().resUnit = FUserFncPrmUnits[i];
            return;
        }
    }
    throw FormulaException(QStringLiteral("!DEF: ") + VName);
}

namespace {

// The words the expression reads as operators, conversions, constants or
// program keywords: a variable or function of that name could never be used.
const QStringList& reservedWords() {
    static const QStringList words{
        QStringLiteral("IN"),     QStringLiteral("TO"),        QStringLiteral("OF"),
        QStringLiteral("IF"),     QStringLiteral("FALSE"),     QStringLiteral("TRUE"),
        QStringLiteral("DIV"),    QStringLiteral("MOD"),       QStringLiteral("AND"),
        QStringLiteral("OR"),     QStringLiteral("NOT"),       QStringLiteral("XOR"),
        QStringLiteral("BAND"),   QStringLiteral("BOR"),       QStringLiteral("BNOT"),
        QStringLiteral("BXOR"),   QStringLiteral("SHR"),       QStringLiteral("SHL"),
        QStringLiteral("LIKE"),   QStringLiteral("PI"),        QStringLiteral("PROCEDURE"),
        QStringLiteral("SUB"),    QStringLiteral("FUNCTION"),  QStringLiteral("BEGIN"),
        QStringLiteral("END"),    QStringLiteral("ENDD"),      QStringLiteral("VAR"),
        QStringLiteral("THEN"),   QStringLiteral("ELSE"),      QStringLiteral("ENDIF"),
        QStringLiteral("WHILE"),  QStringLiteral("DO"),        QStringLiteral("WEND"),
        QStringLiteral("FOR"),    QStringLiteral("NEXT"),      QStringLiteral("REPEAT"),
        QStringLiteral("UNTIL"),  QStringLiteral("GLOBAL"),    QStringLiteral("CONST"),
        QStringLiteral("RETURN"), QStringLiteral("CONDITION"), QStringLiteral("LOOP"),
        QStringLiteral("TILL"),   QStringLiteral("SERIES"),
    };
    return words;
}

// The names a declaration cannot take, gathered once for the lists and
// switches in force: unit ids as written, and in upper case the currency
// codes, the functions and the reserved words.
// Unit names are free: the user's declaration wins over the unit for the
// bare name, while an amount followed by it still reads the unit.
struct TakenNames {
    QHash<QString, QString> Upper; // upper-case name -> what it is
};

TakenNames takenNames() {
    if (calculatorFunctionNames().isEmpty()) FormulaLease formula(nullptr, -1, 0, 0);
    TakenNames taken;
    for (const QString& name : calculatorFunctionNames())
        if (!commonFunctionNames().contains(name))
            taken.Upper.insert(name, QStringLiteral("a built-in function"));
    for (const QString& entry : UserFunctions)
        taken.Upper.insert(entry.left(entry.indexOf(u'=')).trimmed().toUpper(),
                           QStringLiteral("a function"));
    for (const QString& word : reservedWords())
        taken.Upper.insert(word, QStringLiteral("a reserved word"));
    if (AppOptions.UseCurrencies)
        for (const QString& code : CurrencyCodes.codes())
            taken.Upper.insert(code.toUpper(), QStringLiteral("a currency"));
    return taken;
}

QString nameClashOf(const TakenNames& taken, const QString& name) {
    const QString upper = name.toUpper();
    QString kind = taken.Upper.value(upper);
    if (kind.isEmpty() && findBuiltin(upper) >= 0) kind = QStringLiteral("a built-in function");
    if (kind.isEmpty()) return {};
    return QStringLiteral("!ERR: %1 is %2").arg(name, kind);
}

} // namespace

// Asked for every declaration of every calculation: the taken names are
// gathered again only when the unit or currency lists, their switches or the
// declared functions change.
QString declaredNameClash(const QString& AName) {
    const QString name = AName.trimmed();
    if (name.isEmpty()) return {};
    static TakenNames taken;
    static std::tuple<int, bool, bool, qsizetype> takenFor{-1, false, false, 0};
    const auto state = std::make_tuple(libraryGeneration(), AppOptions.UseUnits,
                                       AppOptions.UseCurrencies, UserFunctions.size());
    if (state != takenFor) {
        taken = takenNames();
        takenFor = state;
    }
    return nameClashOf(taken, name);
}

QString declaredFunctionNameClash(const QString& AName) {
    const QString name = AName.trimmed();
    // A variable may be named floor; a function of that name is the built-in.
    if (commonFunctionNames().contains(name.toUpper()))
        return QStringLiteral("!ERR: %1 is a built-in function").arg(name);
    const QString clash = declaredNameClash(name);
    // Declaring a function again gives it a new body.
    return findUserFunction(name) >= 0 && clash.endsWith(QLatin1String(" a function")) ? QString()
                                                                                       : clash;
}
