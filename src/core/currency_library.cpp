/*
 * Keeps one process-wide list of currency codes, sorted by codeLess with no two codes equal
 * ignoring case, so lookups and inserts can use binary search. LoadCurrencies empties the list and
 * bumps the library generation. Then, only when currencies are enabled, it gathers the trimmed
 * lines of the library's currency files, skipping blank lines and lines starting with ";". assign
 * then relies on sortUnique to leave the list in the order that indexOf and add assume.
 */
#include "core/currency_library.h"

#include "core/app_options.h"
#include "core/library_files.h"
#include "core/library_generation.h"

#include <algorithm>

TCurrencyCodeList CurrencyCodes;

namespace {

// The one ordering behind both lower_bound calls, so "usd" and "USD" sort to the same place and
// count as the same code.
bool codeLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

int TCurrencyCodeList::indexOf(const QString& code) const {
    auto it = std::lower_bound(FCodes.begin(), FCodes.end(), code, codeLess);
    // lower_bound stops at the first code not less than code, which is a match only when equal
    // ignoring case. With {"EUR","USD"}, "gbp" stops at "USD", so the result is -1.
    if (it == FCodes.end() || QString::compare(*it, code, Qt::CaseInsensitive) != 0) return -1;
    return int(it - FCodes.begin());
}

bool TCurrencyCodeList::add(const QString& code) {
    auto it = std::lower_bound(FCodes.begin(), FCodes.end(), code, codeLess);
    // A code already present in any case is refused, and the stored spelling is kept: adding "eur"
    // to {"EUR"} returns false.
    if (it != FCodes.end() && QString::compare(*it, code, Qt::CaseInsensitive) == 0) return false;
    FCodes.insert(it, code);
    return true;
}

void TCurrencyCodeList::assign(const QStringList& codes) {
    FCodes = codes;
    sortUnique(FCodes);
}

void LoadCurrencies() {
    CurrencyCodes.clear();
    // Bumped before the option check, so the generation changes whenever the list is cleared,
    // including when currencies are turned off.
    bumpLibraryGeneration();
    if (!AppOptions.UseCurrencies) return;
    const QString folder = AppOptions.FolderLibrary + QStringLiteral("__currencies/");
    QStringList codes;
    for (const QString& fileName : libraryFilesToLoad(folder, QStringLiteral("currencies/"))) {
        for (const QString& rawLine : readLibraryTextLines(fileName, false)) {
            // Blank lines and notes would otherwise become currencies named
            // by whitespace or by the note.
            const QString code = rawLine.trimmed();
            if (!code.isEmpty() && !code.startsWith(QLatin1Char(';'))) codes.append(code);
        }
    }
    CurrencyCodes.assign(codes);
}
