#pragma once

#include <QString>

// JSON literals for the command-line calculator's output.

// A JSON string: quotes, backslashes, control characters and unpaired
// surrogates escaped.
QString jsonString(const QString& text);
QString jsonBool(bool value);
// A number as JSON writes it; null for values JSON has no form for.
QString jsonNumber(double value);
