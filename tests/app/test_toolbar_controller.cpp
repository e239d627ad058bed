#include "core/settings/app_options.h"
#include "panels/toolbar_controller.h"
#include "panels/toolbar_panel.h"
#include "support_sheet_host.h"
#include "support_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// The toolbar files of a program folder, without the window: a row holding
// a stand-in library panel, and a document page beside it.
class ToolbarControllerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        auto* row = new QWidget(&host.page());
        auto* layout = new QHBoxLayout(row);
        library = new QWidget(row);
        library->setFixedWidth(150);
        layout->addWidget(library);
        host.layout().addWidget(row);
        page = new QWidget(&host.page());
        toolbar = std::make_unique<ToolbarController>(host, layout, page, library);
        toolbar->onKey = [this](const QString& command) { keys << command; };
        toolbar->onHidden = [this] { ++hidden; };
        toolbar->calculating = [this] { return busy; };
        host.page().show();
    }

    ToolbarPanel& panel() { return *host.page().findChild<ToolbarPanel*>("pButtons"); }
    QMenu& menu() { return *host.page().findChild<QMenu*>("pumButtons"); }
    QAction* item(const char* name) { return menu().findChild<QAction*>(name); }
    void waitForKeys() {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !host.page().findChild<QTimer*>("tmrDelayedAny")->isActive(); }));
    }

    TestSheetHost host;
    QWidget* library = nullptr;
    QWidget* page = nullptr;
    std::unique_ptr<ToolbarController> toolbar;
    QStringList keys;
    int hidden = 0;
    bool busy = false;
};

// Docked right, showing the toolbar hides the library panel and keeps its
// width; its close key hides it again.
TEST_F(ToolbarControllerTest, ShowingTakesTheEdgeFromTheLibraryAndTheCloseKeyHides) {
    toolbar->setDockedRight(true);
    EXPECT_TRUE(library->isVisible());
    toolbar->toggle();
    ASSERT_TRUE(panel().isVisible());
    EXPECT_FALSE(library->isVisible());
    EXPECT_EQ(AppOptions.SuggestPnlSize, 150);
    ASSERT_NE(panel().closeKey(), nullptr);
    QTest::mouseClick(panel().closeKey(), Qt::LeftButton);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(hidden, 1);

    // Docked left, both show; a click at the page's left edge shows it.
    library->show();
    item("miToolbarPosLeft")->trigger();
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(library->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return panel().x() < library->x(); }));
}

// A key's command comes a moment after its click, after a calculation
// that is running.
TEST_F(ToolbarControllerTest, AKeyIsCarriedOutOnceTheSheetIsCalculated) {
    toolbar->toggle();
    TCalcLabel* seven = panel().key("7");
    ASSERT_NE(seven, nullptr);
    busy = true;
    QTest::mouseClick(seven, Qt::LeftButton);
    QTest::mouseClick(seven, Qt::LeftButton);
    EXPECT_TRUE(keys.isEmpty());
    QTest::qWait(60);
    EXPECT_TRUE(keys.isEmpty());
    busy = false;
    waitForKeys();
    EXPECT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.value(0).isEmpty());
}

// The menu lists the toolbar files with the current one as its default;
// choosing one makes it the current toolbar.
TEST_F(ToolbarControllerTest, TheMenuListsTheToolbarsAndChoosesOne) {
    emit menu().aboutToShow();
    QList<QAction*> toolbars;
    for (QAction* action : menu().actions()) {
        if (action == item("miToolbarSeparator")) break;
        toolbars << action;
    }
    ASSERT_GE(toolbars.size(), 2);
    ASSERT_NE(menu().defaultAction(), nullptr);
    QAction* other = toolbars[0] == menu().defaultAction() ? toolbars[1] : toolbars[0];
    const QString chosen = other->text();
    other->trigger();
    emit menu().aboutToShow();
    EXPECT_EQ(menu().defaultAction()->text(), chosen);
    EXPECT_FALSE(AppOptions.ButtonsPnlCfg.isEmpty());
}

} // namespace
