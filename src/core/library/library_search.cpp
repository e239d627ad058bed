/*
 * Grades library nodes against a search term and orders them. libraryMatch compares the term with
 * a node's caption, the caption's leading name, its id, that id without "()" and a folder's
 * namespace, and returns the first grade that holds, from Exact down to HelpText.
 * rankLibraryMatches filters nodes through the optional candidate test, grades them and adds each
 * node's use count. It stable-sorts them by grade, uses, kind and leaves before folders, then cuts
 * the list to the limit.
 */
#include "core/library/library_search.h"

#include "core/library/library_tree.h"
#include "core/library/library_use.h"

#include <algorithm>

namespace {

// Two letters are the start of a name; in help texts they would find
// every "squared" for "sq".
constexpr int minHelpTextTerm = 3;

// The leading name of a caption: "sqrt" of "sqrt()", "sqrt2" of
// "sqrt2 (Square root of 2)", "cfg.ref-date" of "cfg.ref-date=<date>".
QString captionHead(const QString& caption) {
    // The name ends at the first character that is not a letter, digit, "_", ".", "~" or "-".
    qsizetype end = 0;
    while (end < caption.size()) {
        const QChar ch = caption.at(end);
        if (!ch.isLetterOrNumber() && ch != u'_' && ch != u'.' && ch != u'~' && ch != u'-') break;
        ++end;
    }
    return caption.left(end);
}

// Every occurrence is tried. "Square root" matches "root" because a blank precedes it, while
// "sqrt2" does not match "qrt".
bool startsWord(const QString& text, const QString& term) {
    for (qsizetype at = text.indexOf(term, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(term, at + 1, Qt::CaseInsensitive))
        if (at == 0 || !text.at(at - 1).isLetterOrNumber()) return true;
    return false;
}

// Lower ranks come first. Any kind not listed ranks last with 9.
int kindRank(TVLibInfoKind kind) {
    switch (kind) {
    case likFunction:
    case likOperator:
        return 0;
    case likFormula:
        return 1;
    case likConstant:
        return 2;
    case likUnit:
        return 3;
    case likCurrency:
        return 4;
    case likCommand:
    case likConfig:
        return 5;
    case likSnippet:
        return 6;
    case likSample:
        return 7;
    case likDocument:
        return 8;
    }
    return 9;
}

struct Ranked {
    TVLibInfo* node;
    LibraryMatch match;
    int uses;
};

bool rankedBefore(const Ranked& a, const Ranked& b) {
    // Greater LibraryMatch values rank first. Ties that survive every key keep the tree's order
    // through the stable sort.
    if (a.match != b.match) return a.match > b.match;
    if (a.uses != b.uses) return a.uses > b.uses;
    const int kindA = kindRank(a.node->kind);
    const int kindB = kindRank(b.node->kind);
    if (kindA != kindB) return kindA < kindB;
    return !a.node->isFolder && b.node->isFolder;
}

} // namespace

LibraryMatch libraryMatch(const TVLibInfo& node, const QString& term, bool helpText) {
    // An empty term lets every node through with the weakest name grade.
    if (term.isEmpty()) return LibraryMatch::Inside;
    QString id;
    QString call; // "payment" of "payment()"
    // Snippets, samples and documents are matched by caption and namespace only, never by id.
    if (node.kind != likSnippet && node.kind != likSample && node.kind != likDocument) {
        id = node.id;
        if (id.endsWith(QLatin1String("()"))) call = id.chopped(2);
    }
    const QString file = node.isFolder ? node.nameSpace : QString();
    const QString head = captionHead(node.caption);
    const QString names[] = {node.caption, head, id, call, file};
    const auto any = [&names](const auto& test) {
        return std::any_of(std::begin(names), std::end(names),
                           [&test](const QString& name) { return !name.isEmpty() && test(name); });
    };
    if (any([&term](const QString& name) { return name.compare(term, Qt::CaseInsensitive) == 0; }))
        return LibraryMatch::Exact;
    if (any([&term](const QString& name) { return name.startsWith(term, Qt::CaseInsensitive); }))
        return LibraryMatch::Prefix;
    // The word-start grade looks only at the caption.
    if (startsWord(node.caption, term)) return LibraryMatch::WordStart;
    if (any([&term](const QString& name) { return name.contains(term, Qt::CaseInsensitive); }))
        return LibraryMatch::Inside;
    // Help texts are searched only for leaves and only for terms of three or more characters.
    if (helpText && term.size() >= minHelpTextTerm && !node.isFolder &&
        node._descr.contains(term, Qt::CaseInsensitive))
        return LibraryMatch::HelpText;
    return LibraryMatch::None;
}

std::vector<TVLibInfo*> rankLibraryMatches(const TVLibTree& tree, const QString& term,
                                           const LibrarySearch& how) {
    std::vector<Ranked> found;
    tree.forEach([&](TVLibInfo& node) {
        if (how.candidate && !how.candidate(node)) return true;
        const LibraryMatch match = libraryMatch(node, term, how.helpText);
        if (match != LibraryMatch::None) found.push_back({&node, match, LibraryUse.count(node)});
        return true;
    });
    std::stable_sort(found.begin(), found.end(), rankedBefore);
    // A limit of zero or less keeps all matches.
    if (how.limit > 0 && found.size() > how.limit) found.resize(how.limit);
    std::vector<TVLibInfo*> nodes;
    nodes.reserve(found.size());
    for (const Ranked& entry : found)
        nodes.push_back(entry.node);
    return nodes;
}
