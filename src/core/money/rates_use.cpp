/*
 * Turns a rates use into the source's name and into the note shown on a result.
 */
#include "core/money/rates_use.h"

QString ratesSourceName(TRatesSource source) {
    switch (source) {
    case TRatesSource::DatedFile:
        return QStringLiteral("file");
    case TRatesSource::Download:
        return QStringLiteral("download");
    case TRatesSource::DefaultRates:
        return QStringLiteral("default");
    case TRatesSource::Document:
        return QStringLiteral("document");
    case TRatesSource::None:
        break;
    }
    return {};
}

QString ratesUseNote(const TVRatesUse& use) {
    if (use.isEmpty()) return {};
    QString note = use.Date.isEmpty() ? QStringLiteral("default rates of an unknown day")
                                      : QStringLiteral("rates of ") + use.Date;
    // Example: Asked "2025-01-01", Date "2024-12-31" gives "rates of 2024-12-31; none available
    // for 2025-01-01". Default rates of an unknown day always differ from a nonempty Asked.
    if (use.otherDay()) note += QStringLiteral("; none available for ") + use.Asked;
    return note;
}
