/*
 * Counts how often each library entry is used, keyed by its lower-cased namespace and id, and
 * keeps the counts in the settings' "libraryUse" section as "count key" lines. read replaces every
 * count with the section's lines, note adds one use and count looks one up. write stores at most
 * 200 entries, most used first. LibraryUse is the one shared instance.
 */
#include "core/library/library_use.h"

#include "core/library/library_tree.h"
#include "engine/ini_file.h"

#include <algorithm>
#include <vector>

TLibraryUse LibraryUse;

namespace {

const QString useSection = QStringLiteral("libraryUse");
constexpr int keptUseEntries = 200;

} // namespace

QString TLibraryUse::keyOf(const TVLibInfo& node) {
    // An entry without a namespace is keyed by its id alone; namespace "Math" and id "Sin" give
    // "math/sin", so case never splits one entry into two.
    const QString key = node.nameSpace.isEmpty() ? node.id : node.nameSpace + u'/' + node.id;
    return key.toLower();
}

void TLibraryUse::note(const TVLibInfo& node) {
    const QString key = keyOf(node);
    // An entry with neither namespace nor id gives an empty key and is not counted.
    if (!key.isEmpty()) ++FCounts[key];
}

int TLibraryUse::count(const TVLibInfo& node) const {
    return FCounts.isEmpty() ? 0 : FCounts.value(keyOf(node));
}

// A line is a count, a blank and the key; the key may hold blanks (a
// document's path) and "=" (an operator), so it is a value, not a name.
void TLibraryUse::read(const IniFile& ini) {
    FCounts.clear();
    for (const QString& line : ini.values(useSection)) {
        const qsizetype blank = line.indexOf(u' ');
        // A line with no blank, or one that starts with a blank, has no count and is skipped.
        if (blank <= 0) continue;
        bool ok = false;
        const int count = line.left(blank).toInt(&ok);
        const QString key = line.mid(blank + 1).trimmed().toLower();
        // A count that is no number, zero or negative, or a missing key, drops the line; a
        // repeated key keeps the later line's count.
        if (ok && count > 0 && !key.isEmpty()) FCounts.insert(key, count);
    }
}

void TLibraryUse::write(IniFile& ini) const {
    std::vector<std::pair<QString, int>> entries(FCounts.constKeyValueBegin(),
                                                 FCounts.constKeyValueEnd());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // Higher counts come first and equal counts go by key, so the same counts always keep the
        // same 200 entries.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (entries.size() > size_t(keptUseEntries)) entries.resize(size_t(keptUseEntries));
    if (entries.empty()) {
        // With no counts the section is removed rather than left empty.
        ini.eraseSection(useSection);
        return;
    }
    ini.clearSection(useSection);
    // Values are named by position: ("math/sin", 7) in first place becomes "0" with the value "7
    // math/sin".
    for (size_t i = 0; i < entries.size(); ++i)
        ini.appendValue(useSection, QString::number(i),
                        QString::number(entries[i].second) + u' ' + entries[i].first);
}
