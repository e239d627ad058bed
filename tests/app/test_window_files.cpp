/*
 * Tests the window's file commands: saving, reopening, failed saves, New with default used files,
 * the recent-files menu, opening the file at the caret, and where the save dialog starts.
 * FilesTest swaps the window's dialogs for lambdas that return preset names and answers, and
 * records each save-dialog start path and each message text. A test first starts the window, then
 * calls answerDialogs, which writes into the window's dialogs. It then sets saveName, openName or
 * answer before each action it triggers. The lambdas read those fields only when called, so one
 * answer can be changed between actions.
 */
#include "core/settings/app_options.h"
#include "support_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <unistd.h>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so tests that
// need content assert non-emptiness first.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the window's questions as a user would and records them.
class FilesTest : public WindowTest {
protected:
    // Must run after the window exists, since it replaces the window's dialog hooks; the captured
    // this makes later changes to the fields take effect.
    void answerDialogs() {
        // An empty saveName is how a test cancels the save dialog; every start path asked for is
        // kept in saveStarts in call order.
        window->dialogs().saveFileName = [this](const QString&, const QString& start,
                                                const QString&) {
            saveStarts.append(start);
            return saveName;
        };
        window->dialogs().openFileName = [this](const QString&, const QString&, const QString&) {
            return openName;
        };
        // Plain messages and cautious questions append to the same list, so messages holds both
        // kinds in the order they were asked, and both return the same answer.
        window->dialogs().message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                           QMessageBox::StandardButtons) {
            messages.append(text);
            return answer;
        };
        window->dialogs().cautiousQuestion = [this](const QString&, const QString& text,
                                                    QMessageBox::StandardButtons) {
            messages.append(text);
            return answer;
        };
    }

    // Empty means the save dialog was cancelled.
    QString saveName;
    QString openName;
    QStringList saveStarts;
    QStringList messages;
    // Ok unless a test needs Yes, No or Cancel for a question.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// The file written, read back and written again, is the same to the byte.
TEST_F(FilesTest, SaveReopenAndSaveAgainGiveTheSameBytes) {
    // The edit and the New below leave the document modified, so the save that follows has real
    // changes to write.
    startWithLines({"rent = 800 EUR", "rent * 12"});
    answerDialogs();
    ASSERT_TRUE(waitUntilIdle());
    editor().moveCursor(QTextCursor::End);
    QTest::keyClick(&editor(), Qt::Key_Return);
    QTest::keyClicks(&editor(), "// more");
    ASSERT_TRUE(waitUntilIdle());
    answer = QMessageBox::Cancel; // New asks; Cancel keeps the document
    window->action("acNew")->trigger();
    ASSERT_TRUE(window->Modified());

    // The saved subfolder does not exist yet; the non-empty read below shows that saving creates
    // it.
    saveName = folder.path() + "/saved/budget.vxlx";
    // With no file name, Ctrl+S goes through the save dialog and so takes saveName.
    window->SetFileName(QString());
    QTest::keyClick(&editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(window->FileName(), saveName);
    EXPECT_EQ(window->windowTitle(), "budget - Vexal");
    EXPECT_EQ(RecentFiles.value(0), saveName);
    const QByteArray first = bytesOf(saveName);
    ASSERT_FALSE(first.isEmpty());
    // Each line, the last one too, ends in CR LF in the file.
    EXPECT_TRUE(first.contains("rent = 800 EUR\r\nrent * 12\r\n// more\r\n"));
    // The editor shows a result after a tab; no tab in the file shows that only the input lines
    // are written.
    EXPECT_FALSE(first.contains("\t")) << "results are not stored";

    window->action("acNew")->trigger();
    EXPECT_EQ(editor().text(), "");
    openName = saveName;
    window->action("acOpen")->trigger();
    EXPECT_EQ(window->FileName(), saveName);
    EXPECT_FALSE(window->Modified());
    EXPECT_TRUE(editor().lineText(1).startsWith("rent * 12\t= "));

    saveName = folder.path() + "/again.vxlx";
    window->action("acSaveAs")->trigger();
    // Reopening and saving under a new name reproduces the first file byte for byte.
    EXPECT_EQ(bytesOf(saveName), first);
    // Entry 0 came from Ctrl+S; entry 1, from Save As, starts at the document's current file.
    EXPECT_EQ(saveStarts.value(1), folder.path() + "/saved/budget.vxlx");
}

// Line and paragraph separators and non-breaking blanks inside a line are
// characters of that line: the editor shows as many lines as the file has,
// and saving writes the same lines back.
TEST_F(FilesTest, SeparatorCharactersStayInTheirLine) {
    const QString odd =
        QString("note") + QChar(0x2029) + "more" + QChar(0x2028) + "end" + QChar(0xA0) + "x";
    startWithLines({"1 + 2", "// " + odd, "3 + 4"});
    answerDialogs();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(editor().lineCount(), 3);
    EXPECT_EQ(editor().lineText(1), "// " + odd);
    // Splitting the editor text on '\n' still yields the whole line, so the separators were not
    // turned into line breaks.
    EXPECT_EQ(editor().text().split('\n').value(1), "// " + odd);
    saveName = folder.path() + "/odd.vxlx";
    window->SetFileName(QString());
    window->action("acSave")->trigger();
    // The file is expected to hold the separators as UTF-8 in the middle line, between CR LF
    // endings.
    EXPECT_TRUE(bytesOf(saveName).contains(("\r\n// " + odd + "\r\n3 + 4\r\n").toUtf8()));
}

TEST_F(FilesTest, SavingAnUnnamedDocumentAsksForAName) {
    startWithLines({"1"});
    answerDialogs();
    window->SetFileName(QString());
    window->SetModified(true);
    // An unnamed document's title has no file name, and the asterisk marks it modified.
    EXPECT_EQ(window->windowTitle(), "Vexal*");
    saveName.clear(); // cancelled
    window->action("acSave")->trigger();
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(window->FileName().isEmpty());
    // Exactly one save dialog was asked for, starting where saveStartFolder puts an unnamed
    // document.
    EXPECT_EQ(saveStarts, QStringList({saveStartFolder(QString())}));

    // Asked to save before New: Yes with a cancelled name keeps the text.
    answer = QMessageBox::Yes;
    window->action("acNew")->trigger();
    EXPECT_EQ(messages.value(0), "Do you want to save changes in \"Untitled\"?");
    EXPECT_TRUE(editor().lineText(0).startsWith("1"));
    // No discards the changes, so New clears the editor and leaves the document unmodified.
    answer = QMessageBox::No;
    window->action("acNew")->trigger();
    EXPECT_EQ(editor().text(), "");
    EXPECT_FALSE(window->Modified());
}

// A save that fails shows the system's message; the document stays
// modified and keeps its name; the old file is untouched.
TEST_F(FilesTest, AFailedSaveKeepsTheDocumentModified) {
    startWithLines({"1"});
    answerDialogs();
    const QString locked = folder.path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString name = writeDocument("locked/doc.vxlx", "old");
    // Leaves the folder readable and enterable but not writable for its owner.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // access reports whether the current user can still write there, which a super-user can
    // despite the permissions.
    const bool canStillWrite = access(locked.toLocal8Bit().constData(), W_OK) == 0;
    // A folder where a file should be fails for every user, root too.
    const QString blocked = writeDocument("blocker", "x") + "/doc.vxlx";
    const QString directory = folder.path() + "/docs";

    // For each target the save must fail with exactly one non-empty message, the document must
    // stay modified, and its name must stay unchanged.
    for (const QString& target : {name, blocked, directory}) {
        if (target == name && canStillWrite) continue; // the super-user writes anyway
        messages.clear();
        window->SetFileName(target);
        window->SetModified(true);
        window->action("acSave")->trigger();
        EXPECT_TRUE(window->Modified()) << target.toStdString();
        EXPECT_EQ(window->FileName(), target);
        ASSERT_EQ(messages.size(), 1) << target.toStdString();
        EXPECT_FALSE(messages[0].isEmpty());
    }
    // The failed save left the earlier content in place.
    EXPECT_EQ(bytesOf(name), "old");
    // Gives the owner write permission back on the folder this test locked.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// One case of New: name becomes the test's suffix; sheets and shown are the expected sheet count
// and current page.
struct NewCase {
    const char* name;
    TAddUSEsDestination destination;
    int sheets;
    int shown;
};

class NewDocumentTest : public FilesTest, public ::testing::WithParamInterface<NewCase> {};

// New puts the default used files on a hidden first sheet, or on the one
// sheet, by the destination.
TEST_P(NewDocumentTest, NewWithADefaultUsedFile) {
    const NewCase& c = GetParam();
    startWithLines({"1"});
    answerDialogs();
    window->SetModified(false);
    // These two values are globals, so the list is cleared right after New to keep it out of other
    // tests.
    AppOptions.AddUSEsDest = c.destination;
    DefaultUsedFiles = QStringList({"finance"});
    window->action("acNew")->trigger();
    DefaultUsedFiles.clear();

    TVDocument& doc = window->Document();
    ASSERT_EQ(doc.SheetsCount(), c.sheets);
    EXPECT_EQ(window->CurrentPage(), c.shown);
    EXPECT_FALSE(window->Modified());
    // In every case sheet 0 holds the one use line, whether it is hidden or is the sheet shown.
    EXPECT_EQ(doc.GetSheet(0)->lines(), QStringList({"use finance"}));
    if (c.sheets == 2) {
        EXPECT_TRUE(doc.GetSheet(0)->HiddenFlag);
        EXPECT_EQ(doc.sheetName(0), "Preferences");
        EXPECT_EQ(doc.sheetName(1), "Sheet 1");
        EXPECT_EQ(editor().text(), "");
    } else {
        EXPECT_FALSE(doc.GetSheet(0)->HiddenFlag);
        EXPECT_TRUE(editor().lineText(0).startsWith("use finance"));
    }
}

// Both hidden destinations give two sheets and show index 1; the other two keep one sheet at index
// 0.
INSTANTIATE_TEST_SUITE_P(Destinations, NewDocumentTest,
                         ::testing::Values(NewCase{"PreviousLine", audPreviousLine, 1, 0},
                                           NewCase{"TopOfSheet", audTopOfSheet, 1, 0},
                                           NewCase{"BottomOfHidden", audBottomOfHidden, 2, 1},
                                           NewCase{"TopOfHidden", audTopOfHidden, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, RecentFilesMenuOpensItsDocument) {
    // A file of a "[~]" section naming the active sheet, then one sheet "[A]" whose only line is
    // 40+2.
    const QString other = writeDocument("other.vxlx", "[~]\nactiveSheet=0\n\n[A]\n40+2\n");
    startWithLines({"1"});
    answerDialogs();
    window->SetFileName(other);
    // New closes the named document, and the menu below shows that the closed file is then listed
    // among the recent files.
    window->action("acNew")->trigger();
    // The File menu is opened and closed before its recent-files submenu is read.
    part<QMenu>("miFile")->popup({0, 0});
    part<QMenu>("miFile")->hide();
    ASSERT_TRUE(part<QMenu>("miRecentFiles")->isEnabled());
    QAction* item = part<QMenu>("miRecentFiles")->actions().value(0);
    ASSERT_NE(item, nullptr);
    // The menu item shows the file's base name without the folder or extension.
    EXPECT_EQ(item->text(), "other");
    item->trigger();
    EXPECT_EQ(window->FileName(), other);
    // Opening recalculates, so 40+2 shows "= 42" after a tab.
    EXPECT_TRUE(editor().lineText(0).startsWith("40+2\t= 42"));

    // A recent file deleted meanwhile: a message, the document stays.
    QFile::remove(other);
    window->action("acNew")->trigger();
    // With the file gone, opening it shows one message and leaves the new, unnamed document as it
    // was.
    window->OpenDocument(other);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(window->FileName().isEmpty());
}

TEST_F(FilesTest, OpenFileAtCursorOnAnEmptyLineTypesAReference) {
    startWithLines({"5", ""});
    editor().setSelection(editor().lineStart(1), 0);
    // Ctrl+Return on an empty line types a reference instead of opening a file.
    QTest::keyClick(&editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(editor().lineText(1).startsWith("~~1"));
}

TEST_F(FilesTest, OpenFileAtCursorOpensTheNamedDocument) {
    const QString other = writeDocument("prices.vxlx", "[~]\nactiveSheet=0\n\n[A]\n2*21\n");
    // Opening in the same window lets the test check the window's own file name afterwards.
    AppOptions.OpenAtCursorInNewWindow = false;
    // Found beside the open document.
    startWithLines({"use prices"});
    answerDialogs();
    window->SetModified(false);
    // Offset 6 puts the caret inside the word "prices" of "use prices".
    editor().setSelection(editor().lineStart(0) + 6, 0);
    window->action("acOpenFileAtCursor")->trigger();
    EXPECT_EQ(window->FileName(), other);
    EXPECT_TRUE(editor().lineText(0).startsWith("2*21\t= 42"));
}

// The default used files edited as a sheet of "use" lines.
TEST_F(FilesTest, DefaultUsedFilesAsAPlainTextSheet) {
    startWithLines({"use Finance", "1"});
    answerDialogs();
    DefaultUsedFiles.clear();
    editor().setSelection(0, 0);
    part<QMenu>("miEdit")->popup({0, 0});
    part<QMenu>("miEdit")->hide();
    ASSERT_TRUE(part<QAction>("miAddToDefUSEs")->isVisible());
    // Triggered twice, it still adds only one entry, and the name is stored lower-cased.
    part<QAction>("miAddToDefUSEs")->trigger();
    part<QAction>("miAddToDefUSEs")->trigger();
    EXPECT_EQ(DefaultUsedFiles, QStringList({"finance"}));

    // Loading puts the list on a second, plain-text sheet and makes that sheet current.
    part<QAction>("miLoadDefUSEs")->trigger();
    ASSERT_EQ(window->Document().SheetsCount(), 2);
    EXPECT_TRUE(window->Document().GetSheet(1)->PlainText);
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_EQ(editor().lineText(0), "use finance");
    editor().moveCursor(QTextCursor::End);
    QTest::keyClick(&editor(), Qt::Key_Return);
    QTest::keyClicks(&editor(), "use other");
    answer = QMessageBox::Yes;
    // Saving on that sheet asks first; Yes stores its lines as the defaults, removes the sheet,
    // and returns to sheet 0 with the document's lines intact.
    window->action("acSave")->trigger();
    EXPECT_EQ(messages.value(0),
              "Do you want to save the current sheet as the default used files?");
    EXPECT_EQ(DefaultUsedFiles, QStringList({"finance", "other"}));
    EXPECT_EQ(window->Document().SheetsCount(), 1);
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_TRUE(editor().lineText(1).startsWith("1"));
    DefaultUsedFiles.clear();
}

// Save as snippet, sample or declaration: the dialog starts in the
// library folder with the document's name; the document takes the new name.
TEST_F(FilesTest, SavingIntoTheLibraryFolders) {
    startWithLines({"1"});
    answerDialogs();
    struct Case {
        QAction* action;
        QString folder;
    };
    for (const Case& c : {Case{window->action("acSaveAsSnippet"), AppOptions.FolderSnippets},
                          Case{window->action("acSaveAsSample"), AppOptions.FolderSamples},
                          Case{window->action("acSaveAsDeclaration"), AppOptions.FolderLibrary}}) {
        saveStarts.clear();
        // The library folders end in a slash, since file names are appended to them directly.
        saveName = c.folder + "mine.vxlx";
        window->SetModified(true);
        c.action->trigger();
        // The dialog starts in the library folder with the document's own file name, start.vxlx.
        EXPECT_EQ(saveStarts.value(0), c.folder + "start.vxlx") << c.action->text().toStdString();
        EXPECT_EQ(window->FileName(), saveName);
        EXPECT_FALSE(window->Modified());
        EXPECT_TRUE(QFile::exists(saveName));
        // The save just made renamed the document, so the name is set back for the next case.
        window->SetFileName(folder.path() + "/start.vxlx");
    }
    // A document inside the target folder starts the dialog in its own folder.
    window->SetFileName(AppOptions.FolderLibrary + "sub/own.vxlx");
    saveStarts.clear();
    saveName.clear();
    window->action("acSaveAsDeclaration")->trigger();
    EXPECT_EQ(saveStarts.value(0), AppOptions.FolderLibrary + "sub/own.vxlx");
}

TEST_F(FilesTest, SelectionAsSnippetWritesTheSelectedText) {
    startWithLines({"a = 1", "b = 2"});
    answerDialogs();
    window->SetModified(false);
    saveName = folder.path() + "/snippet.vxlx";
    editor().setSelection(0, 5);
    QTest::keyClick(&editor(), Qt::Key_F6);
    // A UTF-8 byte-order mark, then the selection with no line ending after it.
    EXPECT_EQ(bytesOf(saveName), "\xEF\xBB\xBF"
                                 "a = 1");
    EXPECT_EQ(saveStarts.value(0), AppOptions.FolderSnippets + "start.vxlx");
    EXPECT_FALSE(window->Modified());
    // Saving a selection changes neither the document's name nor its modified state.
    EXPECT_NE(window->FileName(), saveName);
}

// Save As starts beside the document's own file, and in the user's
// documents folder (never among the program's samples) for a new document
// or one of the program's files.
TEST_F(FilesTest, SaveAsStartsInTheUsersFolders) {
    startWithLines({"1"});
    answerDialogs();
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points at a temporary folder, so the Documents folder made below is the one
    // QStandardPaths reports here.
    qputenv("HOME", home.path().toUtf8());
    QDir(home.path()).mkpath("Documents");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const struct {
        QString file;
        QString start;
    } cases[] = {
        {"", documents + "/"},
        {AppOptions.FolderSamples + "tour.vxlx", documents + "/tour.vxlx"},
        {AppOptions.FolderLibrary + "finance.vxlx", documents + "/finance.vxlx"},
        {home.path() + "/work/plan.vxlx", home.path() + "/work/plan.vxlx"},
    };
    saveName.clear();
    for (const auto& c : cases) {
        saveStarts.clear();
        window->SetFileName(c.file);
        window->action("acSaveAs")->trigger();
        EXPECT_EQ(saveStarts.value(0), c.start);
    }
    // The previous HOME is put back once all cases have run.
    qputenv("HOME", oldHome);
}

} // namespace
