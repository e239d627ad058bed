/*
 * Keeps the library's captions and help texts in one global table filled from language files, and
 * creates, walks and searches the tree of library entries. LoadLibraryTexts reads the interface
 * language's files before the English ones, and the first value stored for a key wins, so
 * translated texts stand and English only fills gaps. AddLibraryNode copies texts out of that
 * table when an entry is created, so the texts must be loaded before the tree is built. The tree
 * owns its entries through vectors of unique_ptr, with raw parent pointers leading back up, and
 * every walk visits parents before their children. It also checks whether a document already holds
 * a "use" line for a namespace, and forms ignore-list entries.
 */
#include "core/library/library_tree.h"

#include "core/calc/document.h"
#include "core/calc/used_files.h"
#include "core/library/library_search.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"

#include <QFile>
#include <QFileInfo>

// The one table that the loaders fill and AddLibraryNode reads; each LoadLibraryTexts call empties
// it first.
TLibraryTexts LibraryTexts;

// For example, "snippets/math" gives "snippets/math/".
QString TVLibInfo::_NamespaceFilePath() const {
    if (nameSpace.isEmpty()) return {};
    return nameSpace + u'/';
}

// Every non-folder entry can be inserted whatever its kind, while folders of units, currencies,
// snippets and the like cannot.
bool TVLibInfo::insertable() const {
    return !isFolder || kind == likFormula || kind == likConstant;
}

// Searches by pointer identity; a top entry has no parent and gives -1 here.
int TVLibInfo::indexInParent() const {
    if (!parent) return -1;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this) return int(i);
    return -1;
}

// A help key of an operator that holds "=" itself (">=.descr") ends at
// ".descr=".
void TLibraryTexts::addLine(const QString& line) {
    // ".descr=" is 7 characters long, so descr + 6 lands on its "=". For ">=.descr=text", descr is
    // 2 and equals is 8, which gives the key ">=.descr"; a plain search for "=" would find
    // position 1 and cut the key to ">".
    const qsizetype descr = line.indexOf(QLatin1String(".descr="));
    const qsizetype equals = descr >= 0 ? descr + 6 : line.indexOf(u'=');
    // A line without "=" is dropped without notice.
    if (equals < 0) return;
    add(line.left(equals), line.mid(equals + 1));
}

void TLibraryTexts::add(const QString& name, const QString& value) {
    // Keys are stored in lower case, the same way contains and value fold them, so "Sqrt" and
    // "sqrt" are one key. Once a key is stored, a later value for it is ignored.
    const QString key = name.toLower();
    if (!FValues.contains(key)) FValues.insert(key, value);
}

QString libraryLangCode() {
    return AppOptions.LangCode.isEmpty() ? QStringLiteral("en") : AppOptions.LangCode;
}

// A file whose first line is a section header gives only what follows its
// "[constants]" line; any other file gives every line with "=". A key
// written with a leading "/" loses it, so "//x" defines "/x". "\n" in a
// text is a line break (a function's help text starts with its head).
FileResult loadLibraryTextFile(const QString& fileName) {
    QString text;
    QString error;
    if (!ReadTextFile(fileName, text, true, &error))
        return FileResult::failed(FileFailure::Unreadable, error);
    // Windows line ends are turned into "\n" first; otherwise each line would keep a trailing
    // "\r", and that "\r" would end up in the stored value.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = text.split(u'\n');
    // Once "[constants]" has been seen, taking stays on, so later section headers no longer stop
    // anything. The header line itself is skipped by the continue.
    bool taking = lines.isEmpty() || !lines.first().startsWith(u'[');
    for (const QString& line : lines) {
        if (!taking) {
            taking = line == QLatin1String("[constants]");
            continue;
        }
        if (!line.contains(u'=')) continue;
        // Only one leading "/" is removed, so "//x" becomes "/x".
        QString taken = line.startsWith(u'/') ? line.mid(1) : line;
        // This replaces the two characters "\" and "n" written in the file, not a real line break.
        taken.replace(QLatin1String("\\n"), QLatin1String("\n"));
        LibraryTexts.addLine(taken);
    }
    return FileResult::success();
}

// The files of the interface language come first; the English ones follow,
// so that a key a translation leaves out keeps its English text rather than
// falling back to a bare id.
QStringList LoadLibraryTexts() {
    QStringList unread;
    LibraryTexts.clear();
    // The code is lowercased so that the comparison with "en" is exact and English is not listed
    // twice.
    QStringList codes = {libraryLangCode().toLower()};
    if (codes.first() != QLatin1String("en")) codes.append(QStringLiteral("en"));
    for (const QString& code : std::as_const(codes)) {
        QStringList files;
        // The search is recursive under the library folder and uses the mask "*.<code>.lng", for
        // example "*.de.lng".
        ListFilesRecursive(AppOptions.FolderLibrary, files,
                           QStringLiteral("*.") + code + QStringLiteral(".lng"));
        for (const QString& file : std::as_const(files))
            if (const FileResult read = loadLibraryTextFile(file); !read)
                unread.append(file + QStringLiteral(": ") + read.error);
    }
    return unread;
}

QString languageVariantFile(const QString& file) {
    const QFileInfo info(file);
    // completeBaseName keeps every dot but the last, so for "/x/a.b.vxlx" the stem is "/x/a.b" and
    // the suffix is ".vxlx".
    const QString stem = info.path() + u'/' + info.completeBaseName();
    const QString suffix = u'.' + info.suffix();
    // The interface language is tried first and English second; for "de" the first candidate is
    // "/x/a~de~.vxlx".
    for (const QString& code : {libraryLangCode(), QStringLiteral("en")}) {
        const QString variant = stem + u'~' + code + u'~' + suffix;
        if (QFileInfo::exists(variant)) return variant;
    }
    return file;
}

TVLibInfo* TVLibTree::AddLibraryNode(TVLibInfo* parent, TVLibInfoKind kind, bool isFolder,
                                     const QString& nameSpace, const QString& id,
                                     const QString& caption) {
    auto node = std::make_unique<TVLibInfo>();
    node->kind = kind;
    node->isFolder = isFolder;
    node->nameSpace = nameSpace;
    node->id = id;
    node->caption = caption;
    node->parent = parent;
    // Currencies and documents keep the caption they were given; a document's id is a full path
    // and is never a text key.
    if (!id.isEmpty() && kind != likCurrency && kind != likDocument) {
        const QString key = nameSpace.isEmpty() ? id : nameSpace + u'/' + id;
        // A folder or plain entry takes the text as its caption. A constant appends it, so "g =
        // 9.81" with the text "Gravity:" becomes "g = 9.81 (Gravity)". A unit shows it after its
        // id, as in "km (kilometre)".
        if (LibraryTexts.contains(key)) {
            const QString text = LibraryTexts.value(key);
            if (isFolder)
                node->caption = text;
            else if (kind == likConstant)
                // A constant's title keeps its colon in the texts; in
                // parentheses it has none.
                node->caption = caption + QStringLiteral(" (") +
                                (text.endsWith(u':') ? text.chopped(1) : text) + u')';
            else if (kind == likUnit)
                node->caption = id + QStringLiteral(" (") + text + u')';
            else
                node->caption = text;
        }
        // The help text is looked up even when no caption text exists.
        node->_descr = LibraryTexts.value(key + QStringLiteral(".descr"));
        // When neither a caption nor a text is available, the id is shown; an entry without an id
        // falls back to its namespace on the next step.
        if (node->caption.isEmpty()) node->caption = id;
    }
    if (node->caption.isEmpty()) node->caption = nameSpace;
    if (parent)
        node->_infoPath = parent->_infoPath.isEmpty()
                              ? parent->caption
                              : parent->_infoPath + QStringLiteral(" \\ ") + parent->caption;
    auto& siblings = parent ? parent->children : tops;
    siblings.push_back(std::move(node));
    // The returned pointer stays valid when the vector later grows, because the unique_ptr keeps
    // the entry at a fixed address on the heap.
    return siblings.back().get();
}

// Erasing the entry destroys it together with its whole subtree, so any pointer to it or to one of
// its descendants dangles afterwards. An entry that is not found leaves the tree as it is.
void TVLibTree::deleteNode(TVLibInfo* node) {
    auto& siblings = node->parent ? node->parent->children : tops;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == node) {
            siblings.erase(it);
            return;
        }
}

namespace {

// This is a pre-order walk. A false return at any depth stops the whole walk, because each level
// passes the false back up.
bool visitAll(const std::vector<std::unique_ptr<TVLibInfo>>& list,
              const std::function<bool(TVLibInfo&)>& visit) {
    for (const auto& node : list) {
        if (!visit(*node)) return false;
        if (!visitAll(node->children, visit)) return false;
    }
    return true;
}

} // namespace

void TVLibTree::forEach(const std::function<bool(TVLibInfo&)>& visit) const {
    visitAll(tops, visit);
}

std::vector<TVLibInfo*> TVLibTree::nodes() const {
    std::vector<TVLibInfo*> all;
    forEach([&all](TVLibInfo& node) {
        all.push_back(&node);
        return true;
    });
    return all;
}

// The pre-order successor is the first child, else the next sibling of the entry or of its nearest
// ancestor that has one.
TVLibInfo* TVLibTree::nextNode(const TVLibInfo* node) const {
    if (node->hasChildren()) return node->children.front().get();
    for (const TVLibInfo* at = node; at; at = at->parent) {
        const auto& siblings = at->parent ? at->parent->children : tops;
        // The bound i + 1 < size means the last sibling never matches, so the loop climbs one
        // level and tries the parent next.
        for (size_t i = 0; i + 1 < siblings.size(); ++i)
            if (siblings[i].get() == at) return siblings[i + 1].get();
    }
    return nullptr;
}

int TVLibTree::count() const {
    int n = 0;
    forEach([&n](TVLibInfo&) {
        ++n;
        return true;
    });
    return n;
}

bool libraryNodeMatches(const TVLibInfo& node, const QString& term) {
    return libraryMatch(node, term, false) != LibraryMatch::None;
}

TVLibInfo* findLibraryNode(const TVLibTree& tree, const QString& term) {
    LibrarySearch search;
    // Names rank above help texts, so with a limit of 1 a match by help text alone is returned
    // only when no name matches.
    search.helpText = true;
    search.limit = 1;
    const std::vector<TVLibInfo*> found = rankLibraryMatches(tree, term, search);
    return found.empty() ? nullptr : found.front();
}

bool IsFileUsed(const TVDocument& doc, const QString& nameSpace, int sheetIndex,
                const QString* editorText) {
    // Lines are matched against "use " followed by the used-file form of the namespace.
    const QString needle = QStringLiteral("use ") + UsedFileId(nameSpace);
    // A negative sheetIndex means every sheet is searched.
    const int last = sheetIndex < 0 ? doc.SheetsCount() - 1 : sheetIndex;
    for (int i = 0; i <= last; ++i) {
        QString text;
        if (editorText && i == last)
            text = *editorText;
        else if (const TVSheet* sheet = doc.GetSheet(i))
            text = sheet->join(u'\r');
        text = text.toLower();
        // All line ends become "\r", and one more "\r" is appended, so that reading the character
        // after a match at the very end of the text stays in range.
        text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
        text.replace(u'\n', u'\r');
        text += u'\r';
        for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
            // The needle must be followed by a line end or the result character, so "use ab" does
            // not match inside "use abc".
            const QChar after = text.at(at + needle.size());
            if (after == u'\r' || after == AppOptions.ResultChar) return true;
        }
    }
    return false;
}

QString ignoreListEntry(const TVLibInfo& node) {
    // Only formulas, constants, snippets and samples can be ignored, and only when they have a
    // namespace.
    const bool ignorable = node.kind == likFormula || node.kind == likConstant ||
                           node.kind == likSnippet || node.kind == likSample;
    if (!ignorable || node.nameSpace.isEmpty()) return {};
    // Top-level snippets and samples are ignored one by one: namespace "snippets" with id "x"
    // gives UsedFileId("snippets/x"). A subfolder such as "snippets/sub" is ignored as a whole.
    const bool top =
        node.nameSpace == QLatin1String("samples") || node.nameSpace == QLatin1String("snippets");
    return UsedFileId(top ? node.nameSpace + u'/' + node.id : node.nameSpace);
}
