// Code completion in the real window: opening the list under the word,
// filtering as the word grows, the keys and the wheel, choosing library
// entries and the document's own names, and closing.
#include "core/app_options.h"
#include "core/library_tree.h"
#include "panels/completion_list_view.h"
#include "support_window.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

namespace {

class CompletionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        IgnoreList.clear();
    }
    void TearDown() override {
        IgnoreList.clear();
        WindowTest::TearDown();
    }
    CompletionListView& list() { return *window->lstSuggest; }
    // Ctrl+Space (Ctrl+Shift+Space for the document's names) at the end of a line.
    void complete(int line, bool local = false) {
        caretToEndOfLine(line);
        ASSERT_TRUE(waitUntilIdle());
        QTest::keyClick(&editor(), Qt::Key_Space,
                        local ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        ASSERT_TRUE(waitFor([this] { return list().isVisible(); }));
    }
    // Types a key and waits until the list follows the word.
    void type(Qt::Key key, const QString& prefix) {
        QTest::keyClick(&editor(), key);
        EXPECT_TRUE(waitFor([&] { return window->FCCText == prefix; }))
            << window->FCCText.toStdString();
        EXPECT_TRUE(waitUntilIdle());
    }
    QStringList texts() {
        QStringList result;
        for (const TCompletionEntry& entry : list().entries())
            result.append(entry.text);
        return result;
    }
    const TVLibInfo* selectedNode() {
        const TCompletionEntry* entry = list().selectedEntry();
        return entry ? entry->node : nullptr;
    }
    QString line(int i) { return editor().lineText(i).section(u'\t', 0, 0); }
    QString status() { return window->lbRowCol->text(); }
};

TEST_F(CompletionTest, LibraryListFiltersAsTheWordGrowsAndInsertsTheFunction) {
    startWithLines({"2 * sq", "1 + 1"});
    complete(0);
    EXPECT_TRUE(AppOptions._CodeComplVisible);
    for (const TCompletionEntry& entry : list().entries())
        EXPECT_TRUE(entry.text.contains("sq", Qt::CaseInsensitive) ||
                    entry.node->id.contains("sq", Qt::CaseInsensitive))
            << entry.text.toStdString();
    // The shipped constants sqrt2 and sqrt3 come before the functions.
    for (int i = 0; i < 16 && selectedNode() && selectedNode()->id != "sqrt"; ++i)
        QTest::keyClick(&editor(), Qt::Key_Down);
    ASSERT_NE(selectedNode(), nullptr);
    EXPECT_EQ(selectedNode()->id, "sqrt");
    // Under the word, inside the window.
    const QRect word = editor().cursorRect();
    EXPECT_GT(list().y(), editor().viewport()->mapTo(window.get(), word.topLeft()).y());
    EXPECT_TRUE(window->rect().contains(list().geometry()));

    const int before = int(list().entries().size());
    type(Qt::Key_R, "sqr");
    EXPECT_LE(int(list().entries().size()), before);
    for (const QString& text : texts())
        EXPECT_TRUE(text.contains("sqr", Qt::CaseInsensitive)) << text.toStdString();
    type(Qt::Key_Backspace, "sq");
    EXPECT_EQ(int(list().entries().size()), before);
    // The whole name puts the function on top.
    type(Qt::Key_R, "sqr");
    type(Qt::Key_T, "sqrt");
    EXPECT_EQ(selectedNode()->id, "sqrt");

    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_FALSE(list().isVisible());
    EXPECT_FALSE(AppOptions._CodeComplVisible);
    EXPECT_EQ(line(0), "2 * sqrt()");
    EXPECT_EQ(editor().caretColumn(), 9);
    EXPECT_EQ(line(1), "1 + 1"); // Enter chose, it made no line break
}

TEST_F(CompletionTest, EqualEntryOnTopAndKeysMoveTheSelectionWithItsHelp) {
    startWithLines({"pi", "pay"});
    complete(0);
    ASSERT_NE(selectedNode(), nullptr);
    EXPECT_EQ(selectedNode()->kind, likConstant);
    EXPECT_EQ(selectedNode()->id, "pi");
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_FALSE(list().isVisible());
    EXPECT_TRUE(window->isVisible()); // Esc closed the list, not the window

    complete(1);
    const int count = int(list().entries().size());
    QTest::keyClick(&editor(), Qt::Key_PageDown);
    EXPECT_EQ(list().currentRow(), count - 1);
    QTest::keyClick(&editor(), Qt::Key_Up);
    EXPECT_EQ(list().currentRow(), std::max(0, count - 2));
    QTest::keyClick(&editor(), Qt::Key_PageUp);
    EXPECT_EQ(list().currentRow(), 0);
    // The wheel over the editor moves the selection, it does not scroll.
    QWheelEvent away(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120 * 4), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor().viewport(), &away);
    EXPECT_EQ(list().currentRow(), std::min(count - 1, 4 * 120 / list().rowHeight()));
    EXPECT_EQ(line(1), "pay"); // no key reached the editor

    // The status field shows the help of the selected entry.
    QTest::keyClick(&editor(), Qt::Key_PageUp);
    for (int i = 0; i < count && selectedNode()->id != "payment()"; ++i)
        QTest::keyClick(&editor(), Qt::Key_Down);
    ASSERT_EQ(selectedNode()->id, "payment()");
    EXPECT_TRUE(status().startsWith(" payment(principal, rate, term) ")) << status().toStdString();

    // A declaration of a library file brings its use line.
    QTest::keyClick(&editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(line(1), "use finance");
    EXPECT_EQ(line(2), "payment()");
}

TEST_F(CompletionTest, LocalVariantOffersTheDocumentsNamesWithTheirValues) {
    startWithLines({"rate = 0.05", "roomArea(width, depth) = width * depth", "ra", "roomA"});
    complete(2, true);
    EXPECT_EQ(texts().first(), "rate = 0.05");
    EXPECT_EQ(list().selectedEntry()->node, nullptr);
    QTest::keyClick(&editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(line(2), "rate");
    EXPECT_TRUE(editor().lineText(2).contains("0.05")) << editor().lineText(2).toStdString();
    EXPECT_FALSE(window->FCCLocal);

    complete(3, true);
    EXPECT_EQ(texts(), QStringList({"roomArea()"}));
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_EQ(line(3), "roomArea()");
    EXPECT_EQ(editor().caretColumn(), 9);
}

TEST_F(CompletionTest, IgnoreListSheetOffersLibraryFileNames) {
    startWithLines({"1"});
    window->loadIgnoreList();
    ASSERT_TRUE(waitUntilIdle());
    editor().setFocus();
    QTest::keyClicks(&editor(), "geo");
    complete(0);
    EXPECT_EQ(texts(), QStringList({"geometry"}));
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_EQ(line(0), "geometry");
}

TEST_F(CompletionTest, ClosesWhenTheCaretLeavesTheWordOrTheEditorLosesTheFocus) {
    startWithLines({"2 sq", "1 + 1"});
    complete(0);
    QTextCursor other(editor().document()->findBlockByNumber(1));
    editor().setTextCursor(other);
    ASSERT_TRUE(waitFor([this] { return !list().isVisible(); }));
    EXPECT_EQ(window->FCCStart, QPoint(-1, -1));

    // Backspace past the word's start; an empty word still lists.
    complete(0);
    type(Qt::Key_Backspace, "s");
    type(Qt::Key_Backspace, "");
    EXPECT_TRUE(list().isVisible());
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    ASSERT_TRUE(waitFor([this] { return !list().isVisible(); }));

    // Ctrl+Space again closes; a word nothing matches opens nothing.
    editor().setPlainText("sq\nzzqq\n");
    complete(0);
    QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(list().isVisible());
    caretToEndOfLine(1);
    QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(list().isVisible());

    complete(0);
    editor().clearFocus();
    ASSERT_TRUE(waitFor([this] { return !list().isVisible(); }));
}

// Near the bottom of the window the list goes above the word's line.
TEST_F(CompletionTest, GoesAboveTheLineWhenNoRoomIsLeftBelow) {
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines.append(QString::number(i));
    lines.append("s");
    startWithLines(lines);
    caretToEndOfLine(80);
    editor().ensureCursorVisible();
    complete(80);
    const int wordTop =
        editor().viewport()->mapTo(window.get(), editor().cursorRect().topLeft()).y();
    EXPECT_LT(list().geometry().bottom(), wordTop);
    EXPECT_GE(list().y(), 0);
}

} // namespace
