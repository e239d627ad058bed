#pragma once

#include <QString>

class TVDocument;

// The Ctrl+hover link under the mouse: the word probed last and whether it
// can be opened.
struct TVLinkInfo {
    bool CtrlIsDown = false;
    bool MouseIsMoved = false;
    QString LnkText;
    int LnkStart = -1;
    int LnkLen = 0;

    void Clear() { *this = TVLinkInfo{}; }
    // A chart line, or the name of a file the document uses.
    static bool CanBeALink(const TVDocument& document, const QString& text);
};
