#pragma once

#include "engine/formula_engine.h"

#include <QString>
#include <ostream>

// Runs an expression and describes the outcome as text: the result, or the
// kind of failure and its message ("syntax: ...", "conversion: ...").
QString evaluate(TFormulaEngine& engine, const QString& expr);
QString evaluate(const QString& expr);

// Pieces of expected compiled programs.
QString numOp(double value); // push number
QString units(std::initializer_list<int> codes);
QString int32Units(int32_t value);

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
