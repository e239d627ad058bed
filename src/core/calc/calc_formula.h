#pragma once

#include "core/base/date_time.h"
#include "core/calc/formula_pool.h"
#include "core/money/unit_library.h"
#include "engine/formula_engine.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class TVDocument;
class TVDocRates;
class ExchangeRates;
class TVRowList;

// The unit a result is shown in for one root unit. Converted: the value was
// already brought into it (a unit given by a conversion expression after
// "in" or "to"), so only the name changes.
// Mixed: units of one dimension were written in more than one unit (5 km +
// 300 m), so a compound of it is shown in its root unit.
// Smallest: of the units written for the root, the smallest, in which a
// result too small for the largest is shown (0.00021 kg is 210 mg).
struct TVUsedUnit {
    TUnitInfo Info;
    bool Converted = false;
    bool Mixed = false;
    TUnitInfo Smallest;
};
class TVCache;
struct TVCacheItem;

// The engine bound to one document, one sheet and one reference period. It
// answers the engine's questions for variables from the sheets' and the
// document's declarations, evaluating them on demand; it adds this
// calculator's functions, every currency and unit as a constant, and "in"
// and "to"; and it follows the currency and the units of a result.
class TVCalcFormula : public TFormulaEngine {
public:
    // Builds the engine and registers the additions. A sheet index of -1, or
    // one beyond the sheets, reads only the document's declarations; without
    // a document no declaration is read at all.
    TVCalcFormula(TVDocument* ADoc, int ASheetIndex, TDateTime APeriodStart, TDateTime APeriodEnd);
    ~TVCalcFormula() override;

    TVDocument* Doc() const { return FDoc; }
    int SheetIndex() const { return FSheetIndex; }
    TDateTime PeriodStart() const { return FPeriodStart; }
    TDateTime PeriodEnd() const { return FPeriodEnd; }
    const TVRowList* PriorRows() const { return FPriorRows; }
    void setPriorRows(const TVRowList* ARows) { FPriorRows = ARows; }
    bool Locked() const { return FLocked; }
    void setLocked(bool ALocked) { FLocked = ALocked; }
    // Binds a free formula to another document, sheet or period.
    void rebind(TVDocument* ADoc, int ASheetIndex, TDateTime APeriodStart, TDateTime APeriodEnd);
    // Made with the unit and currency lists as they are now.
    bool isCurrent() const;
    // Forgets everything one evaluation left behind.
    void resetEvaluationState();

    // A number as the engine reads it: up to 15 significant digits, "." as
    // decimal separator, no grouping.
    static QString FloatToString(double Value);

    // The engine's callbacks: every variable stands for exactly one value.
    void FormulaGetVarsCount(const QString& VName, int& count, bool wantnumber);
    void FormulaGetVarValue(const QString& VName, int n, QString& Val, bool wantnumber);
    // Inside a declared function only its parameters are known.
    void UserFncGetVarValue(const QString& VName, int n, QString& Val, bool wantnumber);
    // Makes this formula evaluate the body of a declared function; the
    // arguments come in their root units, which the body carries on.
    void enterUserFunction(const QString& AParams, const std::vector<double>& AValues,
                           const QStringList& AUnits);

    // curr(i): the factor that brings an amount in currency i into the
    // result's currency.
    double currencyFactor(TFormulaCalc& ACalc, int AIndex);
    // unit(i): the factor that brings the value before it into the root unit
    // of unit i, or after "in"/"to" into unit i itself.
    double unitFactor(TFormulaCalc& ACalc, int AIndex);
    // unitConv(): the next unit or currency is a conversion target.
    void startConversion() { FUnitConvFlag = true; }
    // The unit of a numeric result, with the value brought into the largest
    // unit met or into the conversion target.
    QString resultUnit(double& AValue);
    // A plain number added to a value of this root unit counts in the unit
    // written for it: "3 ft + 2" is 5 ft.
    double plainNumberScale(const QString& AUnit) const override;
    // The expression as the engine reads it: compound units written after an
    // amount ("100 km/h", "20 EUR/h"), adjacent amounts of one kind ("2 h
    // 30 min"), a conversion at the end that applies to the whole line, and
    // dates typed as dates (2024-11-05), which raise when no such day exists.
    QString rewriteWrittenUnits(const QString& AExpr) const;
    // The expression as the engine reads it from what the user typed: the
    // everyday forms (currency signs, typographic symbols, glued units,
    // clock times, operator words), then the written units, conversions
    // into compound units, and the user's names that are also unit names.
    QString readAsWritten(const QString& AExpr);
    // The user declared this name: a variable of the document, or a
    // parameter of the declared function being evaluated.
    bool isDeclaredName(const QString& AName) const;
    bool mayDeclareNamesOfUnits() const;
    // unitConvTo(text): the value before it converted into a unit made of
    // several ("g/h", "kJ/(kg*K)", "EUR/g"); the factor it returns divides it.
    double compoundConversion(TFormulaCalc& ACalc, const QString& ATarget);
    // shift(expr, offset): the value of expr at a reference date moved by an
    // offset such as "-1y", "+2m" or "3d".
    double shiftValue(const QString& AExpr, const QString& AOffset);
    // Registers a declared function under its name unless the name is taken.
    void registerDeclaredFunction(const QString& AName);
    // A length of time moves a date by its calendar months when the unit it
    // was written in counts months or years, else by its days.
    bool dateStepOf(const TCalcItem& cell, double value, DateStep& step) override;

    QString FMainCurr;                    // currency of the result; "/" before it: a pending target
    QMap<QString, TVUsedUnit> FUsedUnits; // per root unit id, the unit the result is shown in
    bool FUnitConvFlag = false;           // the next unit or currency follows "in" or "to"
    QString FLastTimeUnit;                // the unit of the last length of time written or read
    QString FCurrDeclVarID;               // the variable this evaluation declares
    std::vector<double> FUserFncPrmValues;
    QStringList FUserFncPrmUnits;
    QStringList FUserFncPrmNames;
    bool FInUserFunction = false;
    // The value depends on more than the declarations, the sheet and the
    // period (line references, random numbers), so it is never reused.
    bool FVolatile = false;

private:
    void registerFunctions();
    void registerCommonFunctions();
    void registerConstants();
    void registerDeclaredFunctions();
    void readNumbersAsWritten();
    bool findDeclaration(const QString& AID, TVCache*& ACache, TVCacheItem*& AItem) const;
    bool isReady(const TVCacheItem* AItem) const;
    bool valueOfDeclaration(const QString& AID, TVCacheItem*& AItem);
    void evaluateOnDemand(TVCache& ACache, TVCacheItem* AItem, bool APrefetch);
    void prefetchDependencies(TVCacheItem* AItem);
    void applyValueUnit(double& AValue, const QString& AUnit);
    void applyCompoundUnit(double& AValue, const QString& AUnit);
    void applyCurrency(double& AValue, const QString& ACode);
    QString compoundResultUnit(double& AValue, const QString& AUnit);
    QString compoundShownUnit(double& AValue, const QString& AUnit);
    void checkConversionSource(TCalcItem* ABefore, const TUnitInfo* ATarget) const;
    void noteUsedUnit(const TUnitInfo& AUnit, bool AAlways, bool AConverted);
    int contextSheet() const;
    // The rates of the document, which conversions read first and note.
    TVDocRates* docRates() const;
    // The exchange rates of the document's calculation.
    ExchangeRates& exchangeRates() const;

    TVDocument* FDoc = nullptr;
    int FSheetIndex = -1;
    TDateTime FPeriodStart = 0;
    TDateTime FPeriodEnd = 0;
    const TVRowList* FPriorRows = nullptr;
    bool FLocked = false;
    int FGeneration = 0;
    bool FWithUnits = false;
    bool FWithCurrencies = false;
    QChar FThousands; // the thousands separator numbers may be grouped with
};

// The reason a name cannot be declared because the calculator reads it as
// something else ("!ERR: m is a unit"), or an empty text when it is free.
QString declaredNameClash(const QString& AName);
// The same for the name of a declared function, which may be declared again.
QString declaredFunctionNameClash(const QString& AName);
// The upper-case names of the functions known from spreadsheets (floor,
// power, percent ...): a document may declare a variable of such a name,
// which the bare name then reads, while name(...) calls the function.
const QSet<QString>& commonFunctionNames();
// The upper-case names of this calculator's own functions, known once a
// formula has been made.
QSet<QString>& calculatorFunctionNames();
