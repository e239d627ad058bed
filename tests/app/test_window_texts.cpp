/*
 * Checks that the window's commands and widgets can be looked up by their object names. It also
 * checks that every menu caption comes from a text table rather than showing a raw key, and that a
 * user's language file replaces those texts for the window and its messages. TextsTest is
 * WindowTest unchanged, and each test starts the window with the single line "1".
 */
#include "core/lang/lang_consts.h"
#include "engine/file_utils.h"
#include "panels/ui_texts.h"
#include "support_window.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTest>

// The commands are found by their ids, and every text the window shows
// comes from the table of named texts.
namespace {

using TextsTest = WindowTest;

// The ids the language files and the menus address.
TEST_F(TextsTest, EveryCommandIsFoundByItsId) {
    startWithLines({"1"});
    const char* ids[] = {"acNew",
                         "acOpen",
                         "acSave",
                         "acSaveAs",
                         "acSaveAsSnippet",
                         "acSaveAsSample",
                         "acSaveAsDeclaration",
                         "acSaveSelAsSnippet",
                         "acExport",
                         "acExportAll",
                         "acPrint",
                         "acPrintAll",
                         "acExit",
                         "acCut",
                         "acCopy",
                         "acPaste",
                         "acUndo",
                         "acRedo",
                         "acClear",
                         "acFindText",
                         "acFindNext",
                         "acReplaceText",
                         "acGoToLine",
                         "acToggleComment",
                         "acSingleLine",
                         "acDoubleLine",
                         "acSurroundWPar",
                         "acOpenFileAtCursor",
                         "acRecalc",
                         "acRecalcAll",
                         "acAddSheet",
                         "acDelSheet",
                         "acRenameSheet",
                         "acDuplicateSheet",
                         "acMoveLeft",
                         "acMoveRight",
                         "acHomePage",
                         "acPage1",
                         "acPage9",
                         "acSuggest",
                         "acButtons",
                         "acCodeCompletion",
                         "acCodeCompletionLocal",
                         "acChartsPopup",
                         "miCarryOver",
                         "miNextNumber",
                         "miPrevNumber",
                         "miMarkSheetHidden",
                         "miShowHiddenSheets"};
    for (const char* id : ids) {
        QAction* action = window->action(id);
        // Each id must name an action whose object name is that id.
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->objectName(), id);
        // QObject::findChild must reach the same object, so a lookup by either route finds the
        // same action.
        EXPECT_EQ(window->findChild<QAction*>(id), action) << id;
    }
    // An unknown id gives null rather than some other action.
    EXPECT_EQ(window->action("acNoSuchCommand"), nullptr);
    // These parts are not actions, so they are looked up only as QObjects by name.
    for (const char* name : {"reInput", "pStatus", "lbRowCol", "lbTotal", "pPageDots", "pHomePage",
                             "lvRecentFiles", "pumMain", "pumTotals"})
        EXPECT_NE(window->findChild<QObject*>(name), nullptr) << name;
}

// Walks a menu depth first and skips separators. An item's caption is added before the captions of
// its submenu.
void collectCaptions(QMenu* menu, QStringList& captions) {
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        captions.append(item->text());
        if (item->menu()) collectCaptions(item->menu(), captions);
    }
}

// No caption is missing from the table: a missing one would show its id.
TEST_F(TextsTest, EveryMenuCaptionHasItsText) {
    startWithLines({"1"});
    QStringList captions;
    for (QMenu* menu : window->findChildren<QMenu*>())
        collectCaptions(menu, captions);
    // Requiring more than 100 captions keeps the checks below from passing over an almost empty
    // list.
    ASSERT_GT(captions.size(), 100);
    for (const QString& caption : captions) {
        // A caption still containing ".Caption" is an unresolved key of the language-file form,
        // such as "acNew.Caption".
        EXPECT_FALSE(caption.contains(".Caption")) << caption.toStdString();
        EXPECT_FALSE(caption.trimmed().isEmpty());
    }
    const QStringList ids = uiTextIds();
    // Building a set from the ids and comparing sizes checks that no id appears twice.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    // Each id has one English default: in the window's table or in the
    // core's, never in both; the window reads the core's through uiText.
    QStringList twice;
    // Collects every core id that the window's table also defines; the list is printed if it is
    // not empty.
    for (const QString& id : LangConstIds())
        if (ids.contains(id)) twice << id;
    EXPECT_TRUE(twice.isEmpty()) << twice.join(", ").toStdString();
    // "str_untitled" is defined only in the core's table, so uiText must return the core's text.
    EXPECT_EQ(uiText("str_untitled"), LangConst("str_untitled"));
}

// A text a user's language file replaces reaches its callers.
TEST_F(TextsTest, AReplacedTextIsShown) {
    // A language file in the test folder's Langs replaces a message that has a %1 placeholder, and
    // also replaces acNew's caption under the [TfrmVexal] section. It is written as UTF-8 so that
    // "Ä" is kept.
    WriteTextFile("[constants]\nmsg_savechanges=Änderungen in \"%1\" speichern?\n"
                  "[TfrmVexal]\nacNew.Caption=Neu\n",
                  folder.path() + "/Langs/mine.en.lngu", TextEncoding::Utf8);
    startWithLines({"1"});
    EXPECT_EQ(window->action("acNew")->text(), "Neu");
    QString asked;
    // Stubs the message box so that it records the question and answers Cancel.
    window->dialogs().message = [&asked](QMessageBox::Icon, const QString&, const QString& text,
                                         QMessageBox::StandardButtons) {
        asked = text;
        return QMessageBox::Cancel;
    };
    window->SetModified(true);
    // Cancel makes AskToSaveChanges return false. %1 is filled with the document's name, "start".
    EXPECT_FALSE(window->AskToSaveChanges());
    EXPECT_EQ(asked, "Änderungen in \"start\" speichern?");
}

} // namespace
