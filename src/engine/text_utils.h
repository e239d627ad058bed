#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// The text followed by as many ch as bring it to width characters; width is
// taken between 0 and 255. A text at least width long is returned unchanged.
QString PadText(const QString& text, int width, QChar ch = QChar(' '));

// Whether ch is one of the digits 0 to 9 (no other script's digits).
inline bool isAsciiDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// How many times ch occurs in the text.
int CountCharIn(const QString& text, QChar ch);

// 1 when version a is newer than b, -1 when older, 0 when equal. Each version
// is read as up to four 16-bit numbers separated by "."; a part that is no
// number, or is missing, counts as 0, one outside -32768..32767 as the nearer
// end of that range.
int CompareVersions(const QString& a, const QString& b);

// The URL form of a byte string: ! $ ' ( ) * - . digits @ letters _ are kept,
// a blank becomes "+", every other byte "%" and two lower-case hex digits.
QString UrlEncode(const QByteArray& bytes);
