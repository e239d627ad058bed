/*
 * Keeps the engine's messages in one process-wide table. kDefaults pairs each EngineMessage, by
 * position, with its language-file key and its built-in English text. texts() holds the current
 * texts and fills them from those defaults on first use. engineMessage reads a text by enum,
 * setEngineMessage replaces one found by key, and resetEngineMessages restores all the defaults.
 * errorMessage and alreadyDefined build compiler messages from the current texts, so they follow
 * whichever language was set last.
 */
#include "engine/engine_messages.h"

#include <array>

namespace {

struct MessageDef {
    const char* key;
    const char* text;
};

// Entries must stay in the order of EngineMessage, because the enum value is the index used by
// texts(), engineMessageKey and setEngineMessage.
constexpr std::array<MessageDef, size_t(EngineMessage::Count)> kDefaults{{
    {"cGetVarValueNotSet", "GetVarValue not set!"},
    {"cGetVarsCountorGetVarValuenotset", "GetVarsCount or GetVarValue not set!"},
    {"cReturnsZeroVars", "returns zero vars!"},
    {"cDoesNotExists", "does not exists"},
    {"cVariable", "Variable"},
    {"cAlreadyExists", "already exists"},
    {"cFunction", "Function"},
    {"cAlreadyDefined", "already defined"},
    {"cTooManyFunctionsDefined", "Too many functions defined"},
    {"cUserFunction", "User Function"},
    {"cConstant", "Constant"},
    {"cWrongbytecode", "Wrong bytecode!"},
    {"cIllegalCharacter", "Illegal character"},
    {"cUnknownIdentifier", "Unknown identifier"},
    {"cExpected", "expected"},
    {"cSyntaxError", "Syntax error"},
    {"cVariableNotUsed", "Variable not used"},
    {"cNotEnoughParameters", "Not enough parameters"},
    {"cIdentifierAlreadyDefined", "Identifier already defined"},
    {"cTooManyUserFunctionsDefined", "Too many user functions defined"},
}};

std::array<QString, size_t(EngineMessage::Count)>& texts() {
    // The function-local static is built once, on the first call, so the defaults are in place
    // before any lookup, set or reset; later calls return the same array.
    static std::array<QString, size_t(EngineMessage::Count)> t = [] {
        std::array<QString, size_t(EngineMessage::Count)> init;
        for (size_t i = 0; i < init.size(); ++i)
            init[i] = QString::fromLatin1(kDefaults[i].text);
        return init;
    }();
    return t;
}

} // namespace

const QString& engineMessage(EngineMessage m) {
    // No range check is made here: m must be a real message, not Count.
    return texts()[size_t(m)];
}

QString engineMessageKey(EngineMessage m) {
    return QString::fromLatin1(kDefaults[size_t(m)].key);
}

bool setEngineMessage(const QString& key, const QString& text) {
    for (size_t i = 0; i < kDefaults.size(); ++i) {
        // Keys match without regard to case, so "cSYNTAXERROR" sets SyntaxError; the first match
        // ends the search.
        if (key.compare(QLatin1String(kDefaults[i].key), Qt::CaseInsensitive) == 0) {
            texts()[i] = text;
            return true;
        }
    }
    return false;
}

void resetEngineMessages() {
    for (size_t i = 0; i < kDefaults.size(); ++i)
        texts()[i] = QString::fromLatin1(kDefaults[i].text);
}

QString errorMessage(TFormulaError code) {
    switch (code) {
    case ER_Ok:
        return QStringLiteral("Ok");
    case ER_ILLEGAL:
        return engineMessage(EngineMessage::IllegalCharacter);
    case ER_UNKNOWN:
        return engineMessage(EngineMessage::UnknownIdentifier);
    case ER_RIGHT:
        // A fixed bracket is joined to the translatable word: with the English texts, ER_RIGHT
        // gives "\")\" expected".
        return QStringLiteral("\")\" ") + engineMessage(EngineMessage::Expected);
    case ER_LEFT:
        return QStringLiteral("\"(\" ") + engineMessage(EngineMessage::Expected);
    case ER_SYNTAX:
        return engineMessage(EngineMessage::SyntaxError);
    case ER_VARS:
        return engineMessage(EngineMessage::VariableNotUsed);
    case ER_NOTENOUGH:
        return engineMessage(EngineMessage::NotEnoughParameters);
    case ER_IDENT:
        return engineMessage(EngineMessage::IdentifierAlreadyDefined);
    }
    // Codes without a case give an empty string.
    return {};
}

QString alreadyDefined(EngineMessage what, const QString& name) {
    // With the English texts, alreadyDefined(EngineMessage::Constant, "PI") gives: Constant "PI"
    // already defined.
    return engineMessage(what) + QStringLiteral(" \"") + name + QStringLiteral("\" ") +
           engineMessage(EngineMessage::AlreadyDefined);
}
