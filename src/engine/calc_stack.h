#pragma once

#include "engine/formula_types.h"

// The value stack. Items are numbered from the top: item 0 is the top cell.
// Binary operators take item 1 as the left and item 0 as the right operand
// and leave the result in place of both.
class TFormulaCalc {
public:
    static constexpr int kStep = 200;

    int max = 0;
    int pos = 0;
    TCalcArray data;
    TFormulaEngine* fParent = nullptr;
    // A unit handed to the next operation: set by hosts while answering for a
    // variable and by unit functions; holds the result's unit after ComputeStr.
    QString resUnit;

    explicit TFormulaCalc(int capacity = kStep);

    TFormulaEngine* Parent() const { return fParent; }
    int Num() const { return pos; }
    const TCalcArray& resData() const { return data; }

    void Clear();
    void PushN(double value);
    void PushS(const QString& text);
    void Push(const TCalcItem& x);

    double TopN() { return ItemN(0); }
    QString TopS() { return ItemS(0); }
    double ItemN(int i) { return readNumber(*Item(i)); }
    QString ItemS(int i) { return readText(*Item(i)); }
    PCalcItem Item(int i);
    double PopN();
    QString PopS();
    void Pop(int n);

    void Plus();
    void PlusS();
    void Minus();
    void Mult();
    void cDiv();
    void Division();
    void cMod();
    void Like();
    void Pow();
    void EQ();
    void NE();
    void LE();
    void LT();
    void GE();
    void GT();
    void cAND();
    void cOR();
    void cXOR();
    void cNOT();
    void bAND();
    void bOR();
    void bXOR();
    void bNOT();
    void bSHL();
    void bSHR();
    void Uminus();

    // Calls one function with cnt arguments on top (65535: the count stands
    // on top); the result replaces the arguments and addcnt further cells.
    void DoFunction(FTableItem& fun, int cnt, bool module, int addcnt);

    // Reading cells. A deferred host variable is fetched on its first reading.
    double readNumber(TCalcItem& c);
    QString readText(TCalcItem& c);
    // Like readNumber, but false instead of a conversion error for a text
    // that is not a number.
    bool tryNumber(TCalcItem& c, double& value);

private:
    void need(int n) const;
    TCalcItem& left() { return data[size_t(pos - 2)]; }
    TCalcItem& right() { return data[size_t(pos - 1)]; }
    bool fetchDeferred(TCalcItem& c, QString& text);
    int compareOperands();
    void alignForComparison(TCalcItem& a, TCalcItem& b, double& x, double& y);
    static QString raisedUnit(const QString& unit, int power);
    static QString rootedUnit(const QString& unit, double power);
    double addNumbers(TCalcItem& a, TCalcItem& b, double x, double y, bool subtract);
    template <class F> void integerOp(F f);
    void logicResult(bool r);
};

// Number cells become these integers in the bitwise and integer operators:
// truncated toward zero, with NaN and values outside the range giving -2^63.
int64_t truncToInt64(double v);

// The highest whole power that raises a unit along with its value.
inline constexpr int kMaxUnitPower = 16;

// The unit of a number written with "%": a share, not an amount.
inline const QString kPercentUnit = QStringLiteral("%");
