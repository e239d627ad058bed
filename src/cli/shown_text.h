#pragma once

#include <QString>

// Text as the command-line calculator prints it: control characters other
// than the tab (C0, DEL and C1) are written as \xNN, so a document or file
// name cannot send escape sequences to the terminal (set its title, clear
// it, recolour it) through standard output or standard error.
QString shownText(const QString& text);
