#include "core/money/currency_library.h"

#include "core/money/library_generation.h"
#include "core/settings/app_options.h"
#include "core/settings/library_files.h"

#include <algorithm>

TCurrencyCodeList CurrencyCodes;

namespace {

bool codeLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

namespace {

// Up to nine ASCII characters of a code, upper-cased, packed into a number:
// every word after an amount is looked up, without making a text for it.
// 0 for anything longer or not ASCII.
quint64 packedCode(const QString& code) {
    if (code.isEmpty() || code.size() > 9) return 0;
    quint64 key = 0;
    for (const QChar c : code) {
        char16_t u = c.unicode();
        if (u == 0 || u >= 0x80) return 0;
        if (u >= u'a' && u <= u'z') u = char16_t(u - 32);
        key = key << 7 | u;
    }
    return key;
}

} // namespace

int TCurrencyCodeList::indexOf(const QString& code) const {
    if (const quint64 key = packedCode(code); key != 0) return FPacked.value(key, -1);
    auto it = std::lower_bound(FCodes.begin(), FCodes.end(), code, codeLess);
    if (it == FCodes.end() || QString::compare(*it, code, Qt::CaseInsensitive) != 0) return -1;
    return int(it - FCodes.begin());
}

void TCurrencyCodeList::reindex() {
    FPacked.clear();
    for (int i = 0; i < FCodes.size(); ++i)
        if (const quint64 key = packedCode(FCodes[i]); key != 0) FPacked.insert(key, i);
}

bool TCurrencyCodeList::add(const QString& code) {
    auto it = std::lower_bound(FCodes.begin(), FCodes.end(), code, codeLess);
    if (it != FCodes.end() && QString::compare(*it, code, Qt::CaseInsensitive) == 0) return false;
    FCodes.insert(it, code);
    reindex();
    return true;
}

void TCurrencyCodeList::assign(const QStringList& codes) {
    FCodes = codes;
    sortUnique(FCodes);
    reindex();
}

void LoadCurrencies() {
    CurrencyCodes.clear();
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
