#include "core/settings/app_options.h"
#include "panels/library_panel.h"
#include "support_window.h"

#include <QAction>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QTest>

// The keys people know from other programs: Ctrl+W and Ctrl+Shift+T for
// documents, and an Esc that closes what is open before the window.
namespace {

class KeysTest : public WindowTest {
protected:
    void answerMessages() {
        window->dialogs().message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                           QMessageBox::StandardButtons) {
            messages.append(text);
            return answer;
        };
    }

    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
};

// Ctrl+W asks about the changes first: Cancel keeps everything, No closes
// the document and leaves an empty one. Ctrl+Shift+T brings the closed file
// back as it was saved.
TEST_F(KeysTest, CtrlWClosesTheDocumentAfterAskingAndCtrlShiftTReopensIt) {
    const QString budget = writeDocument(
        "budget.vxlx", "[~]\nactiveSheet=0\n\n[Costs]\nrent = 950\n\n[Trip]\nfuel = 120\n");
    startWindow(budget);
    answerMessages();
    editor().moveCursor(QTextCursor::End);
    QTest::keyClick(&editor(), Qt::Key_Return);
    QTest::keyClicks(&editor(), "food = 300");
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(window->Modified());

    QTest::keyClick(&editor(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(messages, QStringList({"Do you want to save changes in \"budget\"?"}));
    EXPECT_EQ(window->FileName(), budget);
    EXPECT_EQ(inputs(), QStringList({"rent = 950", "food = 300"}));

    answer = QMessageBox::No;
    QTest::keyClick(&editor(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(window->FileName(), "");
    EXPECT_EQ(editor().text(), "");
    EXPECT_FALSE(window->Modified());

    QTest::keyClick(&editor(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->FileName(), budget);
    EXPECT_EQ(inputs(), QStringList({"rent = 950"}));
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(messages.size(), 2); // the empty document had nothing to save

    // It comes back where it was closed: the sheet, the selection.
    window->ShowPage(1);
    editor().setSelection(0, 4);
    QTest::keyClick(&editor(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(window->FileName(), "");
    QTest::keyClick(&editor(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_EQ(editor().textCursor().selectedText(), "fuel");

    // The open document is not "closed": with no other recent file there
    // is nothing to reopen.
    EXPECT_EQ(window->action("acReopenDocument")->isEnabled(), false);
}

// The two new keys are free: no key sequence belongs to two commands, and
// the File menu shows both commands with their keys.
TEST_F(KeysTest, EveryShortcutBelongsToOneCommand) {
    startWithLines({"1"});
    QMap<QString, QStringList> owners;
    for (QAction* action : window->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            if (!key.isEmpty()) owners[key.toString()].append(action->objectName());
    for (auto it = owners.begin(); it != owners.end(); ++it)
        EXPECT_EQ(it.value().size(), 1)
            << it.key().toStdString() << ": " << it.value().join(", ").toStdString();
    EXPECT_EQ(owners.value("Ctrl+W"), QStringList({"acCloseDocument"}));
    EXPECT_EQ(owners.value("Ctrl+Shift+T"), QStringList({"acReopenDocument"}));
    EXPECT_EQ(owners.value("Shift+F3"), QStringList({"acFindPrev"}));
    const QList<QAction*> file = part<QMenu>("miFile")->actions();
    EXPECT_TRUE(file.contains(window->action("acCloseDocument")));
    EXPECT_TRUE(file.contains(window->action("acReopenDocument")));
}

// Each Esc closes one thing that is open, the window only at the end; the
// sheet's text is never touched on the way.
TEST_F(KeysTest, EscClosesWhatIsOpenBeforeTheWindow) {
    startWithLines({"2 * 3"});
    const QString text = editor().text();

    part<QMenu>("pumMain")->popup(window->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(waitFor([this] { return part<QMenu>("pumMain")->isVisible(); }));
    QTest::keyClick(part<QMenu>("pumMain"), Qt::Key_Escape);
    EXPECT_FALSE(part<QMenu>("pumMain")->isVisible());
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(&editor(), Qt::Key_F11);
    ASSERT_TRUE(waitFor([this] { return part("pSuggest")->isVisible(); }));
    LibraryPanel& library = window->libraryPanel();
    ASSERT_TRUE(library.btnedSearch->hasFocus());
    QTest::keyClicks(library.btnedSearch, "sqrt");
    library.tmrSearchTimer();
    ASSERT_TRUE(library.searching());
    QTest::keyClick(library.btnedSearch, Qt::Key_Escape);
    EXPECT_EQ(library.btnedSearch->text(), "");
    EXPECT_FALSE(library.searching());
    EXPECT_TRUE(editor().hasFocus());
    EXPECT_TRUE(part("pSuggest")->isVisible());

    QTest::keyClick(&editor(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(window->findChild<QWidget*>("pFindBar")->isVisible());
    editor().setFocus(); // the bar stays open while the user types on
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_FALSE(window->findChild<QWidget*>("pFindBar")->isVisible());
    EXPECT_TRUE(window->isVisible());

    EXPECT_EQ(editor().text(), text);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
