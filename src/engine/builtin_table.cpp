#include "engine/builtin_table.h"

#include "engine/builtins.h"

#include <QHash>

#include <array>

namespace {

TCalcItem required() { return TCalcItem::deferred({}); }
TCalcItem num(double v) { return TCalcItem::number(v); }
TCalcItem str(const char* s) { return TCalcItem::text(QString::fromUtf8(s)); }

PDefArray defaults(std::initializer_list<TCalcItem> cells) { return std::make_shared<TDefArray>(cells); }

struct Row {
    const char* name;
    int paramcount;
    TCalcItem (*fun)(TFormulaCalc&);
};

// Index = position. Parameter counts: -1 takes any number of arguments.
constexpr std::array<Row, kBuiltinCount> kRows{{
    {"SET", 2, fnSet},           {"VAL", 1, fnVal},
    {"DEFINE", 2, fnDefine},     {"BLOCK", -1, fnBlock},
    {"DEFINES", -1, fnDefines},  {"INC", 1, fnInc},
    {"DEC", 1, fnDec},           {"SIN", 1, fnNotImplemented},
    {"COS", 1, fnNotImplemented}, {"TAN", 1, fnNotImplemented},
    {"LOG", 1, fnNotImplemented}, {"LG", 1, fnNotImplemented},
    {"EXP", 1, fnNotImplemented}, {"SQRT", 1, fnNotImplemented},
    {"INT", 1, fnNotImplemented}, {"FRAC", 1, fnNotImplemented},
    {"ABS", 1, fnNotImplemented}, {"ATAN", 1, fnNotImplemented},
    {"ASIN", 1, fnNotImplemented}, {"ACOS", 1, fnNotImplemented},
    {"ASINH", 1, fnNotImplemented}, {"ACOSH", 1, fnNotImplemented},
    {"ATANH", 1, fnNotImplemented}, {"COSH", 1, fnNotImplemented},
    {"SINH", 1, fnNotImplemented}, {"TANH", 1, fnNotImplemented},
    {"SIGN", 1, fnNotImplemented}, {"RND", 0, fnNotImplemented},
    {"RANDOMIZE", 0, fnNotImplemented}, {"MAX", -1, fnMax},
    {"MIN", -1, fnMin},          {"AVG", -1, fnNotImplemented},
    {"STDDEV", -1, fnNotImplemented}, {"STDDEVP", -1, fnNotImplemented},
    {"SUM", -1, fnSum},          {"CONCAT", -1, fnConcat},
    {"SUMOFSQUARES", -1, fnNotImplemented}, {"COUNT", -1, fnCount},
    {"VARIANCE", -1, fnNotImplemented}, {"VARIANCEP", -1, fnNotImplemented},
    {"IFF", 3, fnNotImplemented}, {"CHR", 1, fnNotImplemented},
    {"LENGTH", 1, fnNotImplemented}, {"TRIM", 1, fnNotImplemented},
    {"TRIMLEFT", 1, fnNotImplemented}, {"TRIMRIGHT", 1, fnNotImplemented},
    {"UPPERCASE", 1, fnNotImplemented}, {"LOWERCASE", 1, fnNotImplemented},
    {"MIDSTR", 3, fnNotImplemented}, {"LEFTSTR", 2, fnNotImplemented},
    {"RIGHTSTR", 2, fnNotImplemented}, {"POS", 2, fnNotImplemented},
    {"DATE", 1, fnNotImplemented}, {"NOW", 0, fnNotImplemented},
    {"DAYOFWEEK", 1, fnNotImplemented}, {"YEAR", 1, fnNotImplemented},
    {"MONTH", 1, fnNotImplemented}, {"DAY", 1, fnNotImplemented},
    {"HOUR", 1, fnNotImplemented}, {"MINUTE", 1, fnNotImplemented},
    {"SECOND", 1, fnNotImplemented}, {"MILLISECOND", 1, fnNotImplemented},
    {"ISLEAPYEAR", 1, fnNotImplemented}, {"ENCODEDATE", 3, fnNotImplemented},
    {"FORMAT", 2, fnNotImplemented}, {"FORMATF", 2, fnNotImplemented},
    {"FORMATDATE", 2, fnNotImplemented}, {"ISNUMBER", 1, fnNotImplemented},
    {"CODE", 1, fnNotImplemented}, {"STRINGOFCHAR", 2, fnNotImplemented},
    {"INPUT", 3, fnNotImplemented}, {"MSG", 3, fnNotImplemented},
    {"EXISTS", 1, fnExists},     {"TRUNC", 2, fnNotImplemented},
    {"ROUND", 2, fnNotImplemented}, {"HEX", 1, fnNotImplemented},
    {"IFFEX", 3, fnNotImplemented},
}};

void setDefaults(FTableItem* t) {
    auto at = [&](const char* name) -> FTableItem& { return t[findBuiltin(QString::fromLatin1(name))]; };
    PDefArray digits = defaults({required(), num(0)});
    at("TRUNC").defvalues = digits;
    at("ROUND").defvalues = digits;
    PDefArray elseZero = defaults({required(), required(), num(0)});
    at("IFF").defvalues = elseZero;
    at("IFFEX").defvalues = elseZero;
    at("FORMATDATE").defvalues = defaults({str("c"), required()});
    at("STRINGOFCHAR").defvalues = defaults({str(" "), required()});
    at("INPUT").defvalues = defaults({str("Input value"), str("Value:"), str("")});
    at("MSG").defvalues = defaults({required(), str("Message"), num(0)});
}

struct Table {
    std::array<FTableItem, kBuiltinCount> items;
    QHash<QString, int> index;
};

Table& table() {
    static Table t = [] {
        Table init;
        for (int i = 0; i < kBuiltinCount; ++i) {
            init.items[size_t(i)].name = QString::fromLatin1(kRows[size_t(i)].name);
            init.items[size_t(i)].paramcount = kRows[size_t(i)].paramcount;
            init.items[size_t(i)].fun = kRows[size_t(i)].fun;
            init.index.insert(init.items[size_t(i)].name, i);
        }
        return init;
    }();
    return t;
}

} // namespace

FTableItem* BuiltinTable() {
    static bool withDefaults = [] {
        setDefaults(table().items.data());
        return true;
    }();
    (void)withDefaults;
    return table().items.data();
}

int findBuiltin(const QString& upperName) { return table().index.value(upperName, -1); }
