#pragma once

#include <QString>
#include <QStringList>

// The program's named texts (messages, labels, captions of totals) with
// their English defaults. The language manager replaces them when a
// language loads; every caller reads them here by id.

// The current text of a named text; the fallback for an unknown id.
QString LangConst(const QString& id, const QString& fallback = {});
void SetLangConst(const QString& id, const QString& text);
// Every named text's id, in table order.
QStringList LangConstIds();
// The English text of an id (empty when unknown).
QString LangConstDefault(const QString& id);
// Every named text, and the formula engine's messages, back to English.
void ResetLangConsts();

// The caption of a total kind 1..18 ("TOTAL", "Subtotal", ...).
QString LangTotalText(int kind);
// An error text of the engine ("Units mismatch") in the current language.
QString LangErrorText(const QString& english);
// What an error result of a line ("!EXP )", "!DEF: x", "!ERR: ...") means,
// in a short sentence of the current language; empty for anything else.
QString LangErrorExplanation(const QString& resultText);
