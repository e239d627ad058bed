// The function library in the window: the panel and its menu form,
// inserting entries, the ignore list and the used-file chooser.
#include "app/vexal_application.h"
#include "app/vexal_window.h"
#include "core/calc/calc_today.h"
#include "core/calc/used_files.h"
#include "core/library/library_use.h"
#include "core/money/currency_library.h"
#include "core/money/unit_library.h"
#include "engine/path_utils.h"
#include "panels/library_menu.h"
#include "panels/library_panel.h"
#include "panels/named_items.h"
#include "panels/status_bar_controller.h"
#include "panels/toolbar_controller.h"
#include "panels/toolbar_panel.h"
#include "panels/ui_texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTextBlock>

void TfrmVexal::connectLibrary() {
    FLibrary->onInsert = [this](TVLibInfo* node) { InsertLibraryItem(node); };
    FLibrary->onClose = [this] { acSuggestExecute(false); };
    FLibrary->onAddToIgnoreList = [this](TVLibInfo* node) { addToIgnoreList(node); };
    FLibrary->onLoadIgnoreList = [this] { loadIgnoreList(); };
    FLibraryMenu = std::make_unique<LibraryMenu>(*this, *FLibrary, this);
    FLibraryMenu->onInsert = [this](TVLibInfo* node) { InsertLibraryItem(node); };
}

// Builds the library while the status field says so; the previous status
// comes back afterwards, whatever happens. Library files that cannot be
// read are said once each, not at every build; a build that fails is said
// and tried again when the library is next shown.
void TfrmVexal::buildLibrary() {
    QLabel* status = FStatus->messageLabel();
    const QString previous = status->text();
    status->setText(uiText(QStringLiteral("pg_loadinglibrary")));
    status->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList unread;
    QString failure;
    try {
        unread = FLibrary->build();
    } catch (const std::exception& error) {
        AppOptions._SuggestionLoaded = false;
        failure = failureText(QString::fromUtf8(error.what()));
    }
    QApplication::restoreOverrideCursor();
    status->setText(previous);
    if (AppOptions.LibraryAsMenu) FLibraryMenu->rebuild();
    if (!failure.isEmpty()) showMessage(failure, QMessageBox::Critical);
    QStringList unsaid;
    for (const QString& file : std::as_const(unread))
        if (!FUnreadLibraryFilesShown.contains(file)) unsaid.append(file);
    if (unsaid.isEmpty()) return;
    FUnreadLibraryFilesShown.append(unsaid);
    showMessage(uiText(QStringLiteral("msg_librarynotread")).arg(unsaid.join(u'\n')),
                QMessageBox::Warning);
}

// The library changed on disk or in the settings: built again at once when
// it is on screen, else when it is next shown.
void TfrmVexal::libraryStale() {
    AppOptions._SuggestionLoaded = false;
    if (pSuggest->isVisible()) buildLibrary();
}

// F11, Alt+G, the status-bar icon and the home page open the panel, or move
// to its search box; the same command from the search box, or the close
// label (fromCommand false), hides it.
void TfrmVexal::acSuggestExecute(bool fromCommand) {
    if (AppOptions.LibraryAsMenu) {
        if (!AppOptions._SuggestionLoaded) buildLibrary();
        FLibraryMenu->rebuild();
        FLibraryMenu->popup(true);
        return;
    }
    const bool visible = pSuggest->isVisible();
    if (!visible || (fromCommand && !FLibrary->btnedSearch->hasFocus())) {
        if (!visible || !AppOptions._SuggestionLoaded) {
            // Never narrower than its captions need, whatever width was
            // kept; room is kept for the editor, or the home page's actions.
            const int minimum = FLibrary->minimumPanelWidth();
            constexpr int editorMinimum = 140;
            constexpr int homeActions = 200;
            const int room = pMain->width() - 2 * editorMinimum - homeActions;
            const int width = std::max(minimum, std::min(AppOptions.SuggestPnlSize, room));
            if (FToolbar->panel()->isVisible() && FToolbar->panel()->dockedRight())
                FToolbar->panel()->hide();
            pSuggest->show();
            splSuggest->setSizes({std::max(editorMinimum, splSuggest->width() - width), width});
            if (!AppOptions._SuggestionLoaded) buildLibrary();
        }
        FLibrary->btnedSearch->setFocus();
        return;
    }
    AppOptions.SuggestPnlSize = pSuggest->width();
    pSuggest->hide();
    if (SheetPageShown())
        reInput->setFocus();
    else
        pHomePage->setFocus();
}

LibraryPanel& TfrmVexal::libraryPanel() {
    return *FLibrary;
}

// What inserting an entry does depends on its kind; a folder that only
// groups others inserts nothing and gives false.
bool TfrmVexal::InsertLibraryItem(TVLibInfo* node) {
    if (!node || !node->insertable()) return false;
    LibraryUse.note(*node);
    if (!SheetPageShown() && node->kind != likSample && node->kind != likDocument)
        ShowPage(FDocument->ActiveSheetIndex());
    const TVSheet* sheet = FDocument->GetSheet(FCurrentPage);
    if (SheetPageShown() && sheet && sheet->PlainText) {
        reInput->textCursor().insertText(node->id);
        reInput->setFocus();
        return true;
    }
    const QString before = reInput->text();
    switch (node->kind) {
    case likFunction:
        if (node->nameSpace == QLatin1String("totals"))
            reInput->textCursor().insertText(node->id);
        else
            insertFunctionCall(node->id);
        break;
    case likOperator:
    case likUnit:
    case likCurrency:
        reInput->textCursor().insertText(node->id);
        break;
    case likSnippet:
        insertSnippet(*node);
        break;
    case likSample:
        OpenDocument(AppOptions.FolderDocs + node->_NamespaceFilePath() + node->id +
                         QStringLiteral(".vxlx"),
                     true, node->caption);
        return true;
    case likDocument:
        OpenDocument(node->id);
        return true;
    case likCommand:
        reInput->textCursor().insertText(node->id + u' ');
        break;
    case likConfig: {
        QString text = node->id + u'=';
        if (node->id.compare(QLatin1String("cfg.ref-date"), Qt::CaseInsensitive) == 0)
            text += calcToday().toString(QStringLiteral("yyyy-MM-dd"));
        reInput->textCursor().insertText(text);
        break;
    }
    case likFormula:
    case likConstant:
        insertDeclaration(*node);
        break;
    }
    if (reInput->text() != before || FRecalc->isPending()) recalcAfterCommand();
    if (SheetPageShown()) reInput->setFocus();
    return true;
}

// "name(" in place of an opening parenthesis after the caret; otherwise
// "name()" with the caret between the two, the character after the caret
// kept.
void TfrmVexal::insertFunctionCall(const QString& id) {
    detachEditorEvents();
    QTextCursor cursor = reInput->textCursor();
    const int end = cursor.selectionEnd();
    const QString text = reInput->toPlainText();
    const bool parenthesis = end < text.size() && text.at(end) == u'(';
    if (parenthesis) cursor.setPosition(end + 1, QTextCursor::KeepAnchor);
    cursor.insertText(parenthesis ? id + u'(' : id + QStringLiteral("()"));
    if (!parenthesis) cursor.movePosition(QTextCursor::Left);
    reInput->setTextCursor(cursor);
    attachEditorEvents();
    FRecalc->schedule();
}

// A snippet's first sheet goes below the caret's line (at its start when the
// line is blank), as whole lines.
void TfrmVexal::insertSnippet(const TVLibInfo& node) {
    insertSnippetFile(AppOptions.FolderDocs + node._NamespaceFilePath() + node.id +
                      QStringLiteral(".vxlx"));
}

// The first sheet of a document goes in below the caret's line, on a line
// of its own; false when there is no such file or its sheet is blank. A
// file there that cannot be read is said.
bool TfrmVexal::insertSnippetFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    TVDocument snippet;
    if (refusedToLoad(path, snippet.LoadFromFile(path))) return false;
    const TVSheet* first = snippet.GetSheet(0);
    if (!first) return false;
    const QString text = first->join(u'\n');
    if (text.trimmed().isEmpty()) return false;
    QTextCursor cursor = reInput->textCursor();
    cursor.clearSelection();
    if (!cursor.block().text().trimmed().isEmpty()) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("\n"));
    }
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.insertText(text + u'\n');
    reInput->setTextCursor(cursor);
    return true;
}

// A declaration inserts its name, and the "use" line of its file once: in
// the first hidden sheet or above the caret's line, by the used-file
// destination. A file entry inserts only the "use" line, or says that the
// file is used already.
void TfrmVexal::insertDeclaration(const TVLibInfo& node) {
    if (!node.isFolder) {
        QTextCursor cursor = reInput->textCursor();
        cursor.insertText(node.id);
        if (node.id.contains(QLatin1String("()"))) cursor.movePosition(QTextCursor::Left);
        reInput->setTextCursor(cursor);
    }
    if (node.nameSpace.isEmpty()) return;
    const QString editor = reInput->text();
    if (IsFileUsed(*FDocument, node.nameSpace, FCurrentPage, &editor)) {
        if (node.isFolder) {
            reInput->textCursor().removeSelectedText();
            showStatus(uiText(QStringLiteral("msg_alreadyused")));
        }
        return;
    }
    const QString caretLine = reInput->textCursor().block().text();
    const QString useLine = caretLine.startsWith(QLatin1String("use "), Qt::CaseInsensitive)
                                ? node.nameSpace
                                : QStringLiteral("use ") + node.nameSpace;
    if (node.isFolder) {
        reInput->textCursor().insertText(useLine);
        return;
    }
    const int hidden = FDocument->FirstHiddenSheet();
    const int target = hidden >= 0 ? hidden : 0;
    const bool intoHidden =
        AppOptions.AddUSEsDest == audBottomOfHidden || AppOptions.AddUSEsDest == audTopOfHidden;
    if (intoHidden && target != FCurrentPage) {
        TVSheet* sheet = FDocument->GetSheet(target);
        if (AppOptions.AddUSEsDest == audBottomOfHidden) {
            if (!sheet->isEmpty() && sheet->last().isEmpty())
                sheet->last() = useLine;
            else
                sheet->append(useLine);
            sheet->SelStart = -1;
        } else {
            sheet->prepend(useLine);
            sheet->SelStart += int(useLine.size()) + 1;
        }
        FRecalc->setMode(rmAllSheetsToCurrent);
        FRecalc->schedule();
        return;
    }
    const int start = reInput->selStart();
    const int length = reInput->selLength();
    QTextCursor lineStart = reInput->textCursor();
    lineStart.clearSelection();
    lineStart.movePosition(QTextCursor::StartOfBlock);
    lineStart.insertText(useLine + u'\n');
    reInput->setSelection(start + int(useLine.size()) + 1, length);
}

// "Use file ...": a file of the library (the shipped or the user's) or the
// documents folder is named by its name alone, any other by its full path.
void TfrmVexal::SelectUsedFile() {
    const QString file = Dialogs.openFileName(uiText(QStringLiteral("str_use_file_select")),
                                              AppOptions.FolderLibrary, documentFilter());
    if (file.isEmpty()) return;
    const bool known = IsInFolderOf(file, AppOptions.FolderLibrary) ||
                       IsInFolderOf(file, userLibraryFolder()) ||
                       IsInFolderOf(file, AppOptions.FolderDocs);
    QTextCursor cursor = reInput->textCursor();
    const QString input = cursor.block().text().section(AppOptions.ResultChar, 0, 0);
    cursor.setPosition(cursor.block().position() + int(input.size()));
    const QString name = known ? QFileInfo(file).completeBaseName() : file;
    cursor.insertText(input.endsWith(u' ') ? name : u' ' + name);
    reInput->setTextCursor(cursor);
    recalcAfterCommand();
}

void TfrmVexal::addToIgnoreList(TVLibInfo* node) {
    const QString entry = node ? ignoreListEntry(*node) : QString();
    if (entry.isEmpty()) return;
    if (addSortedUnique(IgnoreList, entry)) {
        saveSettings();
        LoadUnits();
        LoadCurrencies();
        AppOptions._SuggestionLoaded = false;
        if (pSuggest->isVisible()) FLibrary->removeNode(node);
    }
    FRecalc->setMode(rmAllSheetsToCurrent);
    recalcAfterCommand();
}

void TfrmVexal::loadIgnoreList() {
    showListSheet(captionOf(QStringLiteral("miIgnoreList")),
                  IgnoreList.isEmpty() ? QString() : IgnoreList.join(u'\n') + u'\n');
}

// The list sheet's lines become the ignore list, and the sheet goes.
void TfrmVexal::saveIgnoreList() {
    const int index = shownListSheet();
    if (index < 0) return;
    QStringList entries;
    for (int i = 0; i < reInput->lineCount(); ++i) {
        const QString entry = UsedFileId(reInput->lineText(i).trimmed());
        if (!entry.isEmpty()) entries.append(entry);
    }
    sortUnique(entries);
    IgnoreList = entries;
    closeListSheet(index);
    saveSettings();
    LoadUnits();
    LoadCurrencies();
    libraryStale();
    FRecalc->setMode(rmAllSheetsToCurrent);
    recalcAfterCommand();
}
