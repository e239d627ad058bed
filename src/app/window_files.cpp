#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "core/base/keywords.h"
#include "core/base/text_lines.h"
#include "core/calc/used_files.h"
#include "engine/file_utils.h"
#include "engine/path_utils.h"
#include "panels/chart_commands.h"
#include "panels/named_items.h"
#include "panels/ui_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTextBlock>

namespace {

QString withoutAccelerator(QString caption) {
    caption.remove(QLatin1Char('&'));
    return caption;
}

// Where a file dialog starts: the document's folder, or the documents
// folder for an unnamed document.
QString documentFolder(const QString& fileName) {
    return fileName.isEmpty() ? AppOptions.FolderDocs : QFileInfo(fileName).absolutePath();
}

// Where a save into a library folder starts: the document's own folder when
// it lies inside the target folder, else the target folder; with the
// document's name.
QString libraryStartPath(const QString& fileName, const QString& folder) {
    const QString start =
        !fileName.isEmpty() && IsInFolderOf(fileName, folder) ? documentFolder(fileName) : folder;
    return QDir(start).filePath(QFileInfo(fileName).fileName());
}

} // namespace

void TfrmVexal::connectFileCommands() {
    connect(miFile, &QMenu::aboutToShow, this, [this] { rebuildRecentFilesMenu(); });
    connect(miEdit, &QMenu::aboutToShow, this, [this] { updateDefaultUsedFilesItems(); });
    connect(pumMain, &QMenu::aboutToShow, this, [this] { updateDefaultUsedFilesItems(); });
}

void TfrmVexal::addDefaultUsedFilesItems(QMenu* menu) {
    miAddToDefUSEs = addItem(menu, QStringLiteral("miAddToDefUSEs"));
    miRemoveFromDefUSEs = addItem(menu, QStringLiteral("miRemoveFromDefUSEs"));
    QMenu* lists = addSubmenu(menu, QStringLiteral("miDefUSEs"));
    miLoadDefUSEs = addItem(lists, QStringLiteral("miLoadDefUSEs"));
    miSaveDefUSEs = addItem(lists, QStringLiteral("miSaveDefUSEs"));
    const auto caretFileId = [this] { return UsedFileId(UsedFileOfLine(reInput->caretLine())); };
    connect(miAddToDefUSEs, &QAction::triggered, this, [caretFileId] {
        const QString id = caretFileId();
        if (!id.isEmpty() && !DefaultUsedFiles.contains(id)) DefaultUsedFiles.append(id);
    });
    connect(miRemoveFromDefUSEs, &QAction::triggered, this,
            [caretFileId] { DefaultUsedFiles.removeAll(caretFileId()); });
    connect(miLoadDefUSEs, &QAction::triggered, this, [this] { loadDefaultUsedFilesList(); });
    connect(miSaveDefUSEs, &QAction::triggered, this, [this] { saveDefaultUsedFilesList(); });
}

// The two items show only on a line that names a used file.
void TfrmVexal::updateDefaultUsedFilesItems() {
    const bool names = SheetPageShown() && !UsedFileOfLine(reInput->caretLine()).isEmpty();
    miAddToDefUSEs->setVisible(names);
    miRemoveFromDefUSEs->setVisible(names);
    const TVSheet* sheet = FDocument->GetSheet(FDocument->ActiveSheetIndex());
    miSaveDefUSEs->setEnabled(SheetPageShown() && sheet && sheet->PlainText);
}

QString TfrmVexal::UsedFileOfLine(int line) const {
    if (line < 0 || line >= reInput->lineCount()) return {};
    const QString input = lineInput(reInput->lineText(line), AppOptions.ResultChar).trimmed();
    if (!input.startsWith(QLatin1String("use "), Qt::CaseInsensitive)) return {};
    return input.mid(4).trimmed();
}

void TfrmVexal::showMessage(const QString& text, QMessageBox::Icon icon) {
    Dialogs.message(icon, applicationTitle(), text, QMessageBox::Ok);
}

bool TfrmVexal::AskToSaveChanges() {
    if (!FModified) return true;
    const QString name = FFileName.isEmpty() ? uiText(QStringLiteral("str_untitled"))
                                             : QFileInfo(FFileName).completeBaseName();
    const auto answer = Dialogs.message(QMessageBox::Question, applicationTitle(),
                                        uiText(QStringLiteral("msg_savechanges")).arg(name),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        acSaveExecute();
        return !FModified;
    }
    return answer == QMessageBox::No;
}

// After a new or loaded document: its active sheet is shown and calculated,
// and the document starts unmodified.
void TfrmVexal::showLoadedDocument() {
    FCurrentPage = FDocument->ActiveSheetIndex();
    RebuildSheetTabs();
    FRecalc->setLoading(false);
    ShowPage(FDocument->ActiveSheetIndex());
    recalculateNow();
    SetModified(false);
}

void TfrmVexal::acNewExecute() {
    if (AskToSaveChanges()) newDocument();
}

// Ctrl+W. One document lives in the window: closing it leaves a new empty
// one in its place, after the question about unsaved changes. Where it
// stood (sheet, selection, scroll) is kept for reopening it.
void TfrmVexal::acCloseDocumentExecute() {
    if (!AskToSaveChanges()) return;
    if (!FFileName.isEmpty() && SheetPageShown()) {
        StoreEditorToSheet();
        const int index = FDocument->ActiveSheetIndex();
        const TVSheet* sheet = FDocument->GetSheet(index);
        FClosedPlace = {FFileName, index, sheet->SelStart, sheet->SelLength,
                        sheet->FirstVisibleLine};
    }
    newDocument();
}

// Ctrl+Shift+T: the document last closed or replaced is the first of the
// recent files that is not the open one and still exists.
QString TfrmVexal::lastClosedDocument() const {
    for (const QString& path : std::as_const(RecentFiles))
        if (path.compare(FFileName, Qt::CaseInsensitive) != 0 && QFileInfo(path).isFile())
            return path;
    return {};
}

void TfrmVexal::acReopenDocumentExecute() {
    const QString name = lastClosedDocument();
    if (name.isEmpty()) return;
    OpenDocument(name);
    if (FFileName.isEmpty() || FFileName != FClosedPlace.fileName) return;
    TVSheet* sheet = FDocument->GetSheet(FClosedPlace.sheet);
    if (!sheet) return;
    sheet->SelStart = FClosedPlace.selStart;
    sheet->SelLength = FClosedPlace.selLength;
    sheet->FirstVisibleLine = FClosedPlace.firstVisibleLine;
    ShowPage(FClosedPlace.sheet);
}

// A fresh document, with the default used files on its first sheet: on a
// hidden first sheet of its own when the destination says so.
void TfrmVexal::newDocument() {
    FRecalc->cancel();
    FRecalc->setLoading(true);
    FDocument->Clear(true);
    FProposedFileName.clear();
    SetFileName(QString());
    if (!DefaultUsedFiles.isEmpty()) {
        if (AppOptions.AddUSEsDest == audBottomOfHidden ||
            AppOptions.AddUSEsDest == audTopOfHidden) {
            FDocument->GetSheet(0)->HiddenFlag = true;
            FDocument->Sheets()[0].Name = uiText(QStringLiteral("str_sheet_first_hidden"));
            const int second = FDocument->AddSheet();
            FDocument->Sheets()[size_t(second)].Name =
                uiText(QStringLiteral("str_sheet")) + QStringLiteral(" 1");
            FDocument->SetActiveSheetIndex(second);
        }
        QStringList lines;
        for (const QString& name : DefaultUsedFiles)
            lines.append(QStringLiteral("use ") + name);
        FDocument->GetSheet(0)->setLines(lines);
    }
    showLoadedDocument();
}

// A document that could not be read is said once, with its name; true when
// it was refused. The window words the folder and size refusals itself; an
// unreadable file shows the system's message.
bool TfrmVexal::refusedToLoad(const QString& name, const FileResult& read) {
    if (read) return false;
    QString reason = read.error;
    if (read.failure == FileFailure::TooLarge)
        reason =
            uiText(QStringLiteral("msg_filetoolarge")).arg(maxDocumentFileSize / (1024 * 1024));
    else if (read.failure == FileFailure::Folder)
        reason = uiText(QStringLiteral("msg_fileisfolder"));
    showMessage(reason + QStringLiteral("\n\n") + name, QMessageBox::Critical);
    return true;
}

void TfrmVexal::OpenDocument(const QString& fileName, bool asCopy, const QString& proposedName) {
    if (!AskToSaveChanges()) return;
    FProposedFileName = proposedName;
    QString name = fileName;
    if (name.isEmpty()) {
        name = Dialogs.openFileName(withoutAccelerator(action("acOpen")->text()),
                                    documentFolder(FFileName), documentFilter());
        if (name.isEmpty()) return;
    }
    // A file that cannot be read leaves the open document as it is; every
    // document opened from a name the user gave (Open, the command line, a
    // double-click in the file manager) is refused over the size limit.
    QByteArray bytes;
    if (refusedToLoad(name, readDocumentFile(name, bytes))) return;
    FRecalc->cancel();
    FRecalc->setLoading(true);
    FDocument->loadFromBytes(bytes);
    SetFileName(asCopy ? QString() : QFileInfo(name).absoluteFilePath());
    UpdateWindowTitle();
    showLoadedDocument();
    if (!FDocument->StoredRatesError().isEmpty())
        showMessage(FDocument->StoredRatesError() + u'.', QMessageBox::Warning);
}

// Ctrl+S. A list sheet saves as its list when the user says so.
void TfrmVexal::acSaveExecute() {
    const TVSheet* sheet = FDocument->GetSheet(FDocument->ActiveSheetIndex());
    if (SheetPageShown() && sheet && sheet->PlainText &&
        FDocument->sheetName(FDocument->ActiveSheetIndex()) ==
            captionOf(QStringLiteral("miDefUSEs"))) {
        const auto answer = Dialogs.cautiousQuestion(
            applicationTitle(), uiText(QStringLiteral("msg_savepageasDefUSEs")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) saveDefaultUsedFilesList();
        if (answer != QMessageBox::No) return;
    }
    if (SheetPageShown() && sheet && sheet->PlainText &&
        FDocument->sheetName(FDocument->ActiveSheetIndex()) ==
            captionOf(QStringLiteral("miIgnoreList"))) {
        const auto answer = Dialogs.cautiousQuestion(
            applicationTitle(), uiText(QStringLiteral("msg_savepageasIgnores")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) saveIgnoreList();
        if (answer != QMessageBox::No) return;
    }
    // Any other plain-text sheet may be a toolbar being edited.
    const QString listName = FDocument->sheetName(FDocument->ActiveSheetIndex());
    if (shownListSheet() >= 0 && listName != captionOf(QStringLiteral("miDefUSEs")) &&
        listName != captionOf(QStringLiteral("miIgnoreList"))) {
        const auto answer = Dialogs.cautiousQuestion(
            applicationTitle(), uiText(QStringLiteral("msg_savepageasToolbar")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) miSaveAsToolbarClick();
        if (answer != QMessageBox::No) return;
    }
    if (FFileName.isEmpty()) {
        acSaveAsExecute();
        return;
    }
    saveDocumentAs(FFileName);
}

// Writes the document; a failure is shown with the system's message and
// leaves the document modified. The file on disk is replaced only by a
// complete new one.
bool TfrmVexal::saveDocumentAs(const QString& fileName) {
    if (SheetPageShown()) StoreEditorToSheet();
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        showMessage(uiText(QStringLiteral("msg_cannotcreatefolder")) + QStringLiteral("\n\n") +
                        folder,
                    QMessageBox::Critical);
        return false;
    }
    QString error;
    if (!FDocument->SaveToFile(fileName, &error)) {
        showMessage(error + QStringLiteral("\n\n") + fileName, QMessageBox::Critical);
        return false;
    }
    SetModified(false);
    return true;
}

void TfrmVexal::acSaveAsExecute() {
    const QString start =
        saveStartFolder(FFileName) +
        (FFileName.isEmpty() ? FProposedFileName : QFileInfo(FFileName).fileName());
    const QString name = Dialogs.saveFileName(withoutAccelerator(action("acSaveAs")->text()), start,
                                              documentFilter());
    if (name.isEmpty()) return;
    SetFileName(QFileInfo(name).absoluteFilePath());
    acSaveExecute();
}

// Save as snippet, sample or declaration: the dialog starts in the target
// folder (or the document's own folder inside it).
void TfrmVexal::saveIntoLibraryFolder(QAction* action, const QString& folder) {
    // The user's library of an installed copy exists after its first use.
    QDir().mkpath(folder);
    const QString name = Dialogs.saveFileName(
        withoutAccelerator(action->text()), libraryStartPath(FFileName, folder), documentFilter());
    if (name.isEmpty()) return;
    SetFileName(QFileInfo(name).absoluteFilePath());
    acSaveExecute();
    libraryStale();
}

// F6: the selected text alone into a snippet file; the document keeps its
// name and state.
void TfrmVexal::acSaveSelAsSnippetExecute() {
    if (!SheetPageShown() || !reInput->textCursor().hasSelection()) return;
    const QString name = Dialogs.saveFileName(
        action("acSaveSelAsSnippet")->statusTip(),
        libraryStartPath(FFileName, AppOptions.FolderSnippets), documentFilter());
    if (name.isEmpty()) return;
    QString text = reInput->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (!WriteTextFile(text, name, TextEncoding::Utf8, true)) {
        showMessage(uiText(QStringLiteral("msg_cannotwritefile")) + QStringLiteral("\n\n") + name,
                    QMessageBox::Critical);
        return;
    }
    libraryStale();
}

void TfrmVexal::rebuildRecentFilesMenu() {
    miRecentFiles->clear();
    for (const QString& path : std::as_const(RecentFiles)) {
        QAction* item = miRecentFiles->addAction(QFileInfo(path).completeBaseName());
        item->setStatusTip(path);
        item->setToolTip(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenDocument(path); });
    }
    miRecentFiles->setEnabled(!RecentFiles.isEmpty());
}

// Ctrl+Enter: the file the selection or the word at the caret names opens
// (in a second window when so set); on an empty spot "~~1" is typed.
void TfrmVexal::acOpenFileAtCursorExecute() {
    if (!SheetPageShown()) return;
    const int line = reInput->caretLine();
    const QString input = lineInput(reInput->lineText(line), AppOptions.ResultChar).trimmed();
    if (input.compare(QLatin1String("use"), Qt::CaseInsensitive) == 0 ||
        (input.startsWith(QLatin1String("use "), Qt::CaseInsensitive) &&
         UsedFileOfLine(line).isEmpty())) {
        SelectUsedFile();
        return;
    }
    if (IsChartLine(input)) {
        FCharts->ChartAtLine();
        return;
    }

    const EditorState state = reInput->state();
    const bool hadSelection = reInput->textCursor().hasSelection();
    if (!hadSelection) SelectWordAtCaret(true);
    QString selected = reInput->textCursor().selectedText().trimmed();
    const bool anyWord = !selected.isEmpty();
    QString target = anyWord ? ResolveUsedFile(selected) : QString();
    reInput->restoreState(state);

    if (!target.isEmpty() && QFileInfo(target).isFile()) {
        target = QFileInfo(target).absoluteFilePath();
        if (AppOptions.OpenAtCursorInNewWindow) {
            StoreEditorToSheet();
            saveSettings();
            QProcess::startDetached(QCoreApplication::applicationFilePath(), {target});
        } else {
            OpenDocument(target);
        }
    } else if (!hadSelection && !anyWord) {
        reInput->textCursor().insertText(QStringLiteral("~~1"));
    } else if (!hadSelection) {
        // A word that names no file: the chart popup, for the block it stands in.
        FCharts->ShowChartsMenu(true);
    }
}

// A list as a plain-text sheet of its own, shown for editing.
void TfrmVexal::showListSheet(const QString& name, const QString& text) {
    recalculateNow();
    const int index = AddSheet(name);
    FDocument->GetSheet(index)->PlainText = true;
    ShowPage(index);
    reInput->setText(text);
    FRecalc->schedule();
}

// The shown sheet when it is a plain-text list; -1 otherwise.
int TfrmVexal::shownListSheet() const {
    const int index = FDocument->ActiveSheetIndex();
    const TVSheet* sheet = FDocument->GetSheet(index);
    return SheetPageShown() && sheet && sheet->PlainText ? index : -1;
}

// The list sheet goes once its lines are taken.
void TfrmVexal::closeListSheet(int index) {
    FRecalc->cancel();
    FDocument->DeleteSheet(index);
    FDocument->SetActiveSheetIndex(std::max(0, index - 1));
    RebuildSheetTabs();
    FCurrentPage = -1;
    ShowPage(FDocument->ActiveSheetIndex());
}

// The default used files as a plain-text sheet of "use" lines.
void TfrmVexal::loadDefaultUsedFilesList() {
    QString text;
    for (const QString& name : std::as_const(DefaultUsedFiles))
        text += QStringLiteral("use ") + name + QLatin1Char('\n');
    showListSheet(captionOf(QStringLiteral("miDefUSEs")), text);
}

// The list sheet's "use" lines become the default used files, and the
// sheet goes.
void TfrmVexal::saveDefaultUsedFilesList() {
    const int index = shownListSheet();
    if (index < 0) return;
    QStringList names;
    for (int i = 0; i < reInput->lineCount(); ++i) {
        const QString name = UsedFileOfLine(i);
        if (!name.isEmpty()) names.append(UsedFileId(name));
    }
    DefaultUsedFiles = names;
    closeListSheet(index);
}
