#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QWidget;

// One command of the window: its id (the action's object name, which the
// language files and the tests address), its shortcuts (the first
// primary), what it runs and when it is enabled. A command without run is
// shown disabled.
// The caption and hint are the named texts "<id>.Caption" and "<id>.Hint".
struct ActionSpec {
    const char* id;
    QList<QKeySequence> keys = {};
    std::function<void()> run = {};
    // Empty: enabled whenever it can run.
    std::function<bool()> enabled = {};
    bool checkable = false;
};

// Every command of the window, created and connected in one place and found
// by id by the menus, the popups and the tests.
class ActionRegistry {
public:
    explicit ActionRegistry(QWidget* owner) : FOwner(owner) {}

    QAction* add(const ActionSpec& spec);
    // The action of an id; nullptr for an unknown id.
    QAction* find(const QString& id) const;
    // Enables each command by its rule.
    void refresh() const;

private:
    struct Entry {
        QAction* action;
        bool runs;
        std::function<bool()> enabled;
    };
    QWidget* FOwner;
    std::vector<Entry> FEntries;
};
