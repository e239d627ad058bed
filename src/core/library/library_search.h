#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TVLibTree;
struct TVLibInfo;

// How well a library entry answers a search term, from none to the best.
enum class LibraryMatch : std::uint8_t {
    None,
    HelpText,  // only its help text holds the term
    Inside,    // its name holds the term
    WordStart, // a word of its caption starts with the term
    Prefix,    // its name starts with the term
    Exact,     // its name is the term
};

// How an entry matches a term, compared without regard to case. Its names
// are its caption, the caption's first word ("sqrt" of "sqrt()", "km" of
// "km (kilometre)"), its id (but for snippets, samples and documents, which
// are found by their caption only) and, for a library file, its namespace.
// With helpText, an entry other than a folder is also found by its help
// text, which is in the interface language, for a term of three characters
// or more.
LibraryMatch libraryMatch(const TVLibInfo& node, const QString& term, bool helpText);

struct LibrarySearch {
    bool helpText = false;
    // The entries that may be offered; every entry when empty.
    std::function<bool(const TVLibInfo&)> candidate;
    // At most this many entries; all when 0.
    size_t limit = 0;
};

// The entries that match a term, the best first: names before help texts
// (an equal name, then a name that starts with the term, a word that does,
// a name that holds it), then the entries used most, then by kind
// (functions and operators, declarations, constants, units, currencies,
// commands, snippets, samples, documents), entries before folders, and
// finally in tree order. An empty term matches every candidate.
std::vector<TVLibInfo*> rankLibraryMatches(const TVLibTree& tree, const QString& term,
                                           const LibrarySearch& how);
