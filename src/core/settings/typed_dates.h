#pragma once

#include <QString>
#include <QStringView>

// Dates typed as dates: four digits, "-", two digits, "-", two digits, with
// no blank inside and no digit, letter or "." right before or after, as in
// 2024-11-05. Such a token is a date, never a subtraction of numbers.

// The length of the typed date that starts at index i of s (10), or 0.
qsizetype typedDateLengthAt(QStringView s, qsizetype i);
// The "-" at index i is one of the two inside a typed date.
bool isTypedDateDash(QStringView s, qsizetype i);
// The expression with each typed date outside quoted text replaced by the
// date it stands for. A token of that shape that is no day of the calendar
// (2023-02-29, month 13) raises a ConversionError "... is not a date".
QString rewriteTypedDates(const QString& AExpr);
// The text of the "not a date" error for a token as it was typed.
QString notADateMessage(const QString& AToken);

// Dates written the way people write them, turned into typed dates
// (yyyy-mm-dd): "14 Feb 2025", "14. February 2025", "Feb 14, 2025",
// "February 14th 2025", with month names in English and in the interface
// language (German, Czech), and "14. 2. 2025" or "14.2.2025" when the
// user's date format puts the day first with dots. Quoted text stays as it
// is; everything else is left alone.
QString rewriteDatesInWords(const QString& AExpr);
