#pragma once

#include "core/calc/document.h"
#include "panels/sheet_host.h"
#include "panels/window_dialogs.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QVBoxLayout;

// The window as its parts see it, without the window: a page holding a
// plain text editor that shows one sheet of a document made in the test.
// Switching sheets stores the editor's text into the sheet it leaves;
// recalculation, status texts and opened files are only counted or kept,
// and the dialogs are the test's to answer.
class TestSheetHost : public SheetHost {
public:
    TestSheetHost();

    // The document's sheets by name and lines; the first one is shown.
    void setSheets(const std::vector<std::pair<QString, QStringList>>& sheets);
    // The sheet's lines as stored, or as the editor holds them when shown.
    QStringList sheetLines(int index) const;
    // A command the part may trigger, made on first use.
    QAction* addCommand(const QString& id);

    QWidget& page() { return *FPage; }
    QVBoxLayout& layout() { return *FLayout; }
    QPlainTextEdit& editor() const { return *FEditor; }

    TVDocument& document() override { return FDocument; }
    int shownSheet() const override { return FShown; }
    QString editorText() const override { return FEditor->toPlainText(); }
    int selectionStart() const override;
    int selectionLength() const override;
    void insertText(const QString& text) override;
    QPlainTextEdit* editorWidget() const override { return FEditor; }
    void placeCursor(const QTextCursor& cursor) override { FEditor->setTextCursor(cursor); }
    bool showSheet(int index) override;
    bool showPage(int index) override;
    void scheduleRecalc() override { ++recalcsScheduled; }
    void flushRecalc() override {}
    void recalculate(Recalc sheets, bool asEdit) override {
        recalculations.emplace_back(sheets, asEdit);
    }
    bool documentModified() const override { return modified; }
    void setDocumentModified(bool value) override { modified = value; }
    void storeEditor() override;
    QString fileName() const override { return QString(); }
    void showStatus(const QString& text) override { statusText = text; }
    WindowDialogs& dialogs() override { return Dialogs; }
    const TAppSkin& skin() const override;
    QAction* command(const QString& id) const override;
    void updateSheetCommands() override { ++sheetCommandUpdates; }
    void openDocument(const QString& fileName) override { openedFiles.append(fileName); }
    QString documentName() const override { return QStringLiteral("test"); }
    QPoint caretMenuPosition() const override;

    WindowDialogs Dialogs;
    QString statusText;
    QStringList openedFiles;
    int recalcsScheduled = 0;
    int sheetCommandUpdates = 0;
    // The pages asked for by showPage, in order.
    std::vector<int> pagesShown;
    // The calculations run now: of which sheets, as an edit.
    std::vector<std::pair<Recalc, bool>> recalculations;
    bool modified = false;

private:
    std::unique_ptr<QWidget> FPage;
    QVBoxLayout* FLayout;
    QPlainTextEdit* FEditor;
    TVDocument FDocument;
    int FShown = -1;
    std::map<QString, QAction*> FCommands;
};

// Tests of one part of the window: the application object, the options of
// a fresh start and a host; the page is shown off screen.
class PartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    TestSheetHost host;
};
