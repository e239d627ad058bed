/*
 * Finds the word or prefix at the caret in one line, collects up to 16 completion entries from one
 * of three sources, and computes the list's font size, row height and screen rectangle.
 * BuildCompletionList lowers the term once and hands it to a single collector: library file
 * namespaces, the document's cached values and user functions, or library tree nodes. The
 * collectors share case-insensitive matching, and all but the file collector use EntryList's cap.
 * Placement is pure arithmetic on a TCompletionPlaceInput, with no widgets involved.
 */
#include "core/completion_list.h"

#include "core/document.h"
#include "core/formula_pool.h"
#include "core/library_tree.h"
#include "core/result_format.h"
#include "core/sheet.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// ASCII only, so any non-ASCII letter ends a word.
bool isWordChar(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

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
    // Adding on top to a full list pushes the last entry out: 16 entries plus one on top make 17,
    // and pop_back trims back to 16.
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

// Offers each namespace of a formula, constant, snippet or sample file once, skipping "samples"
// and "snippets"; the callback returns false as soon as 16 names are in.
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

// A cached value as the results column shows it.
QString shownValue(const TVCacheItem& item, TRoundingKind rounding) {
    // Strings appear as stored; numbers are formatted with the chosen rounding, followed by the
    // unit after a blank.
    if (item._IsString) return item.StrValue;
    QString text = FormatResult(item.NumValue, rounding);
    if (!item.ResUnit.isEmpty()) text += u' ' + item.ResUnit;
    return text;
}

// Cached values of every sheet come first, in sheet order, then user functions. Cache IDs are
// deduplicated exactly as written, while function names are deduplicated in lower case.
void addLocalNames(std::vector<TCompletionEntry>& entries, const QString& term,
                   const TVDocument& doc, TRoundingKind rounding) {
    EntryList list(entries);
    QSet<QString> seen;
    for (const TVSheetEntry& sheet : doc.Sheets()) {
        const TVCache& cache = sheet.Sheet->Cache;
        for (int i = 0; i < cache.Count() && !list.full(); ++i) {
            const TVCacheItem& item = *cache.Items(i);
            if (!matches(item.ID, term) || seen.contains(item.ID)) continue;
            seen.insert(item.ID);
            // The text reads "ID = value". A later ID equal to the term goes above an earlier one.
            list.add({item.ID + QStringLiteral(" = ") + shownValue(item, rounding)},
                     equalsTerm(item.ID, term));
        }
    }
    QSet<QString> functions;
    for (const QString& declared : UserFunctions) {
        if (list.full()) break;
        // The name is the text before the first "=", or the whole declaration when it has none.
        const QString name = declared.section(u'=', 0, 0);
        if (!matches(name, term) || functions.contains(name.toLower())) continue;
        functions.insert(name.toLower());
        list.add({name + QStringLiteral("()")}, equalsTerm(name, term));
    }
}

// Leaves, and the files of declarations and constants, which insert their
// "use" line.
bool isCandidate(const TVLibInfo& node) {
    // The root is never offered and leaves always are; a node with children counts only as a
    // formula or constant folder with a namespace.
    if (!node.parent) return false;
    if (!node.hasChildren()) return true;
    return node.isFolder && (node.kind == likFormula || node.kind == likConstant) &&
           !node.nameSpace.isEmpty();
}

bool libraryMatches(const TVLibInfo& node, const QString& term) {
    if (matches(node.caption, term)) return true;
    // Snippets, samples and documents match by caption only; other kinds also match by id, and
    // namespaced folders also by namespace.
    const bool byCaptionOnly =
        node.kind == likSnippet || node.kind == likSample || node.kind == likDocument;
    if (!byCaptionOnly && matches(node.id, term)) return true;
    return node.isFolder && !node.nameSpace.isEmpty() && matches(node.nameSpace, term);
}

void addLibraryEntries(std::vector<TCompletionEntry>& entries, const QString& term,
                       const TVLibTree& tree) {
    EntryList list(entries);
    bool topFound = false;
    tree.forEach([&](TVLibInfo& node) {
        if (!isCandidate(node) || !libraryMatches(node, term)) return true;
        // Only the first node equal to the term by caption or id goes on top; later equal nodes
        // are handled like any other.
        if (!topFound && (equalsTerm(node.caption, term) || equalsTerm(node.id, term))) {
            topFound = true;
            // Checked before adding, because the insert itself may fill the list; a list that was
            // not yet full can still take appended entries.
            const bool wasFull = list.full();
            list.add({node.caption, &node}, true);
            // With the list full and its top found, nothing can change.
            return !wasFull;
        }
        if (!list.full()) list.add({node.caption, &node}, false);
        // Once full, only an entry equal to the term could still come in.
        return !(list.full() && (topFound || term.isEmpty()));
    });
}

} // namespace

// The caret is clamped into the line. Start scans left and end scans right, but text keeps only
// the part before the caret: in "a+foo_bar" with the caret at 5, start is 2, end is 9 and text is
// "foo".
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

// "." and "~" join the run, so "x=lib.fu" with the caret at 8 gives "lib.fu".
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
    // A plain-text sheet named as a file list wins over the local flag.
    if (activeSheet && activeSheet->PlainText && fileListNames.contains(sheetName))
        return TCompletionSource::LibraryFiles;
    return local ? TCompletionSource::Local : TCompletionSource::Library;
}

std::vector<TCompletionEntry> BuildCompletionList(TCompletionSource source, const QString& term,
                                                  const TVLibTree& tree, const TVDocument& doc,
                                                  TRoundingKind rounding) {
    std::vector<TCompletionEntry> entries;
    const QString lower = term.toLower();
    switch (source) {
    case TCompletionSource::LibraryFiles:
        addLibraryFiles(entries, lower, tree);
        break;
    case TCompletionSource::Local:
        addLocalNames(entries, lower, doc, rounding);
        break;
    case TCompletionSource::Library:
        addLibraryEntries(entries, lower, tree);
        break;
    }
    return entries;
}

int completionFontSize(int baseSize, int zoom) {
    // Half the zoom change is applied. With base 10, zoom 200 gives 15, and zoom 50 gives 7.5,
    // which rounds to 8.
    return int(std::lround(baseSize + baseSize * (zoom - 100) / 200.0));
}

int completionRowHeight(int fontPixelHeight) {
    // A font height of 12 gives 30 + 2 = 32.
    return int(std::lround(std::abs(2.5 * fontPixelHeight))) + 2;
}

namespace {

int rowsWanted(const TCompletionPlaceInput& in) {
    // A local list wants a row for every entry; a library list wants fewer rows the longer the
    // prefix.
    if (in.local) return in.entryCount;
    if (in.prefixLength <= 1) return 16;
    if (in.prefixLength == 2) return 12;
    if (in.prefixLength == 3) return 8;
    return 6;
}

int heightOfRows(int rowHeight, int rows) {
    // One spare row plus 2 pixels: rows of 32 give 162 for 4 rows and 546 for 16.
    return rowHeight * (rows + 1) + 2;
}

double lineSpacingFactor(int lineSpacing) {
    // Settings 0, 1 and 2 map to 1, 1.5 and 2; any other value gives 1.25.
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

TCompletionPlace placeCompletionList(const TCompletionPlaceInput& in) {
    TCompletionPlace place;
    int left = in.wordTopLeft.x();
    int width = in.width;
    // A list wider than the client takes the full width from 0; otherwise it is shifted left until
    // its right edge fits.
    if (width > in.clientWidth) {
        left = 0;
        width = in.clientWidth;
    } else if (left + width > in.clientWidth) {
        left = in.clientWidth - width;
    }
    left = std::max(0, left);

    // The gap is one editor line plus 6 pixels: a 16-pixel font at setting 1 gives 24 + 6 = 30.
    const int d =
        int(std::lround(in.editorFontPixelHeight * lineSpacingFactor(in.lineSpacing))) + 6;
    const int wordTop = in.wordTopLeft.y();
    int top = wordTop + d;
    int height = heightOfRows(in.rowHeight, rowsWanted(in));
    const int fourRows = heightOfRows(in.rowHeight, 4);
    // Three status-bar heights are kept free at the bottom.
    const int usable = in.clientHeight - 3 * in.statusHeight;
    // Tried in this order: shrink below if at least four rows fit there; else move above at full
    // height; else fit above between d and wordTop - d; else keep four rows below even if they
    // overflow.
    if (top + height > usable) {
        if (usable - top >= fourRows) {
            height = usable - top;
        } else if (wordTop - d - height >= 0) {
            top = wordTop - d - height;
            place.above = true;
        } else if (wordTop - 2 * d >= fourRows) {
            top = d;
            height = wordTop - 2 * d;
            place.above = true;
        } else {
            height = fourRows;
        }
    }
    place.rect = QRect(left, top, width, height);
    return place;
}
