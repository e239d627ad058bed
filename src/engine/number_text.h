#pragma once

#include <QString>
#include <QStringView>

// Numbers inside the engine are written and read with "." as the decimal
// separator and no thousands separators, whatever the user's locale.

// General format with up to 15 significant digits: plain notation for decimal
// exponents from -4 to 14, else "1.5E20" / "1E-5"; NaN is "NAN", infinities
// "INF" and "-INF".
QString formatNumber(double value);

// True when the text is a number: optional blanks, optional sign, digits with
// an optional "." fraction, an optional exponent, optional blanks. "NAN" and
// values beyond the double range are not numbers; tiny values read as 0.
bool textToNumber(QStringView text, double& value);

// Converts an ASCII decimal literal already checked by the caller's syntax
// (digits, ".", "e", sign); false when it does not convert or overflows.
bool asciiToDouble(const char* first, const char* last, double& value);
