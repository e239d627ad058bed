#pragma once

#include <QHash>
#include <QString>

class IniFile;
struct TVLibInfo;

// How often the user has inserted each library entry, so that searches and
// completion offer the entries a user reaches for first. Kept with the
// settings (section "libraryUse", one "count key" line per entry).
class TLibraryUse {
public:
    // The key of an entry: its namespace and id, as the library texts name it.
    static QString keyOf(const TVLibInfo& node);

    void note(const TVLibInfo& node);
    int count(const TVLibInfo& node) const;
    void clear() { FCounts.clear(); }
    bool isEmpty() const { return FCounts.isEmpty(); }

    void read(const IniFile& ini);
    // Writes the most used entries only: a long tail of single uses says
    // little and would grow the settings file without end.
    void write(IniFile& ini) const;

private:
    QHash<QString, int> FCounts;
};

extern TLibraryUse LibraryUse;
