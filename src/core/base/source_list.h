#pragma once

#include <QString>
#include <QStringList>

// The identities of used files already loaded into a cache: kept sorted,
// compared without regard to case, each identity at most once.
class SourceList {
public:
    // Adds the identity unless an equal one is present; returns its position.
    qsizetype add(const QString& name);
    // Position of the identity, or -1.
    qsizetype indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    qsizetype count() const { return FNames.size(); }
    const QString& at(qsizetype index) const { return FNames.at(index); }
    void clear() { FNames.clear(); }
    const QStringList& names() const { return FNames; }

private:
    // Where the identity is or would be inserted; found tells which.
    qsizetype lowerBound(const QString& name, bool& found) const;

    QStringList FNames;
};
