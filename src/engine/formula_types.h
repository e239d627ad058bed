#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TFormulaEngine;
class TFormulaCalc;

// The compiler's error codes; the order is part of the host's contract.
enum TFormulaError {
    ER_Ok,
    ER_ILLEGAL,
    ER_UNKNOWN,
    ER_RIGHT,
    ER_LEFT,
    ER_SYNTAX,
    ER_VARS,
    ER_NOTENOUGH,
    ER_IDENT
};

enum TFormulaDataType { fdtnumber, fdtstring, fdtgetvar };

// One value cell: a number, a text, or a deferred reference to a host
// variable (only its name, in str, until an operator reads it), plus a unit.
struct TCalcItem {
    double data = 0;
    QString str;
    TFormulaDataType typ = fdtnumber;
    QString un;
    // A deferred name whose host text is not a number stays deferred but
    // remembers that text, so the host is asked at most once per cell.
    bool fetched = false;
    QString fetchedText;

    static TCalcItem number(double value, const QString& unit = {}) {
        TCalcItem c;
        c.data = value;
        c.un = unit;
        return c;
    }
    static TCalcItem text(const QString& s) {
        TCalcItem c;
        c.str = s;
        c.typ = fdtstring;
        return c;
    }
    static TCalcItem deferred(const QString& name) {
        TCalcItem c;
        c.str = name;
        c.typ = fdtgetvar;
        return c;
    }
};
using PCalcItem = TCalcItem*;
using TCalcArray = std::vector<TCalcItem>;
using PCalcArray = TCalcArray*;

// A function's parameter defaults, first parameter first. A cell of type
// fdtgetvar, and every position past the end, marks a parameter without a
// default. Only the first kMaxDefaults positions are ever consulted.
using TDefArray = std::vector<TCalcItem>;
using PDefArray = std::shared_ptr<TDefArray>;
constexpr int kMaxDefaults = 256;

// A function takes the value stack with its arguments on top and returns its
// result cell. It reads its arguments without removing them.
using pformulafunction = std::function<TCalcItem(TFormulaCalc& calc)>;

struct FTableItem;
using PTableItem = FTableItem*;
using ATableItem = std::vector<std::unique_ptr<FTableItem>>;

// One function entry: a built-in, a host function, or a module with members.
struct FTableItem {
    QString name;       // upper case
    int paramcount = 0; // -1: any number
    PDefArray defvalues;
    pformulafunction fun;
    bool module = false;
    ATableItem funs; // the members of a module
};

// One user constant: the identifier is replaced by the value text before
// the expression is parsed.
struct TConstItem {
    QString name; // upper case unless caseSensitive
    QString value;
    bool caseSensitive = false;
};

// One scope: the global expression or one subroutine.
struct TFormulaScope {
    QString name;
    int paramcount = 0;
    QStringList varnames;
    TCalcArray values;
    PDefArray defvalues;
    QString fcompiled;
};

using TFormulaGetVarProc =
    std::function<void(const QString& Vname, int n, QString& Val, bool wantnumber)>;
using TFormulaGetVarsCountProc =
    std::function<void(const QString& Vname, int& count, bool wantnumber)>;
using TFormulaStepProc = std::function<void(TFormulaEngine& AF)>;
using TFormulaLoadLangProc = std::function<void()>;
