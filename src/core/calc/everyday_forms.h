#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// The forms people type on receipts, recipes and spec sheets, turned into
// the expression the engine reads: typographic symbols and currency signs,
// units glued to their amounts, clock times, operator words, percentages in
// words, names of units in any case, and units of area and volume in words.
struct EverydayContext {
    bool Units = false;
    bool Currencies = false;
    // The user declared this name (a variable, or a parameter of the
    // function being evaluated): it is the user's, not a unit or a word.
    std::function<bool(const QString&)> IsDeclared;
};

QString readEverydayForms(const QString& AExpr, const EverydayContext& AContext);

// "x in mg/h", "x in kJ/(kg*K)": a conversion into a unit made of several
// becomes a call of unitConvTo with the unit's text.
QString readCompoundTarget(const QString& AExpr, const EverydayContext& AContext);

// Unit names the user declared as variables: a bare one is the user's, and
// goes into AShadowed (so does a variable named like a function known from
// spreadsheets, such as floor); one after an amount or "in" stays the unit and is
// written out as the unit's factor.
QString readDeclaredUnitNames(const QString& AExpr, const EverydayContext& AContext,
                              QSet<QString>& AShadowed);

// The text with its typographic symbols and currency signs in ASCII.
QString readTypedSymbols(const QString& AText, bool ACurrencies);

// The currency signs and the codes they stand for, "$" first.
const std::vector<std::pair<char16_t, const char*>>& currencySignCodes();

// The currency "kr" stands for: that of the locale when it is one of the
// crowns, else the Swedish one.
QString crownCurrencyCode();

// The unit whose id matches the word without regard to case, when exactly
// one does; empty otherwise.
QString unitOfAnyCase(const QString& AWord);
