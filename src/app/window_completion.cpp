// Code completion in the window: the list under the word at the caret, its
// keys, its placement and choosing an entry.
#include "app/vexal_window.h"
#include "core/colors.h"
#include "core/completion_list.h"
#include "panels/completion_list_view.h"
#include "panels/library_panel.h"
#include "panels/named_items.h"
#include "panels/skin_colors.h"
#include "panels/status_bar_controller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QWheelEvent>

void TfrmVexal::createCompletionList() {
    lstSuggest = new CompletionListView(this);
    lstSuggest->onChoose = [this] { lstSuggestClick(); };
    lstSuggest->onHoverChanged = [this] { lstSuggestSelectItem(); };
    tmrHideSuggest = new QTimer(this);
    tmrHideSuggest->setInterval(100);
    tmrHideSuggest->setSingleShot(true);
    connect(tmrHideSuggest, &QTimer::timeout, this, [this] { HideCompletionList(false); });
    // Another program taking the focus closes the list.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive && lstSuggest->isVisible()) HideCompletionList(false);
    });
}

bool TfrmVexal::completionListOpen() const {
    return lstSuggest && lstSuggest->isVisible() && AppOptions._CodeComplVisible;
}

// Ctrl+Space completes from the library, Ctrl+Shift+Space from the
// document; either closes an open list. While the library panel is shown
// the keys belong to it unless the editor has the focus.
void TfrmVexal::acCodeCompletionExecute(bool local) {
    if (!SheetPageShown() || (pSuggest->isVisible() && !reInput->hasFocus())) return;
    if (lstSuggest->isVisible()) {
        HideCompletionList(false);
        return;
    }
    FCCLocal = local;
    ShowCompletionList();
}

void TfrmVexal::ShowCompletionList() {
    const QTextCursor caret = reInput->textCursor();
    const QTextBlock block = caret.block();
    const TCCWord word = completionWordAt(block.text(), caret.positionInBlock());
    FCCStart = QPoint(word.start, block.blockNumber());
    FCCEnd = word.end;
    FCCText = word.text;

    QFont font = pHomePage->font();
    const int base = font.pointSize() > 0 ? font.pointSize() : 9;
    font.setPointSize(std::max(1, completionFontSize(base, AppOptions.Zoom)));
    const TColor background =
        MixColors(AppOptions.Skin.appBackground,
                  MixColors(AppOptions.Skin.appBackground, AppOptions.Skin._thinDivider));
    lstSuggest->applySkin(font, toQColor(background));
    lstSuggest->setRowHeight(completionRowHeight(QFontInfo(font).pixelSize()));

    if (!AppOptions._SuggestionLoaded) buildLibrary();
    FCCNames.clear();
    if (FCCLocal)
        FCCNames =
            localCompletionNames(*FDocument, FCurrentPage, reInput->toPlainText().split(u'\n'));
    BuildCompletionList();
    if (lstSuggest->entries().empty()) {
        HideCompletionList(false);
        return;
    }
    placeCompletionList();
    lstSuggest->show();
    lstSuggest->raise();
    AppOptions._CodeComplVisible = true;
    lstSuggestSelectItem();
}

// The entries for the word's part before the caret, read again while the
// list is open; an open list takes their size.
void TfrmVexal::BuildCompletionList() {
    const bool open = lstSuggest->isVisible();
    if (open) {
        const QTextCursor caret = reInput->textCursor();
        FCCText = completionPrefixAt(caret.block().text(), caret.positionInBlock());
    }
    const TVSheet* sheet = FDocument->GetSheet(FCurrentPage);
    const TCompletionSource source = completionSourceFor(
        sheet, FDocument->sheetName(FCurrentPage),
        {captionOf(QStringLiteral("miDefUSEs")), captionOf(QStringLiteral("miIgnoreList"))},
        FCCLocal);
    lstSuggest->setEntries(
        ::BuildCompletionList(source, FCCText, libraryPanel().model(), FCCNames));
    if (!open) return;
    if (lstSuggest->entries().empty()) {
        HideCompletionList(false);
        return;
    }
    placeCompletionList();
    lstSuggestSelectItem();
}

// Under the word's first character, or above its line when it fits only
// there; within the editor's height, so it covers neither the sheet tabs
// nor the status bar that shows the selected entry's help.
void TfrmVexal::placeCompletionList() {
    QTextCursor start(reInput->document()->findBlockByNumber(FCCStart.y()));
    start.setPosition(start.block().position() + std::max(0, FCCStart.x()));
    const QRect caret = reInput->cursorRect(start);
    TCompletionPlaceInput in;
    in.wordTopLeft = reInput->viewport()->mapTo(this, caret.topLeft());
    in.clientWidth = width();
    in.areaTop = reInput->mapTo(this, QPoint(0, 0)).y();
    const QWidget* status = FStatus->widget();
    in.areaBottom = status->isVisible() ? status->mapTo(this, QPoint(0, 0)).y() : height();
    in.editorFontPixelHeight = QFontInfo(reInput->font()).pixelSize();
    in.lineSpacing = AppOptions.LineSpacing;
    in.rowHeight = lstSuggest->rowHeight();
    in.frame = 2 * lstSuggest->frameWidth();
    in.width = lstSuggest->wantedWidth();
    in.entryCount = int(lstSuggest->entries().size());
    in.prefixLength = int(FCCText.size());
    in.local = FCCLocal;
    const TCompletionPlace place = ::placeCompletionList(in);
    lstSuggest->setGeometry(place.rect);
    FCCAbove = place.above;
    lstSuggest->scrollToItem(lstSuggest->currentItem());
}

// Delayed: the list goes 100 ms later, so a click on it still counts.
void TfrmVexal::HideCompletionList(bool delayed) {
    if (!lstSuggest) return;
    if (delayed) {
        AppOptions._CodeComplVisible = false;
        tmrHideSuggest->start();
        return;
    }
    tmrHideSuggest->stop();
    const bool wasVisible = lstSuggest->isVisible();
    lstSuggest->hide();
    AppOptions._CodeComplVisible = false;
    FCCStart = QPoint(-1, -1);
    FCCEnd = -1;
    FCCText.clear();
    if (wasVisible && SheetPageShown()) showCaretStatus();
}

// The status field tells what the entry under the mouse, or else the
// selected one, is.
void TfrmVexal::lstSuggestSelectItem() {
    if (!lstSuggest->isVisible()) return;
    const auto& entries = lstSuggest->entries();
    const int hovered = lstSuggest->hoveredRow();
    const TCompletionEntry* entry = hovered >= 0 && hovered < int(entries.size())
                                        ? &entries[size_t(hovered)]
                                        : lstSuggest->selectedEntry();
    if (entry && entry->node && !entry->node->_descr.isEmpty())
        FStatus->showMessage(u' ' + QString(entry->node->_descr).replace(u'\n', u' ') + u' ');
    else
        FStatus->showMessage(QString());
}

// The chosen entry replaces the typed word: a library entry as the library
// inserts it, a name of the document as it is, a function's caret between
// its parentheses.
void TfrmVexal::lstSuggestClick() {
    const TCompletionEntry* selected = lstSuggest->selectedEntry();
    if (!selected || FCCStart.y() < 0) {
        HideCompletionList(false);
        return;
    }
    const TCompletionEntry entry = *selected;
    const QTextBlock block = reInput->document()->findBlockByNumber(FCCStart.y());
    const int length = int(block.text().size());
    QTextCursor word(block);
    word.setPosition(block.position() + std::clamp(FCCStart.x(), 0, length));
    word.setPosition(block.position() + std::clamp(FCCEnd, FCCStart.x(), length),
                     QTextCursor::KeepAnchor);
    const TVSheet* sheet = FDocument->GetSheet(FCurrentPage);
    detachEditorEvents();
    reInput->setTextCursor(word);
    attachEditorEvents();
    if (entry.node && !(sheet && sheet->PlainText)) {
        const TVLibInfoKind kind = entry.node->kind;
        if (kind == likSnippet || kind == likSample || kind == likDocument)
            reInput->textCursor().removeSelectedText();
        HideCompletionList(false);
        InsertLibraryItem(entry.node);
        return;
    }
    // A name of the document, or a file name on a list sheet, goes in as
    // text: the name before "=" of "rate = 0.05".
    QString name = entry.text;
    if (!entry.node && name.contains(u'=')) name = name.section(u'=', 0, 0);
    name = name.trimmed();
    QTextCursor cursor = reInput->textCursor();
    cursor.insertText(name);
    if (name.contains(QLatin1String("()"))) cursor.movePosition(QTextCursor::Left);
    reInput->setTextCursor(cursor);
    HideCompletionList(false);
    FCCLocal = false;
    if (!(sheet && sheet->PlainText)) recalcAfterCommand();
}

// Keys of the editor while the list is open; true when the key was used up.
bool TfrmVexal::completionKeyDown(QKeyEvent* event) {
    if (!completionListOpen()) return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        lstSuggest->moveSelection(event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int page = 2 * lstSuggest->visibleRows();
        lstSuggest->moveSelection(event->key() == Qt::Key_PageUp ? -page : page);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        lstSuggestClick();
        return true;
    case Qt::Key_Escape:
        HideCompletionList(false);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        --FCCEnd;
        return false;
    default:
        break;
    }
    const bool decimalKey = event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma;
    if (decimalKey && (event->modifiers() & Qt::KeypadModifier)) {
        HideCompletionList(false);
        return false;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(mods & Qt::ControlModifier) &&
        reInput->caretColumn() >= FCCEnd)
        ++FCCEnd;
    return false;
}

// The wheel over the editor moves the selection while the list is open.
bool TfrmVexal::completionWheel(QWheelEvent* event) {
    if (!completionListOpen()) return false;
    const int rows = event->angleDelta().y() / std::max(1, lstSuggest->rowHeight());
    lstSuggest->moveSelection(-rows);
    return true;
}

// After a caret move: off the word (another line, before its start, or a
// selection past its end) the list goes; otherwise it follows the word.
void TfrmVexal::completionCaretMoved() {
    if (!completionListOpen()) return;
    const QTextCursor caret = reInput->textCursor();
    const int column = caret.positionInBlock();
    const int selected = caret.selectionEnd() - caret.selectionStart();
    if (caret.blockNumber() != FCCStart.y() || column < FCCStart.x() ||
        column + selected > FCCEnd) {
        HideCompletionList(true);
        return;
    }
    BuildCompletionList();
}
