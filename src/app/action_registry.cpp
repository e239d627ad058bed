/*
 * Builds each window command as a QAction owned by the owner widget and records it with its enable
 * rule. Later calls look actions up by object name and apply the enable rules again on refresh.
 */
#include "app/action_registry.h"

#include "panels/ui_texts.h"

#include <QAction>
#include <QWidget>

QAction* ActionRegistry::add(const ActionSpec& spec) {
    const QString id = QString::fromLatin1(spec.id);
    auto* action = new QAction(uiText(id + QStringLiteral(".Caption")), FOwner);
    action->setObjectName(id);
    action->setShortcuts(spec.keys);
    const QString hint = uiText(id + QStringLiteral(".Hint"), QString());
    action->setStatusTip(hint);
    action->setToolTip(hint.isEmpty() ? action->text() : hint);
    action->setCheckable(spec.checkable);
    // A command without run starts disabled and is recorded with runs false, so refresh never
    // enables it.
    action->setEnabled(bool(spec.run));
    if (spec.run) QObject::connect(action, &QAction::triggered, FOwner, spec.run);
    FOwner->addAction(action);
    FEntries.push_back({action, bool(spec.run), spec.enabled});
    return action;
}

// A linear scan in insertion order; if two commands share an id, the first one added wins.
QAction* ActionRegistry::find(const QString& id) const {
    for (const Entry& entry : FEntries)
        if (entry.action->objectName() == id) return entry.action;
    return nullptr;
}

void ActionRegistry::refresh() const {
    for (const Entry& entry : FEntries)
        if (entry.runs && entry.enabled) entry.action->setEnabled(entry.enabled());
}
