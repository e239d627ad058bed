#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An ini text held in memory: "[section]" lines and "key=value" lines,
// sections and keys found without regard to case. Keeps the order of the
// file and its comment lines, so a file rewritten after a few changes reads
// as the user left it. Lines before the first section belong to the
// section "". Keys and values lose surrounding blanks and tabs; a value is
// everything after the first "=".
class IniFile {
public:
    IniFile() = default;

    // Replaces the content with the file's (byte-order mark detected, UTF-8
    // otherwise). A missing or unreadable file leaves it empty: false.
    bool load(const QString& fileName);
    void parse(const QString& text);
    // Writes atomically as UTF-8, with a byte-order mark when asked; on
    // failure error, when given, receives the system's message.
    bool save(const QString& fileName, bool withBom = true, QString* error = nullptr) const;
    QString toText() const;

    QStringList sections() const;
    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    // The keys and the values of a section in file order.
    QStringList keys(const QString& section) const;
    QStringList values(const QString& section) const;

    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    // An integer value; def when the key is missing or holds no integer.
    int intValue(const QString& section, const QString& key, int def) const;
    // Any integer other than 0 is true; def when missing or no integer.
    bool boolValue(const QString& section, const QString& key, bool def) const;

    // Changes the first entry of the key, or appends it to the section,
    // which is appended to the file when new. Line breaks in a value become
    // blanks so a value can never add lines of its own.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Adds an entry at the end of the section without looking for the key:
    // for lists written into a section just cleared, where a search per
    // entry would take quadratic time.
    void appendValue(const QString& section, const QString& key, const QString& value);
    void setInt(const QString& section, const QString& key, int value);
    void setBool(const QString& section, const QString& key, bool value);

    // Removes the section's entries but keeps its place in the file.
    void clearSection(const QString& section);
    void eraseSection(const QString& section);

private:
    struct Entry {
        QString key;   // empty for a comment line
        QString value; // the comment line itself for comments
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    Section& findOrAdd(const QString& section);
    const Entry* findEntry(const QString& section, const QString& key) const;

    QList<Section> list;
};
