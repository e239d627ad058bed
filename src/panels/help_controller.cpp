/*
 * Resolves F1 help to a word: either the entry selected in the focused library panel, or the name
 * at the editor's caret, else the shown sheet's name, else the document's base name. The word is
 * then looked up in the library tree to get its namespace, help text and units-page anchor.
 * helpPageFor turns word and namespace into a file in the help folder, trying the library's
 * language first, then English, then no language. An existing page opens as a local URL with its
 * fragment. Otherwise the help text is shown in a message box whose Help button runs a web search.
 * With neither, the suggestions command opens the library panel if it is hidden.
 */
#include "panels/help_controller.h"

#include "core/calc/document.h"
#include "core/library/library_tree.h"
#include "core/settings/app_options.h"
#include "panels/library_panel.h"
#include "panels/sheet_host.h"
#include "panels/window_dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QUrl>

namespace {

// Where "More info ..." looks a help text up.
const QString webSearchAddress = QStringLiteral("https://duckduckgo.com/?q=");

// The word found and the character right after it; after is a null QChar when the word ends the
// line.
struct WordAt {
    QString word;
    QChar after;
};

// The word of identifier characters, "-" and "." that holds the caret or
// ends at it, with the character after it.
WordAt wordAtCaret(const QTextCursor& cursor) {
    const QString line = cursor.block().text();
    const auto [start, end] = wordColumnsAtCaret(cursor, true);
    // Example: in "y = sin(a)" with the caret anywhere in or right after "sin", the columns are 4
    // and 7, the word is "sin" and after is "(".
    return {line.mid(start, end - start).trimmed(), end < line.size() ? line[end] : QChar()};
}

// Snippets, samples and documents are named by their file name.
QString wordOf(const TVLibInfo& node) {
    // These entries keep a path as their id; only its file name with its extension is used as the
    // word.
    if (node.kind == likSnippet || node.kind == likSample || node.kind == likDocument)
        return QFileInfo(node.id).fileName();
    return node.id;
}

// The anchor of a unit, a kind of units or a currency on the units page.
QString unitsPageAnchor(const TVLibInfo& node) {
    // Example: the currencies group gives "currencies", a currency "EUR" gives "currency-EUR", a
    // kind "Electric Current" gives "kind-electric_current" and a unit "m" gives "unit-m"; any
    // other kind gives an empty anchor, meaning the entry has no place on the units page.
    if (node.kind == likCurrency)
        return node.hasChildren() ? QStringLiteral("currencies")
                                  : QStringLiteral("currency-") + node.id;
    if (node.kind != likUnit) return {};
    if (node.hasChildren()) return QStringLiteral("kind-") + node.id.toLower().replace(u' ', u'_');
    return QStringLiteral("unit-") + node.id;
}

} // namespace

// The run of identifier characters (with "-" and "." when extended) that
// holds the caret or ends at it, as columns of the caret's line.
std::pair<int, int> wordColumnsAtCaret(const QTextCursor& cursor, bool extended) {
    const QString line = cursor.block().text();
    const auto isWordChar = [extended](QChar ch) {
        // Only ASCII letters, digits and "_" count, so a non-ASCII letter ends a word; extended
        // mode also lets "a.b-c" be one word.
        return (ch.unicode() < 128 && (ch.isLetterOrNumber() || ch == u'_')) ||
               (extended && (ch == u'-' || ch == u'.'));
    };
    // Scans left and then right from the caret's column; between two non-word characters start
    // equals end and the word is empty.
    const int x = cursor.positionInBlock();
    int start = x;
    while (start > 0 && isWordChar(line[start - 1]))
        --start;
    int end = x;
    while (end < line.size() && isWordChar(line[end]))
        ++end;
    return {start, end};
}

HelpController::HelpController(SheetHost& host, LibraryPanel& library)
    : FHost(host), FLibrary(library) {
}

QString HelpController::helpPageFor(const QString& word, const QString& nameSpace) {
    const QString folder = AppOptions.FolderHelp;
    // Slashes in the namespace become dots, e.g. "math/trig" gives the prefix "math.trig.".
    const QString prefix =
        nameSpace.isEmpty() ? QString() : QString(nameSpace).replace(u'/', u'.') + u'.';
    const QString lang = libraryLangCode();
    // The folder is joined to each name without a separator, so FolderHelp must end with one.
    QStringList candidates = {prefix + word + u'.' + lang + QStringLiteral(".html"),
                              prefix + word + QStringLiteral(".en.html"),
                              prefix + word + QStringLiteral(".html")};
    const int withAnchor = int(candidates.size());
    if (!nameSpace.isEmpty())
        candidates << prefix + lang + QStringLiteral(".html") << prefix + QStringLiteral("en.html")
                   << prefix + QStringLiteral("html");
    const int withoutAnchor = int(candidates.size());
    candidates << word + u'.' + lang + QStringLiteral(".html") << word + QStringLiteral(".en.html")
               << word + QStringLiteral(".html");
    for (int i = 0; i < candidates.size(); ++i) {
        const QString path = folder + candidates[i];
        // Slashes in the prefix were replaced, so a "/" can only come from the word; such names
        // are skipped, keeping the lookup inside the help folder.
        if (candidates[i].contains(u'/') || !QFileInfo(path).isFile()) continue;
        // Example: word "sin", namespace "math", language "de" tries math.sin.de.html,
        // math.sin.en.html and math.sin.html, then math.de.html#sin, math.en.html#sin and
        // math.html#sin, then sin.de.html, sin.en.html and sin.html; the first existing file wins.
        const bool anchored = i >= withAnchor && i < withoutAnchor;
        return anchored ? path + u'#' + word : path;
    }
    return {};
}

void HelpController::showContextHelp() {
    QString word, nameSpace, descr, unitsAnchor;
    bool function = false;
    const TVLibInfo* chosen = FLibrary.isVisible() ? FLibrary.selectedNode() : nullptr;
    // A group entry is used only when it has a units-page anchor (a kind of units or the
    // currencies group); other groups fall through to the caret.
    if (chosen && FLibrary.hasFocusInside() &&
        (!chosen->hasChildren() || !unitsPageAnchor(*chosen).isEmpty())) {
        word = wordOf(*chosen);
        nameSpace = chosen->nameSpace;
        descr = chosen->_descr;
        unitsAnchor = unitsPageAnchor(*chosen);
    } else {
        QString sheetName;
        const QString documentName = QFileInfo(FHost.fileName()).completeBaseName();
        if (FHost.shownSheet() >= 0) {
            QTextCursor cursor = FHost.editorWidget()->textCursor();
            WordAt at = wordAtCaret(cursor);
            // With no word at the caret, the copied cursor (the editor's caret is not moved) steps
            // one left so that "sin(|" still finds "sin"; a word found there counts only when "("
            // follows it.
            if (at.word.isEmpty() && FHost.selectionStart() > 1) {
                cursor.clearSelection();
                cursor.movePosition(QTextCursor::Left);
                at = wordAtCaret(cursor);
                if (at.after != u'(') at = {};
            }
            word = at.word;
            function = at.after == u'(';
            sheetName = FHost.document().sheetName(FHost.shownSheet());
        }
        // Falls back to the shown sheet's name, then to the document's base name.
        if (word.isEmpty()) word = sheetName.isEmpty() ? documentName : sheetName;
        if (!word.isEmpty()) {
            // The library is read on demand the first time it is needed.
            if (!AppOptions._SuggestionLoaded && onLoadLibrary) onLoadLibrary();
            const TVLibTree& tree = FLibrary.model();
            const TVLibInfo* found = nullptr;
            // forEach continues while the callback returns true, so the first entry whose id
            // matches, ignoring case, ends the walk; for a function only function entries outside
            // the "totals" namespace match.
            tree.forEach([&](TVLibInfo& node) {
                const bool match = node.id.compare(word, Qt::CaseInsensitive) == 0 &&
                                   (!function || (node.kind == likFunction &&
                                                  node.nameSpace != QLatin1String("totals")));
                if (match) found = &node;
                return !match;
            });
            // Not for functions: next an entry whose caption matches, whose id or file name then
            // becomes the word, and last an entry whose id is the document's name.
            if (!found && !function) {
                tree.forEach([&](TVLibInfo& node) {
                    if (node.caption.compare(word, Qt::CaseInsensitive) != 0) return true;
                    found = &node;
                    word = wordOf(node);
                    return false;
                });
                if (!found && !documentName.isEmpty())
                    tree.forEach([&](TVLibInfo& node) {
                        if (node.id.compare(documentName, Qt::CaseInsensitive) != 0) return true;
                        found = &node;
                        word = documentName;
                        return false;
                    });
            }
            if (found) {
                nameSpace = found->nameSpace;
                descr = found->_descr;
                unitsAnchor = unitsPageAnchor(*found);
            }
        }
    }
    const qsizetype tilde = word.indexOf(u'~');
    // Everything from the first "~" is dropped, e.g. "abc~x" becomes "abc".
    if (tilde >= 0) word.truncate(tilde);

    if (word.isEmpty()) {
        // With nothing to look up, the suggestions command opens the library panel unless it is
        // shown already.
        if (!FLibrary.isVisible()) FHost.command(QStringLiteral("acSuggest"))->trigger();
        return;
    }
    // Units and currencies are described on one page, each at its anchor.
    QString page = helpPageFor(unitsAnchor.isEmpty() ? word : QStringLiteral("units"),
                               unitsAnchor.isEmpty() ? nameSpace : QString());
    if (!page.isEmpty() && !unitsAnchor.isEmpty()) page += u'#' + unitsAnchor;
    if (!page.isEmpty()) {
        // Splits off the fragment, since QUrl::fromLocalFile would take "#" as part of the file
        // name.
        const qsizetype hash = page.indexOf(u'#');
        QUrl url = QUrl::fromLocalFile(hash < 0 ? page : page.left(hash));
        if (hash >= 0) url.setFragment(page.mid(hash + 1));
        FHost.dialogs().openUrl(url);
        return;
    }
    // The title gets "()" for a function; the Help button searches the web for the percent-encoded
    // help text.
    if (!descr.isEmpty()) {
        const auto answer = FHost.dialogs().message(QMessageBox::Information,
                                                    function ? word + QStringLiteral("()") : word,
                                                    descr, QMessageBox::Ok | QMessageBox::Help);
        if (answer == QMessageBox::Help)
            FHost.dialogs().openUrl(
                QUrl(webSearchAddress + QString::fromLatin1(QUrl::toPercentEncoding(descr))));
    } else if (!FLibrary.isVisible()) {
        FHost.command(QStringLiteral("acSuggest"))->trigger();
    }
}
