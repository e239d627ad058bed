/*
 * Tests the find controller against a sheet host of three sheets, the middle one hidden while
 * hidden pages are not shown. Each test selects a place in a sheet, opens the bar, types into its
 * fields and presses keys or buttons. It then checks the shown sheet, the selection and the bar's
 * note. Searching crosses sheets both ways and wraps, replacing changes inputs only and can ask
 * about each hit, and F3 opens the bar or searches on.
 */
#include "core/settings/app_options.h"
#include "panels/find_bar.h"
#include "panels/find_controller.h"
#include "support_sheet_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Three sheets, the middle one hidden; "rent" also stands in a result,
// after the tab that separates it from the input.
class FindControllerTest : public PartTest {
protected:
    // The window is made active and waited for, since the focus checks of the tests only hold in
    // an active window.
    void SetUp() override {
        PartTest::SetUp();
        host.setSheets({{"One", {"alpha = 1", "beta = 2\trent"}},
                        {"Secret", {"secret = 3"}},
                        {"Three", {"alpha * 2", "rent"}}});
        // The sheet is hidden and not shown, yet the search still goes into it, as the
        // IntoAHiddenSheet case expects.
        host.document().GetSheet(1)->HiddenFlag = true;
        AppOptions.ShowHiddenPages = false;
        find = std::make_unique<FindController>(host, &host.page());
        host.layout().addWidget(find->bar());
        host.page().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.page()));
    }

    FindBar& bar() { return *host.page().findChild<FindBar*>("pFindBar"); }
    QComboBox& field(const char* name) { return *host.page().findChild<QComboBox*>(name); }
    // Offsets count in the whole sheet text. In sheet One, "beta" starts at 10, after the 9
    // characters of "alpha = 1" and the line break. A length of 0 places a bare caret.
    void select(int sheet, int start, int length = 0) {
        host.showSheet(sheet);
        QTextCursor cursor(host.editor().document());
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        host.editor().setTextCursor(cursor);
    }
    // Selecting all first makes the typed text replace what an earlier call left in the field.
    void typeInto(const char* name, const QString& text) {
        field(name).setFocus();
        field(name).lineEdit()->selectAll();
        QTest::keyClicks(&field(name), text);
    }

    std::unique_ptr<FindController> find;
};

// Holds where the selection starts (sheet, from), what is typed and which way Enter goes. It also
// holds the expected shown sheet, selection start and note; an empty note is expected when the hit
// lies in the same sheet without wrapping.
struct SearchCase {
    const char* name;
    int sheet;
    int from;
    const char* text;
    bool forward;
    int foundSheet;
    int foundAt;
    const char* note;
};

class FindSearchTest : public FindControllerTest,
                       public ::testing::WithParamInterface<SearchCase> {};

// Enter (Shift+Enter going back) in the field searches from the selection.
TEST_P(FindSearchTest, FindsTheHitAndSaysWhereTheSearchWent) {
    const SearchCase& c = GetParam();
    select(c.sheet, c.from);
    find->open(false);
    typeInto("cbFind", c.text);
    QTest::keyClick(&field("cbFind"), Qt::Key_Return,
                    c.forward ? Qt::NoModifier : Qt::ShiftModifier);
    EXPECT_EQ(host.shownSheet(), c.foundSheet);
    EXPECT_EQ(host.selectionStart(), c.foundAt);
    EXPECT_EQ(bar().note().toStdString(), c.note);
    EXPECT_TRUE(field("cbFind").hasFocus());
}

// From offset 5 of sheet Three, past its "alpha" at 0, no later sheet has a hit, so the search
// wraps to 0 in One. From 15 of One, past "beta" at 10, it comes back to that same hit.
const SearchCase searchCases[] = {
    {"OnInTheSameSheet", 0, 0, "BETA", true, 0, 10, ""},
    {"IntoAHiddenSheet", 0, 0, "secret", true, 1, 0, "Continued in sheet \"Secret\""},
    {"BackIntoAPrecedingSheet", 2, 0, "beta", false, 0, 10, "Continued in sheet \"One\""},
    {"AroundToTheFirstSheet", 2, 5, "alpha", true, 0, 0, "Search wrapped around to sheet \"One\""},
    {"AroundWithinTheSheet", 0, 15, "beta", true, 0, 10, "Reached the end, continued from the top"},
    {"BackAroundWithinTheSheet", 0, 0, "beta", false, 0, 10,
     "Reached the top, continued from the bottom"},
    {"NowhereLeavesTheSelection", 0, 3, "gamma", true, 0, 3, "\"gamma\" not found"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindSearchTest, ::testing::ValuesIn(searchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hits in results are passed over: the next calculation writes them anew.
TEST_F(FindControllerTest, ReplaceAllChangesTheInputsOnly) {
    // With cbAsk unchecked no question comes. The "rent" after sheet One's tab stays and only
    // sheet Three's input changes, so the note counts 1.
    select(0, 0);
    find->open(true);
    typeInto("cbFind", "rent");
    typeInto("cbReplace", "cost");
    host.page().findChild<QCheckBox*>("cbAsk")->setChecked(false);
    host.page().findChild<QPushButton*>("sbReplaceAll")->click();
    EXPECT_EQ(host.sheetLines(0), QStringList({"alpha = 1", "beta = 2\trent"}));
    EXPECT_EQ(host.sheetLines(2), QStringList({"alpha * 2", "cost"}));
    EXPECT_EQ(bar().note().toStdString(), "Replaced: 1");
}

// Asked each time: No leaves a hit, Cancel ends the run.
TEST_F(FindControllerTest, ReplaceAllAsksAndStopsOnCancel) {
    host.setSheets({{"One", {"ab 1", "ab 2", "ab 3"}}});
    QStringList asked;
    QList<QMessageBox::StandardButton> answers = {QMessageBox::No, QMessageBox::Yes,
                                                  QMessageBox::Cancel};
    host.Dialogs.message = [&](QMessageBox::Icon, const QString&, const QString& text,
                               QMessageBox::StandardButtons) {
        asked.append(text);
        return answers.takeFirst();
    };
    find->open(true);
    typeInto("cbFind", "ab");
    typeInto("cbReplace", "cd");
    host.page().findChild<QCheckBox*>("cbAsk")->setChecked(true);
    host.page().findChild<QPushButton*>("sbReplaceAll")->click();
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(host.sheetLines(0), QStringList({"ab 1", "cd 2", "ab 3"}));
    EXPECT_EQ(bar().note().toStdString(), "Replaced: 1");
}

// F3 without a text opens the bar for one; with it, the search goes on
// and the editor keeps the focus. Closing the bar gives the editor the
// focus.
TEST_F(FindControllerTest, FindAgainOpensTheBarOrGoesOn) {
    host.editor().setFocus();
    find->findAgain(true);
    ASSERT_TRUE(bar().isVisible());
    EXPECT_TRUE(field("cbFind").hasFocus());
    EXPECT_FALSE(field("cbReplace").isVisible());
    typeInto("cbFind", "alpha");
    host.page().findChild<QToolButton*>("sbFindClose")->click();
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(host.editor().hasFocus());

    // The field still holds "alpha" after the bar closes. F3 finds it in sheet One, then in sheet
    // Three, showing the bar again while the editor keeps the focus.
    find->findAgain(true);
    EXPECT_EQ(host.editor().textCursor().selectedText(), "alpha");
    find->findAgain(true);
    EXPECT_EQ(host.shownSheet(), 2);
    EXPECT_EQ(host.selectionStart(), 0);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(host.editor().hasFocus());
}

} // namespace
