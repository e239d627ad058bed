#include "app/vexal_window.h"
#include "panels/completion_controller.h"
#include "panels/status_bar_controller.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

bool isLinkChar(QChar ch) {
    return ch.isLetterOrNumber() || ch == u'-' || ch == u'.' || ch == u'_';
}

struct WordSpan {
    QString word;
    int start = -1;
    int length = 0;
};

// The word (letters, digits, "-", "." and "_") under a point of the editor.
WordSpan wordAtPoint(const InputEditor& editor, const QPoint& point) {
    const QTextCursor cursor = editor.cursorForPosition(point);
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    // The point must lie on a character, not beyond the line's end.
    const QRect caret = editor.cursorRect(cursor);
    int at = cursor.positionInBlock();
    if (point.x() < caret.x() && at > 0) --at;
    if (at >= text.size() || !isLinkChar(text[at])) return {};
    int start = at;
    while (start > 0 && isLinkChar(text[start - 1]))
        --start;
    int end = at;
    while (end < text.size() && isLinkChar(text[end]))
        ++end;
    return {text.mid(start, end - start), block.position() + start, end - start};
}

} // namespace

// Ctrl+wheel zooms the editor in 15 % steps, stopping at 100 % on the way
// through it.
bool TfrmVexal::reInputMouseWheel(QWheelEvent* event) {
    if (FCompletion->wheel(event)) return true;
    if (!SheetPageShown() || !(event->modifiers() & Qt::ControlModifier)) return false;
    tmrZoom->stop();
    const int oldZoom = AppOptions.Zoom;
    int zoom = std::clamp(oldZoom + event->angleDelta().y() / 8, 50, 300);
    if ((oldZoom > 100 && zoom < 100) || (oldZoom < 100 && zoom > 100)) zoom = 100;
    AppOptions.Zoom = zoom;
    SetEditorZoom(zoom);
    FStatus->showMessage(QStringLiteral(" %1 % ").arg(zoom));
    tmrZoom->start();
    return true;
}

// With Ctrl held, a word that names a used file or a chart line is shown as
// a link: dotted underline and a hand pointer.
void TfrmVexal::reInputMouseMove(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (position == FLastMouse) return;
    setEditorPointerHidden(false);
    if (FQLink.CtrlIsDown) {
        FQLink.MouseIsMoved = true;
        const WordSpan word = wordAtPoint(*reInput, position);
        if (word.start != FQLink.LnkStart || word.length != FQLink.LnkLen) {
            FQLink.LnkStart = word.start;
            FQLink.LnkLen = word.length;
            if (TVLinkInfo::CanBeALink(*FDocument, word.word)) {
                FQLink.LnkText = word.word;
                FHighlighter->setLink(word.start, word.length);
                reInput->viewport()->setCursor(word.word.isEmpty() ? Qt::IBeamCursor
                                                                   : Qt::PointingHandCursor);
            } else {
                FQLink.LnkText.clear();
                FHighlighter->setLink(-1, 0);
                reInput->viewport()->setCursor(Qt::IBeamCursor);
            }
        }
    }
    FLastMouse = position;
}

void TfrmVexal::removeLinkUnderline() {
    FHighlighter->setLink(-1, 0);
    reInput->viewport()->setCursor(Qt::IBeamCursor);
}

void TfrmVexal::reInputMouseUp(QMouseEvent* event) {
    FCompletion->hide(false);
    if (FQLink.MouseIsMoved && FQLink.CtrlIsDown && !FQLink.LnkText.isEmpty()) {
        tmrLink->stop();
        removeLinkUnderline();
        FQLink.Clear();
        tmrLink->start();
        return;
    }
    if (event->position().x() >= reInput->viewport()->width() - 3) action("acSuggest")->trigger();
}

// Opening the clicked link is the "Open file at cursor" command.
void TfrmVexal::tmrLinkTimer() {
    tmrLink->stop();
    action("acOpenFileAtCursor")->trigger();
}
