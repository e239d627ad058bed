#pragma once

#include <QString>
#include <QStringList>

// Every text the window shows, by id. An id is a named text
// (msg_clearsheet, str_untitled) or a component's property (acNew.Caption,
// miView.Caption, acClear.Hint), as the language files name them, so a
// language can replace any of them without touching the callers. This table
// holds the window's own texts with their English defaults; the named texts
// the core shares with it (messages, categories, totals: str_untitled) have
// their one default in the core's table and are read from there.

// The text of an id: the replacement when one is set, else the English
// default of this table, else the core's named text; the fallback for an id
// without a text.
QString uiText(const QString& id, const QString& fallback);
// The same, with the id itself as the fallback, so a missing text shows.
QString uiText(const QString& id);
// Replaces the text of an id; an empty text brings the default back.
void setUiText(const QString& id, const QString& text);
// Every id with an English default, in table order.
QStringList uiTextIds();
