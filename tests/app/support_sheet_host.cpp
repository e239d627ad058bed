/*
 * Backs a SheetHost with one plain text editor on a test page and a document of its own. The
 * editor holds the shown sheet's lines until storeEditor, showSheet or showPage writes them back,
 * so the document lags behind typing. Commands are QActions made on demand and owned by the page.
 */
#include "support_sheet_host.h"

#include "core/settings/app_options.h"
#include "support_window.h"

#include <QAction>
#include <QVBoxLayout>

TestSheetHost::TestSheetHost() : FPage(std::make_unique<QWidget>()) {
    FLayout = new QVBoxLayout(FPage.get());
    FEditor = new QPlainTextEdit(FPage.get());
    FEditor->setObjectName(QStringLiteral("reInput"));
    // Wrapping is off, so each editor line is one sheet line.
    FEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    FLayout->addWidget(FEditor, 1);
    FPage->resize(640, 480);
}

void TestSheetHost::setSheets(const std::vector<std::pair<QString, QStringList>>& sheets) {
    FDocument.Sheets().clear();
    for (const auto& [name, lines] : sheets) {
        const int index = FDocument.AddSheet();
        FDocument.Sheets()[size_t(index)].Name = name;
        FDocument.GetSheet(index)->setLines(lines);
    }
    // Cleared first, so that showSheet does not store the old editor text into the new first
    // sheet.
    FShown = -1;
    showSheet(0);
}

QStringList TestSheetHost::sheetLines(int index) const {
    if (index == FShown) return FEditor->toPlainText().split(QLatin1Char('\n'));
    return FDocument.GetSheet(index)->lines();
}

QAction* TestSheetHost::addCommand(const QString& id) {
    QAction*& action = FCommands[id];
    if (!action) {
        action = new QAction(id, FPage.get());
        action->setObjectName(id);
    }
    return action;
}

int TestSheetHost::selectionStart() const {
    return FEditor->textCursor().selectionStart();
}

int TestSheetHost::selectionLength() const {
    const QTextCursor cursor = FEditor->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TestSheetHost::insertText(const QString& text) {
    FEditor->textCursor().insertText(text);
}

void TestSheetHost::storeEditor() {
    if (FShown >= 0) FDocument.GetSheet(FShown)->setLines(sheetLines(FShown));
}

bool TestSheetHost::showSheet(int index) {
    TVSheet* sheet = FDocument.GetSheet(index);
    if (!sheet) return false;
    // Showing a hidden sheet switches hidden pages on in the shared options, which SetUp resets
    // for every test.
    if (sheet->HiddenFlag) AppOptions.ShowHiddenPages = true;
    storeEditor();
    FShown = index;
    FDocument.SetActiveSheetIndex(index);
    FEditor->setPlainText(sheet->join(QLatin1Char('\n')));
    return true;
}

bool TestSheetHost::showPage(int index) {
    pagesShown.push_back(index);
    // A negative index stands for a page that is not a sheet: the editor's text is stored, and no
    // sheet counts as shown.
    if (index < 0) {
        storeEditor();
        FShown = -1;
        return true;
    }
    return showSheet(index);
}

const TAppSkin& TestSheetHost::skin() const {
    return AppOptions.Skin;
}

QAction* TestSheetHost::command(const QString& id) const {
    const auto found = FCommands.find(id);
    return found == FCommands.end() ? nullptr : found->second;
}

QPoint TestSheetHost::caretMenuPosition() const {
    return FEditor->viewport()->mapToGlobal(FEditor->cursorRect().bottomLeft());
}

void PartTest::SetUpTestSuite() {
    // The application must exist before any fixture's host builds its widgets.
    ensureTestApplication();
}

void PartTest::SetUp() {
    AppOptions = TAppOptions();
    host.page().show();
}
