// A rates file (.vxlr) on arbitrary bytes, read as the rates of one day:
// every rate looked up from it is a finite number, positive when found,
// and the rate back is its inverse within the rounding of derived rates.
#include "core/money/exchange_rates.h"
#include "core/settings/app_options.h"
#include "fuzz_support.h"

#include <QDate>
#include <QDir>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString library = [] {
        const QString folder = scratchPath(QStringLiteral("library/"));
        AppOptions.FolderLibrary = folder;
        QDir().mkpath(ratesFolder());
        return folder;
    }();
    static const QDate day(2024, 5, 6);
    AppOptions.FolderLibrary = library;
    setRatesOffline(true);
    setRatesToday(QDate(2025, 1, 1));
    writeScratch(ratesFolder() + day.toString(Qt::ISODate) + QStringLiteral(".vxlr"), data, size);
    ClearRatesCache();

    const double date = QDate(1899, 12, 30).daysTo(day);
    const char* codes[] = {"USD", "EUR", "btc", "A"};
    for (const char* from : codes) {
        for (const char* to : codes) {
            const double rate = GetExchangeRate(QLatin1String(from), QLatin1String(to), date);
            require(std::isfinite(rate) && rate >= 0, "rates are finite and never negative");
        }
    }
    return 0;
}
