/*
 * Parses ini text into an ordered list of sections, each an ordered list of entries in which a
 * comment line is an entry with an empty key, and writes that structure back. load and parse
 * rebuild the list from scratch. Lookups go through find, which returns the first section whose
 * name matches without case, and findEntry, which skips comments. Setters create a missing section
 * at the end through findOrAdd and flatten line breaks, so toText emits exactly one line per
 * entry.
 */
#include "engine/ini_file.h"

#include "engine/file_utils.h"

namespace {

// Only blanks and tabs are cut: a value may be a no-break space (a
// thousands separator).
QString trimBlanks(const QString& text) {
    // Both ends move inward, so an all-blank line gives an empty string.
    qsizetype start = 0, end = text.size();
    const auto blank = [](QChar c) { return c == QChar(' ') || c == QChar('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool isComment(const QString& line) {
    return line.startsWith(QChar(';')) || line.startsWith(QChar('#'));
}

// CR LF, a lone CR and a lone LF each end a line. Split by hand: a regular
// expression finds no match at all in text with an unpaired surrogate (a
// damaged UTF-16 file), which would turn the whole file into one line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != QChar('\r') && ch != QChar('\n')) continue;
        lines.append(text.mid(start, i - start));
        // CR followed by LF is one break: "a\r\nb" gives ["a", "b"].
        if (ch == QChar('\r') && i + 1 < text.size() && text[i + 1] == QChar('\n')) ++i;
        start = i + 1;
    }
    // The rest after the last break is always appended, so "a\n" ends with an empty line, which
    // parse skips.
    lines.append(text.mid(start));
    return lines;
}

QString singleLine(QString value) {
    value.replace(QChar('\r'), QChar(' '));
    value.replace(QChar('\n'), QChar(' '));
    return trimBlanks(value);
}

} // namespace

bool IniFile::load(const QString& fileName) {
    // Cleared first, so a failed read leaves the content empty.
    list.clear();
    QString text;
    if (!ReadTextFile(fileName, text, true)) return false;
    parse(text);
    return true;
}

void IniFile::parse(const QString& text) {
    list.clear();
    Section* current = nullptr;
    for (const QString& raw : splitLines(text)) {
        const QString line = trimBlanks(raw);
        if (line.isEmpty()) continue;
        // Both brackets must survive trimming; "[a" has no "=" and is dropped.
        if (line.startsWith(QChar('[')) && line.endsWith(QChar(']'))) {
            // A repeated header, in any case, continues the earlier section, so its entries merge.
            current = &findOrAdd(trimBlanks(line.mid(1, line.size() - 2)));
            continue;
        }
        // Lines before any header go to section "", created on demand.
        if (!current) current = &findOrAdd(QString());
        if (isComment(line)) {
            current->entries.append({QString(), line});
            continue;
        }
        // A line without "=", or with nothing before it, has an empty key and is dropped; "a=b=c"
        // gives key "a" and value "b=c".
        const auto eq = line.indexOf(QChar('='));
        const QString key = eq < 0 ? QString() : trimBlanks(line.left(eq));
        // Lines that are neither entries nor comments carry nothing.
        if (!key.isEmpty()) current->entries.append({key, trimBlanks(line.mid(eq + 1))});
    }
}

QString IniFile::toText() const {
    QString out;
    for (const Section& section : list) {
        // A nameless section without entries writes nothing; other sections are separated by a
        // blank line.
        if (!section.name.isEmpty() || !section.entries.isEmpty()) {
            if (!out.isEmpty()) out += QChar('\n');
            // Only a nameless first section goes without a header; elsewhere "[]" is written, or
            // its lines would join the preceding section when read back.
            if (!section.name.isEmpty() || &section != &list.first())
                out += QChar('[') + section.name + QStringLiteral("]\n");
        }
        for (const Entry& entry : section.entries) {
            if (entry.key.isEmpty())
                out += entry.value + QChar('\n');
            else
                out += entry.key + QChar('=') + entry.value + QChar('\n');
        }
    }
    return out;
}

bool IniFile::save(const QString& fileName, bool withBom, QString* error) const {
    return WriteTextFile(toText(), fileName, TextEncoding::Utf8, withBom, error);
}

IniFile::Section* IniFile::find(const QString& section) {
    for (Section& s : list) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    }
    return nullptr;
}

const IniFile::Section* IniFile::find(const QString& section) const {
    // Reuses the non-const search, which changes nothing.
    return const_cast<IniFile*>(this)->find(section);
}

IniFile::Section& IniFile::findOrAdd(const QString& section) {
    if (Section* s = find(section)) return *s;
    // A new section goes to the end of the file order.
    list.append({section, {}});
    return list.last();
}

const IniFile::Entry* IniFile::findEntry(const QString& section, const QString& key) const {
    const Section* s = find(section);
    if (!s) return nullptr;
    for (const Entry& entry : s->entries) {
        // Comments are skipped by their empty key; the first matching key wins.
        if (!entry.key.isEmpty() && entry.key.compare(key, Qt::CaseInsensitive) == 0) return &entry;
    }
    return nullptr;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& s : list)
        names.append(s.name);
    return names;
}

bool IniFile::hasSection(const QString& section) const {
    return find(section) != nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findEntry(section, key) != nullptr;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    if (const Section* s = find(section)) {
        for (const Entry& entry : s->entries) {
            if (!entry.key.isEmpty()) out.append(entry.key);
        }
    }
    return out;
}

QStringList IniFile::values(const QString& section) const {
    QStringList out;
    if (const Section* s = find(section)) {
        for (const Entry& entry : s->entries) {
            if (!entry.key.isEmpty()) out.append(entry.value);
        }
    }
    return out;
}

QString IniFile::value(const QString& section, const QString& key, const QString& def) const {
    const Entry* entry = findEntry(section, key);
    return entry ? entry->value : def;
}

int IniFile::intValue(const QString& section, const QString& key, int def) const {
    const Entry* entry = findEntry(section, key);
    if (!entry) return def;
    bool ok = false;
    // A value that is not an integer, such as "yes", gives def.
    const int result = entry->value.toInt(&ok);
    return ok ? result : def;
}

bool IniFile::boolValue(const QString& section, const QString& key, bool def) const {
    // "2" reads as true; a value that is not an integer gives def.
    return intValue(section, key, def ? 1 : 0) != 0;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    Section& s = findOrAdd(section);
    for (Entry& entry : s.entries) {
        // Only the first matching entry changes; later duplicates stay as they are.
        if (!entry.key.isEmpty() && entry.key.compare(key, Qt::CaseInsensitive) == 0) {
            entry.value = singleLine(value);
            return;
        }
    }
    // With an empty key the new entry is written as a bare line, like a comment.
    s.entries.append({key, singleLine(value)});
}

void IniFile::appendValue(const QString& section, const QString& key, const QString& value) {
    // Duplicates are possible here; value() then returns the first.
    findOrAdd(section).entries.append({key, singleLine(value)});
}

void IniFile::setInt(const QString& section, const QString& key, int value) {
    setValue(section, key, QString::number(value));
}

void IniFile::setBool(const QString& section, const QString& key, bool value) {
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::clearSection(const QString& section) {
    // A missing section is created empty at the end.
    findOrAdd(section).entries.clear();
}

void IniFile::eraseSection(const QString& section) {
    // Only the first section matching without case is removed.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            return;
        }
    }
}
