#pragma once

#include <QString>
#include <cstdint>

// Where the exchange rates of a result came from.
enum class TRatesSource : std::uint8_t {
    None,         // no conversion
    DatedFile,    // a rates file of the library named by its day
    Download,     // a rates file fetched from the rates service for this day
    DefaultRates, // the default rates shipped with the program
    Document,     // the rates stored in the document
};

// The rates a result was converted with: the day asked for (the reference
// date), the day the rates are of and their source. Dates are "yyyy-mm-dd";
// the default rates without a known day have an empty date.
struct TVRatesUse {
    QString Asked;
    QString Date;
    TRatesSource Source = TRatesSource::None;

    bool isEmpty() const { return Source == TRatesSource::None; }
    // The rates are not those of the day asked for.
    bool otherDay() const { return !isEmpty() && Date != Asked; }
    // Keeps the use that says the most: another day's rates before the
    // day's own, the first of them before later ones.
    void merge(const TVRatesUse& other) {
        if (other.isEmpty() || (!isEmpty() && (otherDay() || !other.otherDay()))) return;
        *this = other;
    }
};

// "file", "download", "default" or "document"; empty for no conversion.
QString ratesSourceName(TRatesSource source);

// What a result's mark says: "rates of 2026-09-29; none available for
// 2025-01-01" (the second half only when the days differ).
QString ratesUseNote(const TVRatesUse& use);
