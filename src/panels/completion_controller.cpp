/*
 * Drives the completion list over the editor. toggle opens it for the word at the caret, and build
 * fills it from the sheet, the library model and, for a local list, the document's names. place
 * fits the list below or above the word, and choose replaces the word with the picked entry. While
 * the list is open, keyDown and wheel move its selection and keep FWord.end in step with typing,
 * and caretMoved rebuilds the list or hides it. AppOptions._CodeComplVisible marks the list as
 * open: a delayed hide clears it at once and hides the widget 100 ms later.
 */
#include "panels/completion_controller.h"

#include "core/base/colors.h"
#include "core/calc/document.h"
#include "core/library/library_tree.h"
#include "core/settings/app_options.h"
#include "panels/completion_list_view.h"
#include "panels/library_panel.h"
#include "panels/named_items.h"
#include "panels/sheet_host.h"
#include "panels/skin_colors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

CompletionController::CompletionController(SheetHost& host, LibraryPanel& library, QWidget* window)
    : FHost(host), FLibrary(library), FWindow(window), FList(new CompletionListView(window)),
      FHideTimer(new QTimer(window)) {
    FList->onChoose = [this] { choose(); };
    FList->onHoverChanged = [this] { showEntryHelp(); };
    FHideTimer->setInterval(100);
    FHideTimer->setSingleShot(true);
    // The single shot completes the hide that hide(true) started.
    QObject::connect(FHideTimer, &QTimer::timeout, FList, [this] { hide(false); });
    // Another program taking the focus closes the list.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, FList,
                     [this](Qt::ApplicationState s) {
                         if (s != Qt::ApplicationActive && FList->isVisible()) hide(false);
                     });
}

bool CompletionController::isVisible() const {
    return FList->isVisible();
}

bool CompletionController::isOpen() const {
    // During a delayed hide the list is still visible but the flag is clear, so keys, the wheel
    // and caret moves no longer reach it.
    return FList->isVisible() && AppOptions._CodeComplVisible;
}

// While the library panel is shown the keys belong to it unless the
// editor has the focus.
void CompletionController::toggle(bool local) {
    if (FHost.shownSheet() < 0 || (FLibrary.isVisible() && !FHost.editorWidget()->hasFocus()))
        return;
    if (FList->isVisible()) {
        hide(false);
        return;
    }
    // Set before show, because show and build read it to decide whether the document's own names
    // join the entries.
    FWord.local = local;
    show();
}

void CompletionController::show() {
    const QTextCursor caret = FHost.editorWidget()->textCursor();
    const QTextBlock block = caret.block();
    const TCCWord word = completionWordAt(block.text(), caret.positionInBlock());
    // x holds the column and y the block number; choose and caretMoved compare against both.
    FWord.start = QPoint(word.start, block.blockNumber());
    FWord.end = word.end;
    FWord.text = word.text;

    QFont font = FWindow->font();
    // A font set in pixels reports a point size of -1, so the base is 9 in that case.
    const int base = font.pointSize() > 0 ? font.pointSize() : 9;
    font.setPointSize(std::max(1, completionFontSize(base, AppOptions.Zoom)));
    const TAppSkin& skin = FHost.skin();
    const TColor background =
        MixColors(skin.appBackground, MixColors(skin.appBackground, skin._thinDivider));
    FList->applySkin(font, toQColor(background));
    FList->setRowHeight(completionRowHeight(QFontInfo(font).pixelSize()));

    // Library suggestions are loaded on first use, through the callback when one is set.
    if (!AppOptions._SuggestionLoaded && onLoadLibrary) onLoadLibrary();
    FNames.clear();
    if (FWord.local)
        FNames = localCompletionNames(FHost.document(), FHost.shownSheet(),
                                      FHost.editorWidget()->toPlainText().split(u'\n'));
    build();
    // An empty list is never shown, and hide also resets FWord.
    if (FList->entries().empty()) {
        hide(false);
        return;
    }
    place();
    FList->show();
    FList->raise();
    AppOptions._CodeComplVisible = true;
    showEntryHelp();
}

// The entries for the word's part before the caret, read again while the
// list is open; an open list takes their size.
void CompletionController::build() {
    // Whether the list was visible before setEntries tells a first fill from a refresh. Only a
    // refresh rereads the prefix up to the caret and places the list again.
    const bool open = FList->isVisible();
    if (open) {
        const QTextCursor caret = FHost.editorWidget()->textCursor();
        FWord.text = completionPrefixAt(caret.block().text(), caret.positionInBlock());
    }
    const TVDocument& document = FHost.document();
    const int shown = FHost.shownSheet();
    const TCompletionSource source = completionSourceFor(
        document.GetSheet(shown), document.sheetName(shown),
        {captionOf(QStringLiteral("miDefUSEs")), captionOf(QStringLiteral("miIgnoreList"))},
        FWord.local);
    FList->setEntries(BuildCompletionList(source, FWord.text, FLibrary.model(), FNames));
    if (!open) return;
    if (FList->entries().empty()) {
        hide(false);
        return;
    }
    place();
    showEntryHelp();
}

// Under the word's first character, or above its line when it fits only
// there; within the editor's height, so it covers neither the sheet tabs
// nor the status bar that shows the selected entry's help.
void CompletionController::place() {
    const QPlainTextEdit* editor = FHost.editorWidget();
    // The list is aligned to the word's first character, not to the caret, so it stays put while
    // the user types.
    QTextCursor start(editor->document()->findBlockByNumber(FWord.start.y()));
    start.setPosition(start.block().position() + std::max(0, FWord.start.x()));
    const QRect caret = editor->cursorRect(start);
    const QWidget* status = FWindow->findChild<QWidget*>(QStringLiteral("pStatus"));
    TCompletionPlaceInput in;
    in.wordTopLeft = editor->viewport()->mapTo(FWindow, caret.topLeft());
    in.clientWidth = FWindow->width();
    in.areaTop = editor->mapTo(FWindow, QPoint(0, 0)).y();
    // The status bar's top is the lower limit when the bar is shown; otherwise the window's height
    // is.
    in.areaBottom = status && status->isVisible() ? status->mapTo(FWindow, QPoint(0, 0)).y()
                                                  : FWindow->height();
    in.editorFontPixelHeight = QFontInfo(editor->font()).pixelSize();
    in.lineSpacing = AppOptions.LineSpacing;
    in.rowHeight = FList->rowHeight();
    in.frame = 2 * FList->frameWidth();
    in.width = FList->wantedWidth();
    in.entryCount = int(FList->entries().size());
    in.prefixLength = int(FWord.text.size());
    in.local = FWord.local;
    FList->setGeometry(placeCompletionList(in).rect);
    FList->scrollToItem(FList->currentItem());
}

void CompletionController::hide(bool delayed) {
    // A delayed hide clears the flag at once, so keys go straight to the editor, and the timer
    // hides the widget 100 ms later.
    if (delayed) {
        AppOptions._CodeComplVisible = false;
        FHideTimer->start();
        return;
    }
    FHideTimer->stop();
    const bool wasVisible = FList->isVisible();
    FList->hide();
    AppOptions._CodeComplVisible = false;
    FWord.start = QPoint(-1, -1);
    FWord.end = -1;
    FWord.text.clear();
    // onClosed runs only when the list was really visible and a sheet is shown.
    if (wasVisible && FHost.shownSheet() >= 0 && onClosed) onClosed();
}

// The status tells what the entry under the mouse, or else the selected
// one, is.
void CompletionController::showEntryHelp() {
    if (!FList->isVisible()) return;
    const auto& entries = FList->entries();
    const int hovered = FList->hoveredRow();
    // A hovered row outside the entries falls back to the selected entry.
    const TCompletionEntry* entry = hovered >= 0 && hovered < int(entries.size())
                                        ? &entries[size_t(hovered)]
                                        : FList->selectedEntry();
    if (entry && entry->node && !entry->node->_descr.isEmpty())
        FHost.showStatus(u' ' + QString(entry->node->_descr).replace(u'\n', u' ') + u' ');
    else
        FHost.showStatus(QString());
}

// The chosen entry replaces the typed word: a library entry as the library
// inserts it, a name of the document as it is, a function's caret between
// its parentheses.
void CompletionController::choose() {
    const TCompletionEntry* selected = FList->selectedEntry();
    // A y below 0 means hide has reset the word, so there is nothing to replace.
    if (!selected || FWord.start.y() < 0) {
        hide(false);
        return;
    }
    const TCompletionEntry entry = *selected;
    QPlainTextEdit* editor = FHost.editorWidget();
    const QTextBlock block = editor->document()->findBlockByNumber(FWord.start.y());
    const int length = int(block.text().size());
    QTextCursor word(block);
    // Both ends are clamped to the line, and the end is kept no smaller than the start. For
    // example, a start of 5 and an end of 9 on a 7-character line select columns 5 to 7.
    word.setPosition(block.position() + std::clamp(FWord.start.x(), 0, length));
    word.setPosition(block.position() + std::clamp(FWord.end, FWord.start.x(), length),
                     QTextCursor::KeepAnchor);
    const TVSheet* sheet = FHost.document().GetSheet(FHost.shownSheet());
    FHost.placeCursor(word);
    // On a plain-text sheet every entry goes in as text. Elsewhere a library entry goes to
    // onInsertLibraryItem, and for snippets, samples and documents the word is removed first.
    if (entry.node && !(sheet && sheet->PlainText)) {
        const TVLibInfoKind kind = entry.node->kind;
        if (kind == likSnippet || kind == likSample || kind == likDocument)
            editor->textCursor().removeSelectedText();
        hide(false);
        if (onInsertLibraryItem) onInsertLibraryItem(entry.node);
        return;
    }
    // A name of the document, or a file name on a list sheet, goes in as
    // text: the name before "=" of "rate = 0.05".
    QString name = entry.text;
    if (!entry.node && name.contains(u'=')) name = name.section(u'=', 0, 0);
    name = name.trimmed();
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(name);
    // For a name such as "sqrt()" the caret steps back one place, between the parentheses.
    if (name.contains(QLatin1String("()"))) cursor.movePosition(QTextCursor::Left);
    editor->setTextCursor(cursor);
    hide(false);
    FWord.local = false;
    if (!(sheet && sheet->PlainText) && onInserted) onInserted();
}

bool CompletionController::keyDown(QKeyEvent* event) {
    if (!isOpen()) return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        FList->moveSelection(event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page step is twice the number of visible rows; with 8 rows shown it moves 16.
        const int page = 2 * FList->visibleRows();
        FList->moveSelection(event->key() == Qt::Key_PageUp ? -page : page);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return true;
    case Qt::Key_Escape:
        hide(false);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // The key still goes to the editor (false is returned), and the word's end shrinks by one
        // for the deleted character.
        --FWord.end;
        return false;
    default:
        break;
    }
    const bool decimalKey = event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma;
    // A keypad decimal key closes the list and passes the key on to the editor.
    if (decimalKey && (event->modifiers() & Qt::KeypadModifier)) {
        hide(false);
        return false;
    }
    const QString typed = event->text();
    // A printable character typed without Ctrl at or past the word's end lengthens the word by
    // one, and the key still goes to the editor.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(mods & Qt::ControlModifier) &&
        FHost.editorWidget()->textCursor().positionInBlock() >= FWord.end)
        ++FWord.end;
    return false;
}

bool CompletionController::wheel(QWheelEvent* event) {
    if (!isOpen()) return false;
    // A wheel notch of 120 with 20-pixel rows gives 6 rows. Wheeling up gives a positive delta, so
    // the selection moves up.
    const int rows = event->angleDelta().y() / std::max(1, FList->rowHeight());
    FList->moveSelection(-rows);
    return true;
}

// Off the word (another line, before its start, or a selection past its
// end) the list goes; otherwise it follows the word.
void CompletionController::caretMoved() {
    if (!isOpen()) return;
    const QTextCursor caret = FHost.editorWidget()->textCursor();
    const int column = caret.positionInBlock();
    // The selection's length is added to the caret column, so a selection reaching past FWord.end
    // also leaves the word.
    const int selected = caret.selectionEnd() - caret.selectionStart();
    if (caret.blockNumber() != FWord.start.y() || column < FWord.start.x() ||
        column + selected > FWord.end) {
        hide(true);
        return;
    }
    // While the caret is still inside the word, the entries follow the prefix typed so far.
    build();
}
