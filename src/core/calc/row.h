#pragma once

#include "core/money/rates_use.h"

#include <QString>
#include <cstdint>

// What a line of a sheet is.
enum TVInputKind : std::uint8_t {
    viEmpty,
    viSheet,       // a sheet header inside the text: [name]
    viGroup,       // a group header, first character "#"
    viComment,     // a comment, also a separator line
    viCommand,     // "use " and a file name
    viConfig,      // "cfg." key "=" value
    viTitle,       // a label ending in ":" with nothing after it
    viDeclaration, // name = expression
    viExpression,  // an expression, including total lines
    viFncDecl,     // head(params) = expression
    viChart,       // the first word is a chart kind
};

// What a line's result is.
enum TVResultKind : std::uint8_t {
    vrEmpty,      // nothing numeric to show; a text result is in R_Text
    vrError,      // R_Text holds the error, beginning with "!"
    vrValue,      // R_Value with unit R_Unit
    vrTotalValue, // a value produced by a total line
};

// The analysis and result of one line.
struct TVRow {
    TVInputKind I_Kind = viEmpty;
    QString I_Title;    // up to and including its ":"
    QString I_Variable; // declared variable or function head; keyword of commands and charts
    QString I_Expr;     // expression, command argument, config value or chart options
    QString I_Comment;  // from "//" to the end of the line
    TVResultKind R_Kind = vrEmpty;
    double R_Value = 0; // on a comment row, 1 marks a separator line
    QString R_Unit;
    QString R_Text;     // an error text or a text result
    TVRatesUse R_Rates; // the exchange rates the result was converted with
};
