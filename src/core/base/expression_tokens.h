#pragma once

#include <QChar>
#include <QString>
#include <vector>

// The pieces of an expression as the readings of typed forms (units,
// currency signs, operator words) see it: numbers, names, runs of blanks,
// quoted text and single other characters.
enum class TokenKind { Number, Name, Blank, Quoted, Other };

struct Token {
    TokenKind Kind;
    qsizetype Start;
    qsizetype End; // one past the last character
};

// The letters a name of the expression may start with, and those it may go on with.
bool isNameStart(QChar c);
bool isNamePart(QChar c);

// The tokens of s in order, covering all of it.
std::vector<Token> tokenizeExpression(const QString& s);
