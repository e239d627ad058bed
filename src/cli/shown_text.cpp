/*
 * Scans for the first character to escape and returns the text unchanged when there is none;
 * otherwise copies the clean prefix and escapes the rest, so ESC becomes \x1b.
 */
#include "cli/shown_text.h"

namespace {

bool isShownEscaped(char16_t c) {
    return (c < 0x20 && c != u'\t') || (c >= 0x7f && c <= 0x9f);
}

} // namespace

QString shownText(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && !isShownEscaped(text[i].unicode()))
        ++i;
    if (i == text.size()) return text;
    QString out = text.left(i);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isShownEscaped(c))
            out +=
                QStringLiteral("\\x") + QString::number(c, 16).rightJustified(2, QLatin1Char('0'));
        else
            out += text[i];
    }
    return out;
}
