#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

// Menu items and menus named by their id: the object name is the id, the
// caption the named text "<id>.Caption".
QAction* addItem(QMenu* menu, const QString& id);
QAction* addCheckItem(QMenu* menu, const QString& id);
QMenu* addSubmenu(QMenu* menu, const QString& id);
QMenu* newMenu(const QString& id, QWidget* parent);
// The caption of an id.
QString captionOf(const QString& id);
