#pragma once

#include <QString>
#include <QStringView>

// JSON literals for the command-line calculator's output.

// A JSON string: quotes, backslashes, control characters and unpaired
// surrogates escaped.
QString jsonString(const QString& text);
QString jsonBool(bool value);
// A number as JSON writes it; null for values JSON has no form for.
QString jsonNumber(double value);

// The same appended to a text being written: the runs of characters that
// need no escape are copied whole, and a number is formatted once (twice
// when fifteen digits do not read back as the same number).
void appendJsonString(QString& out, QStringView text);
void appendJsonNumber(QString& out, double value);
