/*
 * Creates menus, submenus and menu items whose object name is the id and whose caption is the UI
 * text under "<id>.Caption".
 */
#include "panels/named_items.h"

#include "panels/ui_texts.h"

#include <QAction>
#include <QMenu>

QString captionOf(const QString& id) {
    return uiText(id + QStringLiteral(".Caption"));
}

QAction* addItem(QMenu* menu, const QString& id) {
    QAction* item = menu->addAction(captionOf(id));
    item->setObjectName(id);
    return item;
}

QAction* addCheckItem(QMenu* menu, const QString& id) {
    QAction* item = addItem(menu, id);
    item->setCheckable(true);
    return item;
}

QMenu* addSubmenu(QMenu* menu, const QString& id) {
    QMenu* submenu = menu->addMenu(captionOf(id));
    submenu->setObjectName(id);
    // The submenu's action gets the same name, so the entry in the parent menu is found by the id
    // as well.
    submenu->menuAction()->setObjectName(id);
    return submenu;
}

QMenu* newMenu(const QString& id, QWidget* parent) {
    auto* menu = new QMenu(captionOf(id), parent);
    menu->setObjectName(id);
    menu->menuAction()->setObjectName(id);
    return menu;
}
