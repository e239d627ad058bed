/*
 * Builds the library's popup menu by walking the library model's tree. addEntries starts at the
 * model's top nodes and recurses, making a submenu for each node with children and an action for
 * each leaf. Each leaf action stores a raw pointer to its node and hands it to onInsert when
 * triggered, so rebuild has to run again whenever the model's nodes are replaced. popup opens the
 * menu at the caret when asked and a sheet is shown, else at the mouse.
 */
#include "panels/library_menu.h"

#include "core/library/library_tree.h"
#include "panels/library_panel.h"
#include "panels/sheet_host.h"

#include <QCursor>
#include <QMenu>

namespace {

// Menu items hold their library entry.
constexpr const char* libraryNodeProperty = "libraryNode";

} // namespace

LibraryMenu::LibraryMenu(SheetHost& host, LibraryPanel& library, QWidget* window)
    : FHost(host), FLibrary(library), FMenu(new QMenu(window)) {
    FMenu->setObjectName(QStringLiteral("pumLibrary"));
    FMenu->setToolTipsVisible(true);
}

void LibraryMenu::rebuild() {
    FMenu->clear();
    addEntries(nullptr, FMenu);
}

void LibraryMenu::addEntries(TVLibInfo* parent, QMenu* menu) {
    const auto& nodes = parent ? parent->children : FLibrary.model().tops;
    for (const auto& node : nodes) {
        if (node->hasChildren()) {
            QMenu* sub = menu->addMenu(node->caption);
            sub->setToolTipsVisible(true);
            sub->menuAction()->setToolTip(node->_descr);
            addEntries(node.get(), sub);
            continue;
        }
        QAction* item = menu->addAction(node->caption);
        item->setToolTip(node->_descr);
        item->setStatusTip(node->_descr);
        item->setProperty(libraryNodeProperty, QVariant::fromValue<void*>(node.get()));
        // FMenu is the connection's context, so the handler goes away with the menu. The node
        // pointer is read back from the action's property when it fires.
        QObject::connect(item, &QAction::triggered, FMenu, [this, item] {
            if (onInsert)
                onInsert(
                    static_cast<TVLibInfo*>(item->property(libraryNodeProperty).value<void*>()));
        });
    }
}

void LibraryMenu::popup(bool atCaret) {
    // A negative shownSheet means no sheet is shown, so the menu opens at the mouse even when the
    // caret was asked for.
    FMenu->popup(atCaret && FHost.shownSheet() >= 0 ? FHost.caretMenuPosition() : QCursor::pos());
}
