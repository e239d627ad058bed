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
