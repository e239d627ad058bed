#include "core/settings/app_options.h"
#include "panels/completion_controller.h"
#include "panels/completion_list_view.h"
#include "panels/library_panel.h"
#include "support_sheet_host.h"

#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>

namespace {

// The document's own names, without the library: the list under the word
// at the caret, its keys as the window passes them on, and choosing.
class CompletionControllerTest : public PartTest {
protected:
    void SetUp() override {
        PartTest::SetUp();
        AppOptions._SuggestionLoaded = true;
        host.setSheets({{"Sheet 1", {"rate = 0.05", "rent = 900", "r"}}});
        library = new LibraryPanel(host, &host.page());
        library->hide();
        completion = std::make_unique<CompletionController>(host, *library, &host.page());
        completion->onInserted = [this] { ++inserted; };
        completion->onClosed = [this] { ++closed; };
        host.editor().setFocus();
    }

    CompletionListView& list() { return *host.page().findChild<CompletionListView*>("lstSuggest"); }
    void caretToEndOf(int line) {
        const QTextBlock block = host.editor().document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock);
        host.editor().setTextCursor(cursor);
    }
    bool press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return completion->keyDown(&event);
    }
    QString line(int i) { return host.editor().document()->findBlockByNumber(i).text(); }

    LibraryPanel* library = nullptr;
    std::unique_ptr<CompletionController> completion;
    int inserted = 0;
    int closed = 0;
};

// The arrow keys move through the list; Enter puts the name in place of
// the word.
TEST_F(CompletionControllerTest, EnterReplacesTheWordByTheChosenName) {
    caretToEndOf(2);
    completion->toggle(true);
    ASSERT_TRUE(list().isVisible());
    EXPECT_TRUE(completion->isOpen());
    EXPECT_EQ(completion->word().start, QPoint(0, 2));
    EXPECT_EQ(completion->word().text, "r");
    ASSERT_EQ(list().entries().size(), 2u);
    EXPECT_TRUE(list().entries().front().text.startsWith("rate"));

    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(line(2), "rent");
    EXPECT_FALSE(list().isVisible());
    EXPECT_EQ(completion->word().start, QPoint(-1, -1));
    EXPECT_FALSE(completion->word().local);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(closed, 1);
}

// Esc and Ctrl+Space close at once; the caret leaving the word closes a
// moment later, so a click on the list still counts.
TEST_F(CompletionControllerTest, ClosesOnEscOnTheKeyAgainAndOffTheWord) {
    caretToEndOf(2);
    completion->toggle(true);
    ASSERT_TRUE(list().isVisible());
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(list().isVisible());
    EXPECT_FALSE(press(Qt::Key_Escape)); // closed: the editor's again

    completion->toggle(true);
    completion->toggle(true);
    EXPECT_FALSE(list().isVisible());

    completion->toggle(true);
    caretToEndOf(0);
    completion->caretMoved();
    EXPECT_FALSE(completion->isOpen());
    EXPECT_TRUE(list().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !list().isVisible(); }, 2000));
    EXPECT_EQ(inserted, 0);
}

} // namespace
