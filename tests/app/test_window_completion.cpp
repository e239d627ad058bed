// Code completion in the real window: opening the list under the word,
// filtering as the word grows, the keys and the wheel, choosing library
// entries and the document's own names, and closing.
#include "core/library/library_tree.h"
#include "core/settings/app_options.h"
#include "panels/completion_controller.h"
#include "panels/completion_list_view.h"
#include "support_window.h"

#include <QApplication>
#include <QScrollBar>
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
    CompletionListView& list() { return *part<CompletionListView>("lstSuggest"); }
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
        EXPECT_TRUE(waitFor([&] { return window->completion().word().text == prefix; }))
            << window->completion().word().text.toStdString();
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
    QString status() { return part<ClickLabel>("lbRowCol")->text(); }
};

TEST_F(CompletionTest, LibraryListFiltersAsTheWordGrowsAndInsertsTheFunction) {
    startWithLines({"2 * sq", "1 + 1"});
    complete(0);
    EXPECT_TRUE(AppOptions._CodeComplVisible);
    for (const TCompletionEntry& entry : list().entries())
        EXPECT_TRUE(entry.text.contains("sq", Qt::CaseInsensitive) ||
                    entry.node->id.contains("sq", Qt::CaseInsensitive))
            << entry.text.toStdString();
    // The function comes before the shipped constants sqrt2 and sqrt3.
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
    EXPECT_FALSE(window->completion().word().local);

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
    EXPECT_EQ(window->completion().word().start, QPoint(-1, -1));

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

// The document's names offered with their values as their lines show them
// (dates, units and currencies, percentages), from this sheet and the files
// it uses; names and functions of the other sheets stay out.
TEST_F(CompletionTest, LocalNamesShowTheirValuesAsTheirLinesDo) {
    const QString path = writeDocument("budget.vxlx", "[~]\nactiveSheet=1\n\n"
                                                      "[Other]\nsalary = 5\n"
                                                      "twice(x) = x * 2\n\n"
                                                      "[Budget]\nuse math\n"
                                                      "rent = 950 EUR\n"
                                                      "due = 2026-03-02\n"
                                                      "share = 5%\n"
                                                      "&room = 3 m\n"
                                                      "rent2(a) = a + rent\n"
                                                      "\n");
    startWindow(path);
    ASSERT_EQ(window->CurrentPage(), 1);
    // The values the lines show, without the separator and indicator.
    const auto shown = [this](int line) {
        const QString text = editor().lineText(line);
        return text.mid(text.indexOf(u'\t') + 1).remove(0, 2).trimmed();
    };
    ASSERT_TRUE(shown(1).endsWith("EUR")) << shown(1).toStdString();
    ASSERT_EQ(shown(2), "2026-03-02");

    complete(6, true);
    const QStringList all = texts();
    EXPECT_EQ(all.mid(0, 4), QStringList({"rent = " + shown(1), "due = 2026-03-02",
                                          "share = " + shown(3), "room = 3.00 m"}))
        << all.join(" | ").toStdString();
    for (const QString& text : all)
        EXPECT_FALSE(text.startsWith("salary") || text.startsWith("twice")) << text.toStdString();
    QTest::keyClick(&editor(), Qt::Key_Escape);

    // A used file's names come evaluated, and the sheet's own functions.
    const auto completeLine = [this](const QString& word) {
        QTextCursor cursor(editor().document()->findBlockByNumber(6));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(word);
        caretToEndOfLine(6);
        EXPECT_TRUE(waitUntilIdle());
        QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
        return list().isVisible() ? texts() : QStringList();
    };
    EXPECT_EQ(completeLine("sq"), QStringList({"sqrt2 = 1.41", "sqrt3 = 1.73"}));
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_EQ(completeLine("ren"), QStringList({"rent = " + shown(1), "rent2()"}));
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_EQ(completeLine("tw"), QStringList());
}

// The list opens under the line whenever it fits between the line and the
// status bar, and never covers the sheet tabs.
TEST_F(CompletionTest, OpensBelowTheLineWhenItFitsThere) {
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines.append(i == 50 ? "sqr" : QString::number(i));
    startWithLines(lines);
    const int editorTop = editor().mapTo(window.get(), QPoint(0, 0)).y();
    const int statusTop = part("pStatus")->mapTo(window.get(), QPoint(0, 0)).y();
    caretToEndOfLine(50);
    const auto lineTop = [this](int line) {
        const QTextCursor at(editor().document()->findBlockByNumber(line));
        return editor().viewport()->mapTo(window.get(), editor().cursorRect(at).topLeft()).y();
    };
    // Line 50 about 160 pixels over the status bar: room for a few rows,
    // not for sixteen.
    editor().verticalScrollBar()->setValue(50);
    const int lineHeight = lineTop(51) - lineTop(50);
    editor().verticalScrollBar()->setValue(50 - (statusTop - 160 - lineTop(50)) / lineHeight);
    complete(50);
    const int wordTop =
        editor().viewport()->mapTo(window.get(), editor().cursorRect().topLeft()).y();
    ASSERT_LT(list().height(), statusTop - wordTop - lineHeight);
    EXPECT_GT(list().y(), wordTop);
    EXPECT_LE(list().geometry().bottom(), statusTop);
    EXPECT_GE(list().y(), editorTop);
    // A short list shows all its rows, without a scroll bar.
    ASSERT_LE(list().entries().size(), 8u);
    EXPECT_GE(list().viewport()->height(), int(list().entries().size()) * list().rowHeight());
}

// Near the bottom of the window the list goes above the word's line, below
// the sheet tabs.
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
    EXPECT_GE(list().y(), editor().mapTo(window.get(), QPoint(0, 0)).y());
}

} // namespace
