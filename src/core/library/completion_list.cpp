/*
 * Works out the completion list without widgets: the word and prefix around the caret, the entries
 * offered and the list's rectangle. completionWordAt or completionPrefixAt gives the term, and
 * completionSourceFor picks where entries come from. BuildCompletionList lower-cases the term and
 * hands it to one of three collectors, each capped at MaxCompletionEntries. completionFontSize and
 * completionRowHeight give the row size that placeCompletionList needs, together with the entry
 * count and the prefix length, to choose a place below or above the word's line.
 */
#include "core/library/completion_list.h"

#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/calc/sheet.h"
#include "core/library/library_search.h"
#include "core/library/library_tree.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Only ASCII letters, digits and "_" count, so any other character, accented letters included,
// ends a word.
bool isWordChar(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// An empty term matches every text, so an empty prefix offers the first entries met.
bool matches(const QString& text, const QString& term) {
    return term.isEmpty() || text.contains(term, Qt::CaseInsensitive);
}

bool equalsTerm(const QString& text, const QString& term) {
    return text.compare(term, Qt::CaseInsensitive) == 0;
}

// The collected entries: at most 16, one that equals the term put on top.
class EntryList {
public:
    explicit EntryList(std::vector<TCompletionEntry>& entries) : FEntries(entries) {}
    bool full() const { return int(FEntries.size()) >= MaxCompletionEntries; }
    // An entry put on top goes above any earlier top entry. The size stays at most
    // MaxCompletionEntries because the last entry is dropped.
    void add(TCompletionEntry entry, bool onTop) {
        if (onTop)
            FEntries.insert(FEntries.begin(), std::move(entry));
        else
            FEntries.push_back(std::move(entry));
        if (int(FEntries.size()) > MaxCompletionEntries) FEntries.pop_back();
    }

private:
    std::vector<TCompletionEntry>& FEntries;
};

// Offers one entry per distinct namespace of formula, constant, snippet or sample nodes, leaving
// out the "samples" and "snippets" namespaces. The entry keeps the first node met with that
// namespace. The callback returns false once 16 entries are collected.
void addLibraryFiles(std::vector<TCompletionEntry>& entries, const QString& term,
                     const TVLibTree& tree) {
    QSet<QString> seen;
    tree.forEach([&](TVLibInfo& node) {
        const bool fileKind = node.kind == likFormula || node.kind == likConstant ||
                              node.kind == likSnippet || node.kind == likSample;
        if (!fileKind || node.nameSpace.isEmpty()) return true;
        if (node.nameSpace == QLatin1String("samples") ||
            node.nameSpace == QLatin1String("snippets"))
            return true;
        if (!matches(node.nameSpace, term) || seen.contains(node.nameSpace)) return true;
        seen.insert(node.nameSpace);
        entries.push_back({node.nameSpace, &node});
        return int(entries.size()) < MaxCompletionEntries;
    });
}

void addLocalNames(std::vector<TCompletionEntry>& entries, const QString& term,
                   const std::vector<TLocalName>& names) {
    EntryList list(entries);
    for (const TLocalName& local : names) {
        if (list.full()) break;
        if (!matches(local.name, term)) continue;
        // The text shows the value, for example "rate = 5", but only the name is matched against
        // the term.
        const QString text =
            local.value.isEmpty() ? local.name : local.name + QStringLiteral(" = ") + local.value;
        QString bare = local.name;
        // "area()" is compared as "area", so typing "area" puts the function on top.
        if (bare.endsWith(QLatin1String("()"))) bare.chop(2);
        list.add({text}, equalsTerm(bare, term));
    }
}

// Leaves, and the files of declarations and constants, which insert their
// "use" line.
bool isCandidate(const TVLibInfo& node) {
    // The root has no parent and is never offered.
    if (!node.parent) return false;
    if (!node.hasChildren()) return true;
    // A node with children is offered only as the file of declarations or constants it stands for,
    // which needs a namespace.
    return node.isFolder && (node.kind == likFormula || node.kind == likConstant) &&
           !node.nameSpace.isEmpty();
}

void addLibraryEntries(std::vector<TCompletionEntry>& entries, const QString& term,
                       const TVLibTree& tree) {
    LibrarySearch search;
    search.candidate = isCandidate;
    search.limit = MaxCompletionEntries;
    for (TVLibInfo* node : rankLibraryMatches(tree, term, search))
        entries.push_back({node->caption, node});
}

} // namespace

// For example, in "x = rate5+1" with the caret at 6, start walks back to 4 and end forward to 9,
// giving {4, 9, "ra"}. The caret is clamped into the line first.
TCCWord completionWordAt(const QString& line, int caretColumn) {
    const int caret = std::clamp(caretColumn, 0, int(line.size()));
    int start = caret;
    while (start > 0 && isWordChar(line.at(start - 1)))
        --start;
    int end = caret;
    while (end < line.size() && isWordChar(line.at(end)))
        ++end;
    return {start, end, line.mid(start, caret - start)};
}

// Unlike the word, the prefix also takes "." and "~", so "cfg.re" before the caret stays whole. It
// runs only up to the caret, never after it.
QString completionPrefixAt(const QString& line, int caretColumn) {
    const int caret = std::clamp(caretColumn, 0, int(line.size()));
    int start = caret;
    while (start > 0) {
        const QChar ch = line.at(start - 1);
        if (!isWordChar(ch) && ch != u'.' && ch != u'~') break;
        --start;
    }
    return line.mid(start, caret - start);
}

TCompletionSource completionSourceFor(const TVSheet* activeSheet, const QString& sheetName,
                                      const QStringList& fileListNames, bool local) {
    // File names are offered only when the active sheet is plain text and its name is one of the
    // file lists. Otherwise the local flag decides.
    if (activeSheet && activeSheet->PlainText && fileListNames.contains(sheetName))
        return TCompletionSource::LibraryFiles;
    return local ? TCompletionSource::Local : TCompletionSource::Library;
}

std::vector<TCompletionEntry> BuildCompletionList(TCompletionSource source, const QString& term,
                                                  const TVLibTree& tree,
                                                  const std::vector<TLocalName>& localNames) {
    std::vector<TCompletionEntry> entries;
    const QString lower = term.toLower();
    switch (source) {
    case TCompletionSource::LibraryFiles:
        addLibraryFiles(entries, lower, tree);
        break;
    case TCompletionSource::Local:
        addLocalNames(entries, lower, localNames);
        break;
    case TCompletionSource::Library:
        addLibraryEntries(entries, lower, tree);
        break;
    }
    return entries;
}

int completionFontSize(int baseSize, int zoom) {
    // The zoom acts at half strength: a base of 10 at 150 % gives 10 + 10*50/200 = 12.5, rounded
    // to 13, and at 50 % gives 8.
    return int(std::lround(baseSize + baseSize * (zoom - 100) / 200.0));
}

int completionRowHeight(int fontPixelHeight) {
    // The abs accepts a negative pixel height. A height of 12 gives 30 + 2 = 32.
    return int(std::lround(std::abs(2.5 * fontPixelHeight))) + 2;
}

namespace {

int rowsWanted(const TCompletionPlaceInput& in) {
    // The document's own names are shown all at once. The library list gets fewer rows as the
    // prefix grows.
    if (in.local) return in.entryCount;
    if (in.prefixLength <= 1) return 16;
    if (in.prefixLength == 2) return 12;
    if (in.prefixLength == 3) return 8;
    return 6;
}

int heightOfRows(const TCompletionPlaceInput& in, int rows) {
    return in.rowHeight * rows + in.frame;
}

// Settings 0, 1 and 2 stand for single, one-and-a-half and double spacing. Any other value gives
// 1.25.
double lineSpacingFactor(int lineSpacing) {
    switch (lineSpacing) {
    case 0:
        return 1.0;
    case 1:
        return 1.5;
    case 2:
        return 2.0;
    default:
        return 1.25;
    }
}

} // namespace

// The list shows no more rows than it has entries, so a short list fits
// below the line where a list of sixteen rows would not.
TCompletionPlace placeCompletionList(const TCompletionPlaceInput& in) {
    TCompletionPlace place;
    // A list wider than the client area takes its whole width from 0. Otherwise it is shifted left
    // so it ends at the right edge, and it never starts left of 0.
    int left = in.wordTopLeft.x();
    int width = in.width;
    if (width > in.clientWidth) {
        left = 0;
        width = in.clientWidth;
    } else if (left + width > in.clientWidth) {
        left = in.clientWidth - width;
    }
    left = std::max(0, left);

    // d is one editor line at the current spacing plus 6. A font of 16 px at spacing 0 gives 16 +
    // 6 = 22, so the list starts 22 px below the word's top.
    const int d =
        int(std::lround(in.editorFontPixelHeight * lineSpacingFactor(in.lineSpacing))) + 6;
    // The row count is never below 1 or above the entry count. For example, 5 library entries for
    // a two-letter prefix give 5 rows, not 12.
    const int rows = std::max(1, std::min(rowsWanted(in), std::max(1, in.entryCount)));
    const int height = heightOfRows(in, rows);
    const int belowTop = in.wordTopLeft.y() + d;
    // Above, the list ends just over the word's line.
    const int aboveBottom = in.wordTopLeft.y() - 2;
    const int below = in.areaBottom - belowTop;
    const int above = aboveBottom - in.areaTop;
    const int fourRows = heightOfRows(in, std::min(rows, 4));
    // A shortened list shows whole rows.
    const auto fitting = [&in, height](int space) {
        if (height <= space) return height;
        // For example, with rows of 32 and a frame of 2, a space of 100 holds (100 - 2) / 32 = 3
        // rows, so 98.
        return heightOfRows(in, std::max(1, (space - in.frame) / std::max(1, in.rowHeight)));
    };
    // The list goes below when it fits there whole. It also goes below when it does not fit above
    // and below has four rows' room or at least as much as above. With less than four rows' room
    // below, it still takes four rows' height.
    if (height <= below || (height > above && (below >= fourRows || below >= above))) {
        place.rect = QRect(left, belowTop, width, below >= fourRows ? fitting(below) : fourRows);
    } else {
        // Above, the list is shortened to the room there and ends at aboveBottom.
        const int shown = fitting(above);
        place.rect = QRect(left, aboveBottom - shown, width, shown);
        place.above = true;
    }
    return place;
}
