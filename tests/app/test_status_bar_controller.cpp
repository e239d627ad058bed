#include "core/calc/document.h"
#include "engine/date_time.h"
#include "panels/status_bar_controller.h"
#include "panels/window_widgets.h"
#include "support_sheet_host.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

class StatusBarControllerTest : public PartTest {
protected:
    void SetUp() override {
        PartTest::SetUp();
        host.setSheets({{"One", {"1", "2"}}});
        host.layout().addWidget(status.widget());
    }

    ClickLabel& label(const char* name) { return *host.page().findChild<ClickLabel*>(name); }
    QMenu& totalsMenu() { return *status.widget()->window()->findChild<QMenu*>("pumTotals"); }
    void clickRefDate(bool rightHalf, Qt::KeyboardModifiers mods) {
        ClickLabel& selector = label("lbRefDateSelector");
        const int x = rightHalf ? selector.width() - 3 : 3;
        QTest::mouseClick(&selector, Qt::LeftButton, mods, QPoint(x, selector.height() / 2));
    }

    StatusBarController status{host, &host.page()};
};

// The kind chosen in the menu names the total and calculates the sheet
// again; a selection's value stands in for the total until it goes.
TEST_F(StatusBarControllerTest, TheTotalIsNamedByItsKindAndGivesWayToASelection) {
    host.document().SetCurrentTotal("3.00");
    status.showTotal();
    EXPECT_EQ(label("lbTotal").text(), " Total: 3.00 ");

    emit totalsMenu().aboutToShow();
    QAction* count = totalsMenu().findChild<QAction*>("miCount");
    ASSERT_TRUE(count);
    EXPECT_FALSE(count->isChecked());
    count->trigger();
    EXPECT_EQ(host.document().ShowTotal(), tiCount);
    EXPECT_EQ(host.recalculations,
              (std::vector<std::pair<SheetHost::Recalc, bool>>{{SheetHost::Recalc::Shown, true}}));
    host.document().SetCurrentTotal("2.00");
    status.showTotal();
    EXPECT_EQ(label("lbTotal").text(), " Count: 2.00 ");

    status.showSelectionValue("6.00");
    EXPECT_EQ(label("lbTotal").text(), " Selection: 6.00 ");
    status.showSelectionValue("7.00");
    status.showSelectionValue(QString());
    EXPECT_EQ(label("lbTotal").text(), " Count: 2.00 ");
}

// Shown on a sheet of a document with a reference date: Ctrl on a half
// steps a year and calculates every sheet; a plain click asks, and what
// is no date clears it.
TEST_F(StatusBarControllerTest, TheReferenceDateStepsByYearsOrIsAsked) {
    QAction item(&host.page());
    status.attachRefDateItem(&item);
    status.updateRefDate();
    EXPECT_FALSE(label("lbRefDateSelector").isVisible());

    host.document().SetRefDate(encodeDate(QDate(2021, 1, 1)));
    status.updateRefDate();
    ASSERT_TRUE(label("lbRefDateSelector").isVisible());
    EXPECT_EQ(label("lbRefDateSelector").text(), " < 2021 > ");
    status.refreshRefDateItem();
    EXPECT_EQ(item.text(), "Document reference date  [2021]");

    clickRefDate(true, Qt::ControlModifier);
    EXPECT_EQ(decodeDate(host.document().RefDate()), QDate(2022, 1, 1));
    EXPECT_EQ(label("lbRefDateSelector").text(), " < 2022 > ");
    EXPECT_EQ(host.recalculations, (std::vector<std::pair<SheetHost::Recalc, bool>>{
                                       {SheetHost::Recalc::UpToShown, true}}));

    QString offered;
    host.Dialogs.input = [&](const QString&, const QString&, const QString& value, bool& ok) {
        offered = value;
        ok = true;
        return QStringLiteral("no date");
    };
    clickRefDate(false, Qt::NoModifier);
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_EQ(host.document().RefDate(), 0);
    EXPECT_FALSE(label("lbRefDateSelector").isVisible());
}

// The caret's place counts from one; a line's note follows it and is its tip.
TEST_F(StatusBarControllerTest, TheMessageShowsTheCaretAndItsNote) {
    QTextCursor cursor(host.editor().document()->findBlockByNumber(1));
    cursor.setPosition(cursor.position() + 1);
    status.showCaret(cursor, "rates of 1 May");
    EXPECT_EQ(label("lbRowCol").text(), " 2 : 2 rates of 1 May ");
    EXPECT_EQ(label("lbRowCol").toolTip(), "rates of 1 May");
    status.showCaret(cursor, QString());
    EXPECT_EQ(label("lbRowCol").toolTip(), "");
}

} // namespace
