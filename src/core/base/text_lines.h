#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Calls onLine for each line of the text. CR LF, a lone CR and a lone LF each
// end a line; a line break at the very end does not start another line, so
// an empty text has no lines and "a\r\n" has one.
template <typename OnLine> void forEachTextLine(QStringView text, OnLine onLine) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch != u'\r' && ch != u'\n') continue;
        onLine(text.mid(start, i - start));
        if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) onLine(text.mid(start));
}

// The lines of a text, split as forEachTextLine does.
QStringList splitTextLines(QStringView text);

// The input part of an editor line: what stands before its first result
// separator, without the blanks (control characters and white space) at
// its end. A line without a separator is all input.
QString lineInput(QStringView line, QChar resultChar);
