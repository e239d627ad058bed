#pragma once

#include "core/base/file_result.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TVDocument;

// What a library entry stands for; decides what inserting it does.
enum TVLibInfoKind : std::uint8_t {
    likFormula,
    likConstant,
    likFunction,
    likOperator,
    likUnit,
    likCurrency,
    likSnippet,
    likSample,
    likDocument,
    likCommand,
    likConfig,
};

// One entry of the function library: a category, a file or an item. The
// entry owns its children.
struct TVLibInfo {
    TVLibInfoKind kind = likFormula;
    bool isFolder = false;
    QString caption;
    // The text that is inserted: a function name, operator, variable, unit
    // id, file name, or a document's full path.
    QString id;
    // Where the item comes from: a library file's base name, "totals",
    // "commands", "configs", a unit's source, "snippets" or "samples" (with
    // "/" and the subfolder for items in subfolders); empty for built-ins.
    QString nameSpace;
    QString _descr;
    // The captions of the ancestors from the top down, joined by " \ ".
    QString _infoPath;
    TVLibInfo* parent = nullptr;
    std::vector<std::unique_ptr<TVLibInfo>> children;

    // The namespace as a relative folder ending with "/"; empty without one.
    QString _NamespaceFilePath() const;
    bool hasChildren() const { return !children.empty(); }
    // A file of declarations inserts its "use" line; other folders only group.
    bool insertable() const;
    // The entry's position among its parent's children (or the tops).
    int indexInParent() const;
};

// The library texts: captions and help texts by key, the first of equal
// keys winning; keys compare without regard to case.
class TLibraryTexts {
public:
    void clear() { FValues.clear(); }
    // Adds "name=value"; a name already present keeps its first value.
    void addLine(const QString& line);
    void add(const QString& name, const QString& value);
    bool contains(const QString& name) const { return FValues.contains(name.toLower()); }
    QString value(const QString& name) const { return FValues.value(name.toLower()); }
    int count() const { return int(FValues.size()); }

private:
    QHash<QString, QString> FValues;
};

extern TLibraryTexts LibraryTexts;

// The language code of the library texts and help pages: the interface
// language, English when none is set.
QString libraryLangCode();
// Fills LibraryTexts from the "*.<lang>.lng" files under the library folder,
// then from the "*.en.lng" ones for the keys the language leaves out. The
// files that could not be read, each as "file: reason".
[[nodiscard]] QStringList LoadLibraryTexts();
// The file of a snippet or sample in the interface language: "a~de~.vxlx"
// beside "a.vxlx" for German, else "a~en~.vxlx", else the file itself.
QString languageVariantFile(const QString& file);
// Reads one library language file into LibraryTexts.
FileResult loadLibraryTextFile(const QString& fileName);

// The whole library as a tree of entries.
class TVLibTree {
public:
    std::vector<std::unique_ptr<TVLibInfo>> tops;

    void clear() { tops.clear(); }
    bool isEmpty() const { return tops.empty(); }
    // Adds a child of parent (a top entry without one) with its caption and
    // help text from the library texts.
    TVLibInfo* AddLibraryNode(TVLibInfo* parent, TVLibInfoKind kind, bool isFolder,
                              const QString& nameSpace, const QString& id, const QString& caption);
    // Removes the entry with its children.
    void deleteNode(TVLibInfo* node);
    // Calls visit for every entry in tree order (parents before children)
    // until it returns false.
    void forEach(const std::function<bool(TVLibInfo&)>& visit) const;
    // Every entry in tree order.
    std::vector<TVLibInfo*> nodes() const;
    // The entry after node in tree order, or nullptr.
    TVLibInfo* nextNode(const TVLibInfo* node) const;
    int count() const;
};

// Clears the tree and builds it from the library, the built-in functions,
// units and currencies, snippets, samples and documents. A library file
// that cannot be read is left out and listed in the result as "file:
// reason"; the result is empty when every file was read.
[[nodiscard]] QStringList BuildLibraryTree(TVLibTree& tree);

// Whether an entry's name matches a search term (see libraryMatch).
bool libraryNodeMatches(const TVLibInfo& node, const QString& term);
// The entry a search selects: the best of rankLibraryMatches, help texts
// included; nullptr for none.
TVLibInfo* findLibraryNode(const TVLibTree& tree, const QString& term);

// Whether a "use" line for the file of the namespace is present in the sheets
// from the first up to sheetIndex (all when negative); the last of them is
// read from editorText when that is not null.
bool IsFileUsed(const TVDocument& doc, const QString& nameSpace, int sheetIndex,
                const QString* editorText);

// The ignore-list entry of an entry: its namespace, with the id for a top
// snippet or sample, in used-file form; empty when it cannot be ignored.
QString ignoreListEntry(const TVLibInfo& node);
