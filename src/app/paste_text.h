#pragma once

#include <QString>

// What a paste into the editor inserts, step by step.

// Typographic characters become the plain ones the calculator reads:
// quotes, angle quotes, dashes, no-break spaces, powers, times and divide.
QString ReplaceTypographicChars(const QString& text);

// Currency symbols become their codes (both flags on), blanks (one on) or
// stay (both off).
QString ReplaceCurrencySymbols(const QString& text, bool useCurrencies, bool checkSymbols);

// Numbers of a text made only of numbers and arithmetic are rewritten as the
// lenient number reader reads them, with "." as decimal separator and no
// grouping; a column whose decimal separators disagree is read with the
// separator of its longest fractional number. Any other text is unchanged.
QString CorrectPastedNumbers(const QString& text);

// The steps above as the options ask, and tab characters (the results
// separator) turned into blanks so that no pasted text hides behind a result.
QString PreparePastedText(const QString& text);
