/*
 * Collects each line that forEachTextLine yields into a string list.
 */
#include "core/text_lines.h"

QStringList splitTextLines(QStringView text) {
    QStringList lines;
    forEachTextLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}
