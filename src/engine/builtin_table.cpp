/*
 * Builds the built-in function table lazily from kRows, where each row's array position is its
 * index. On first use, table() copies each row's name, parameter count and function pointer and
 * fills a name-to-index hash. BuiltinTable() also installs default argument values through
 * setDefaults, once, on its first call. findBuiltin goes through table() only, so lookups work
 * before any defaults exist. Callers get a raw pointer into the static array, so writes through it
 * change the one shared table.
 */
#include "engine/builtin_table.h"

#include "engine/builtins.h"

#include <QHash>
#include <array>

namespace {

// Marks a parameter position in a defaults list that gets no default value; it is a deferred cell
// with empty content.
TCalcItem required() {
    return TCalcItem::deferred({});
}
TCalcItem num(double v) {
    return TCalcItem::number(v);
}
TCalcItem str(const char* s) {
    return TCalcItem::text(QString::fromUtf8(s));
}

// Shared ownership lets one defaults array serve several entries at once.
PDefArray defaults(std::initializer_list<TCalcItem> cells) {
    return std::make_shared<TDefArray>(cells);
}

// One kRows entry; fun receives the calculator whose value stack holds the arguments.
struct Row {
    const char* name;
    int paramcount;
    TCalcItem (*fun)(TFormulaCalc&);
};

// Index = position. Parameter counts: -1 takes any number of arguments.
constexpr std::array<Row, kBuiltinCount> kRows{{
    {"SET", 2, fnSet},                    // 0
    {"VAL", 1, fnVal},                    // 1
    {"DEFINE", 2, fnDefine},              // 2
    {"BLOCK", -1, fnBlock},               // 3
    {"DEFINES", -1, fnDefines},           // 4
    {"INC", 1, fnInc},                    // 5
    {"DEC", 1, fnDec},                    // 6
    {"SIN", 1, fnSin},                    // 7
    {"COS", 1, fnCos},                    // 8
    {"TAN", 1, fnTan},                    // 9
    {"LOG", 1, fnLog},                    // 10
    {"LG", 1, fnLg},                      // 11
    {"EXP", 1, fnExp},                    // 12
    {"SQRT", 1, fnSqrt},                  // 13
    {"INT", 1, fnInt},                    // 14
    {"FRAC", 1, fnFrac},                  // 15
    {"ABS", 1, fnAbs},                    // 16
    {"ATAN", 1, fnAtan},                  // 17
    {"ASIN", 1, fnAsin},                  // 18
    {"ACOS", 1, fnAcos},                  // 19
    {"ASINH", 1, fnAsinh},                // 20
    {"ACOSH", 1, fnAcosh},                // 21
    {"ATANH", 1, fnAtanh},                // 22
    {"COSH", 1, fnCosh},                  // 23
    {"SINH", 1, fnSinh},                  // 24
    {"TANH", 1, fnTanh},                  // 25
    {"SIGN", 1, fnSign},                  // 26
    {"RND", 0, fnRnd},                    // 27
    {"RANDOMIZE", 0, fnRandomize},        // 28
    {"MAX", -1, fnMax},                   // 29
    {"MIN", -1, fnMin},                   // 30
    {"AVG", -1, fnAvg},                   // 31
    {"STDDEV", -1, fnStdDev},             // 32
    {"STDDEVP", -1, fnStdDevP},           // 33
    {"SUM", -1, fnSum},                   // 34
    {"CONCAT", -1, fnConcat},             // 35
    {"SUMOFSQUARES", -1, fnSumOfSquares}, // 36
    {"COUNT", -1, fnCount},               // 37
    {"VARIANCE", -1, fnVariance},         // 38
    {"VARIANCEP", -1, fnVarianceP},       // 39
    {"IFF", 3, fnIff},                    // 40
    {"CHR", 1, fnChr},                    // 41
    {"LENGTH", 1, fnLength},              // 42
    {"TRIM", 1, fnTrim},                  // 43
    {"TRIMLEFT", 1, fnTrimLeft},          // 44
    {"TRIMRIGHT", 1, fnTrimRight},        // 45
    {"UPPERCASE", 1, fnUpperCase},        // 46
    {"LOWERCASE", 1, fnLowerCase},        // 47
    {"MIDSTR", 3, fnMidStr},              // 48
    {"LEFTSTR", 2, fnLeftStr},            // 49
    {"RIGHTSTR", 2, fnRightStr},          // 50
    {"POS", 2, fnPos},                    // 51
    {"DATE", 1, fnDate},                  // 52
    {"NOW", 0, fnNow},                    // 53
    {"DAYOFWEEK", 1, fnDayOfWeek},        // 54
    {"YEAR", 1, fnYear},                  // 55
    {"MONTH", 1, fnMonth},                // 56
    {"DAY", 1, fnDay},                    // 57
    {"HOUR", 1, fnHour},                  // 58
    {"MINUTE", 1, fnMinute},              // 59
    {"SECOND", 1, fnSecond},              // 60
    {"MILLISECOND", 1, fnMillisecond},    // 61
    {"ISLEAPYEAR", 1, fnIsLeapYear},      // 62
    {"ENCODEDATE", 3, fnEncodeDate},      // 63
    {"FORMAT", 2, fnFormat},              // 64
    {"FORMATF", 2, fnFormatF},            // 65
    {"FORMATDATE", 2, fnFormatDate},      // 66
    {"ISNUMBER", 1, fnIsNumber},          // 67
    {"CODE", 1, fnCode},                  // 68
    {"STRINGOFCHAR", 2, fnStringOfChar},  // 69
    {"INPUT", 3, fnInput},                // 70
    {"MSG", 3, fnMsg},                    // 71
    {"EXISTS", 1, fnExists},              // 72
    {"TRUNC", 2, fnTrunc},                // 73
    {"ROUND", 2, fnRound},                // 74
    {"HEX", 1, fnHex},                    // 75
    {"IFFEX", 3, fnIffEx},                // 76
}};

// Each defaults list has one cell per parameter, in order: for ROUND the first stays required and
// the second defaults to 0.
void setDefaults(FTableItem* t) {
    auto at = [&](const char* name) -> FTableItem& {
        return t[findBuiltin(QString::fromLatin1(name))];
    };
    // TRUNC and ROUND hold the same array object, not two copies.
    PDefArray digits = defaults({required(), num(0)});
    at("TRUNC").defvalues = digits;
    at("ROUND").defvalues = digits;
    // The else value of IFF and IFFEX defaults to 0, while the condition and then value stay
    // required.
    PDefArray elseZero = defaults({required(), required(), num(0)});
    at("IFF").defvalues = elseZero;
    at("IFFEX").defvalues = elseZero;
    // Here the first parameter has a default ("c") while the second stays required.
    at("FORMATDATE").defvalues = defaults({str("c"), required()});
    at("STRINGOFCHAR").defvalues = defaults({str(" "), required()});
    at("INPUT").defvalues = defaults({str("Input value"), str("Value:"), str("")});
    at("MSG").defvalues = defaults({required(), str("Message"), num(0)});
}

// items has the same order as kRows, and index maps each upper-case name to that position.
struct Table {
    std::array<FTableItem, kBuiltinCount> items;
    QHash<QString, int> index;
};

// A function-local static is initialized once, on the first call, so the table is built only when
// first needed.
Table& table() {
    static Table t = [] {
        Table init;
        for (int i = 0; i < kBuiltinCount; ++i) {
            init.items[size_t(i)].name = QString::fromLatin1(kRows[size_t(i)].name);
            init.items[size_t(i)].paramcount = kRows[size_t(i)].paramcount;
            init.items[size_t(i)].fun = kRows[size_t(i)].fun;
            // Names in kRows are distinct; QHash::insert would let a repeated name map to its last
            // row.
            init.index.insert(init.items[size_t(i)].name, i);
        }
        return init;
    }();
    return t;
}

} // namespace

// The static initializer runs setDefaults exactly once, on the first call, after table() is built;
// later calls only return the array.
FTableItem* BuiltinTable() {
    static bool withDefaults = [] {
        setDefaults(table().items.data());
        return true;
    }();
    (void)withDefaults;
    return table().items.data();
}

// The hash is case-sensitive, so "SUM" gives 34 while "sum" gives -1.
int findBuiltin(const QString& upperName) {
    return table().index.value(upperName, -1);
}
