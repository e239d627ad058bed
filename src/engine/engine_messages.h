#pragma once

#include "engine/formula_types.h"

#include <QString>

// The engine's localisable messages. They are process-wide: every engine
// instance shows the same texts, and a language file loaded by one of them
// changes them all.
enum class EngineMessage {
    GetVarValueNotSet,
    GetVarsCountOrGetVarValueNotSet,
    ReturnsZeroVars,
    DoesNotExists,
    Variable,
    AlreadyExists,
    Function,
    AlreadyDefined,
    TooManyFunctionsDefined,
    UserFunction,
    Constant,
    WrongBytecode,
    IllegalCharacter,
    UnknownIdentifier,
    Expected,
    SyntaxError,
    VariableNotUsed,
    NotEnoughParameters,
    IdentifierAlreadyDefined,
    TooManyUserFunctionsDefined,
    Count
};

const QString& engineMessage(EngineMessage m);
// "<what> \"name\" already defined", in the current language.
QString alreadyDefined(EngineMessage what, const QString& name);
// The key used in language files and by SetLocalString (cSyntaxError, ...).
QString engineMessageKey(EngineMessage m);
// Sets the message with this key (compared without regard to case); false
// for an unknown key.
bool setEngineMessage(const QString& key, const QString& text);
// Restores the built-in English texts.
void resetEngineMessages();

// The message of a compiler error code ("Syntax error", "\")\" expected", ...).
QString errorMessage(TFormulaError code);
