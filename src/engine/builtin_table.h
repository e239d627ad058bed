#pragma once

#include "engine/formula_types.h"

// The process-wide table of built-in functions. The order is part of the
// compiled format (a call is compiled as the entry's index), so entries are
// never moved; a host may overwrite one (AddUserFunction with replace).
constexpr int kBuiltinCount = 77;

// Indexes the compiler emits by itself.
namespace builtin {
constexpr int Set = 0;
constexpr int Val = 1;
constexpr int Define = 2;
constexpr int Block = 3;
constexpr int Defines = 4;
constexpr int Inc = 5;
constexpr int Dec = 6;
constexpr int Max = 29;
} // namespace builtin

// The table: kBuiltinCount entries.
FTableItem* BuiltinTable();
// Index of the built-in with this upper-case name, or -1.
int findBuiltin(const QString& upperName);
