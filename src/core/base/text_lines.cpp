/*
 * lineInput cuts a line at its first result separator and trims the blanks at its end.
 * splitTextLines copies each line that forEachTextLine yields into its own string.
 */
#include "core/base/text_lines.h"

QString lineInput(QStringView line, QChar resultChar) {
    qsizetype end = line.indexOf(resultChar);
    if (end < 0) end = line.size();
    while (end > 0 && (line[end - 1] <= u' ' || line[end - 1].isSpace()))
        --end;
    return line.left(end).toString();
}

QStringList splitTextLines(QStringView text) {
    QStringList lines;
    forEachTextLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}
