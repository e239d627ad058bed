#pragma once

#include <QString>

// The number an expression gives in a bare engine of its own: no host, no
// variables, only the standard constants. Used for the conversion formulas
// of the unit library. Never raises: any failure gives 0.
double EvaluateNumber(const QString& text);
