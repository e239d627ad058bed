#include "core/library/library_tree.h"
#include "panels/library_menu.h"
#include "panels/library_panel.h"
#include "support_sheet_host.h"
#include "support_window.h"

#include <QAction>
#include <QMenu>

namespace {

// The first item of the menu or its submenus that inserts an entry.
QAction* firstLeaf(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (!item->menu()) return item;
        if (QAction* leaf = firstLeaf(item->menu())) return leaf;
    }
    return nullptr;
}

// The library of a program folder, without the window.
class LibraryMenuTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host.setSheets({{"Sheet 1", {""}}});
        library = new LibraryPanel(host, &host.page());
        EXPECT_TRUE(library->build().isEmpty());
        menu = std::make_unique<LibraryMenu>(host, *library, &host.page());
        menu->onInsert = [this](TVLibInfo* node) { inserted = node; };
    }

    TestSheetHost host;
    LibraryPanel* library = nullptr;
    std::unique_ptr<LibraryMenu> menu;
    TVLibInfo* inserted = nullptr;
};

// An entry with children is a submenu, a leaf an item that inserts it;
// rebuilding replaces what was there.
TEST_F(LibraryMenuTest, TheLibrarysEntriesBecomeSubmenusAndItems) {
    menu->rebuild();
    menu->rebuild();
    QMenu* popup = host.page().findChild<QMenu*>("pumLibrary");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(size_t(popup->actions().size()), library->model().tops.size());
    QAction* leaf = firstLeaf(popup);
    ASSERT_NE(leaf, nullptr);
    leaf->trigger();
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->caption, leaf->text());
    EXPECT_EQ(inserted->_descr, leaf->statusTip());
}

} // namespace
