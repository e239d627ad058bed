/*
 * Implements the gap buffer of ScanText. buf holds the text before gapStart and after gapEnd, with
 * unused slots in between. replace moves the gap to the end of the replaced range, lets the gap
 * swallow that range, and writes the new text at the gap start. This leaves the gap right after
 * the inserted text, where the next replacement usually falls.
 */
#include "engine/scan_text.h"

#include <algorithm>
#include <cstring>

void ScanText::assign(QStringView text) {
    buf.assign(text.utf16(), text.utf16() + text.size());
    // The gap starts empty, at the end of the text.
    gapStart = gapEnd = int(text.size());
}

QString ScanText::mid(int start, int length) const {
    QString out;
    out.reserve(length);
    for (int i = start; i < start + length && i < size(); ++i)
        out += QChar(at(i));
    return out;
}

void ScanText::moveGap(int to) {
    if (to < gapStart) {
        int n = gapStart - to;
        // Moving left, the n characters just before the gap shift to sit just before gapEnd.
        std::memmove(&buf[size_t(gapEnd - n)], &buf[size_t(to)], size_t(n) * sizeof(char16_t));
        gapStart -= n;
        gapEnd -= n;
    } else if (to > gapStart) {
        int n = to - gapStart;
        std::memmove(&buf[size_t(gapStart)], &buf[size_t(gapEnd)], size_t(n) * sizeof(char16_t));
        gapStart += n;
        gapEnd += n;
    }
}

void ScanText::ensureGap(int length) {
    if (gapLength() >= length) return;
    int tail = int(buf.size()) - gapEnd;
    // The buffer grows by at least half its size plus 64 slots, so repeated insertions rarely
    // reallocate.
    int grow = std::max(length - gapLength(), int(buf.size() / 2) + 64);
    buf.resize(buf.size() + size_t(grow));
    // The text after the gap moves to the new end, which widens the gap by grow.
    if (tail > 0)
        std::memmove(&buf[buf.size() - size_t(tail)], &buf[size_t(gapEnd)],
                     size_t(tail) * sizeof(char16_t));
    gapEnd += grow;
}

void ScanText::replace(int start, int length, QStringView text) {
    moveGap(start + length);
    // Moving gapStart back to start makes the replaced characters part of the gap.
    gapStart = start;
    ensureGap(int(text.size()));
    std::copy(text.utf16(), text.utf16() + text.size(), &buf[size_t(gapStart)]);
    gapStart += int(text.size());
}
