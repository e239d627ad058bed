#pragma once

#include "core/money/rates_day.h"
#include "core/money/rates_use.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <map>

// One cached rate.
struct TRCacheItem {
    double Value = 0;
    explicit TRCacheItem(double AValue) : Value(AValue) {}
};

// Rates known so far, keyed without regard to case. A key is "USD|" + code +
// "|" + date for the value of one US dollar in that currency as read from a
// rates file, or from + "|" + to + "|" + date for a rate already derived.
// Dates are "yyyy-mm-dd". A key added twice keeps its first value.
class TRatesCache {
public:
    bool find(const QString& key, double& value) const;
    void add(const QString& key, double value);
    void clear() { FItems.clear(); }
    int count() const { return int(FItems.size()); }

private:
    std::map<QString, TRCacheItem> FItems; // keys upper-cased
};

class TVDocRates;
struct TAppOptions;

// Where a rates service's answer is fetched: address into file, false when
// it could not be had. The program's fetcher runs curl (fetchWithCurl).
using RatesFetcher = std::function<bool(const QString& address, const QString& file)>;
// The day the rates take as today.
using RatesClock = std::function<QDate()>;

// Exchange rates as a calculation asks for them: read from the rates files
// of the library folders, downloaded from the rates service when a day's
// file is missing, kept in a cache. The options (the service's address,
// whether rates are stored with documents), the clock and the fetcher are
// given; a test builds a service of its own with a fixed day and never
// touches the program's (sharedExchangeRates).
class ExchangeRates {
public:
    explicit ExchangeRates(const TAppOptions& options, RatesClock clock = {},
                           RatesFetcher fetcher = {});
    ExchangeRates(const ExchangeRates&) = delete;
    ExchangeRates& operator=(const ExchangeRates&) = delete;

    // The value of one unit of from in to on date (a day count from
    // 1899-12-30, 0 for today; only the day counts): 1 for the same code in
    // any case, 0 when no rate can be had. Rates of a day come from its
    // rates file in the user's library, else in the shipped one, downloaded
    // into the user's library when missing, else from the default rates
    // file; a code that file lacks comes from the nearest day that has it,
    // then from the default rates. Only sane rates are read. A day from
    // today on asks the service for its latest rates and files them under
    // today.
    double rate(const QString& from, const QString& to, double date);
    // rate for a calculation: where there is no rate, a FormulaException
    // "!ERR: No exchange rate for CODE" naming the code whose rate is
    // missing, so an amount is never converted with 0. With the document's
    // rates, a dollar value stored with it serves first; one read from the
    // rates files for a past day is stored with it (when it keeps rates),
    // and the line being calculated notes where the rates came from.
    double requireRate(const QString& from, const QString& to, double date,
                       TVDocRates* docRates = nullptr);
    // Looks key (from|to|date) up in the cache only, deriving it from the
    // two dollar values of that date when needed; a derived rate between two
    // currencies other than the dollar keeps six decimals. False when a
    // dollar value is missing.
    bool lookup(const QString& key, double& rate);

    // Fetches the rates of pathPart ("latest" or "yyyy-mm-dd") from the
    // rates service into datedFile, which is written only when the whole
    // answer is fit to stand for a day. False with the reason (when error is
    // given); an existing file then stays as it was. answerDay receives the
    // day the answer says its rates are of, when it says.
    bool download(const QString& pathPart, const QString& datedFile, QString* error,
                  QString* answerDay);
    // Fetches the latest rates now: they become today's rates file, and the
    // file of the day they are of; the cache is emptied so that they are
    // read. day receives that day. False with the reason; the files stay as
    // they were.
    bool updateLatest(RatesDay& day, QString& error);

    // Forgets every rate, so rates files are read again; "Recalc all"
    // starts here.
    void clear();
    TRatesCache& cache() { return FCache; }

    // The day rates treat as today: the one set here, or the clock's when
    // none (an invalid date) is set.
    void setToday(const QDate& day) { FTodayOverride = day; }
    QDate today() const;
    // Offline, a missing rates file is never downloaded: the default rates
    // serve.
    void setOffline(bool offline) { FOffline = offline; }
    bool offline() const { return FOffline; }

    // The folder downloaded rates files are written to:
    // "__currencies/exchange-rates/" in the user's library.
    QString folder() const;
    // The folders rates files are read from: the user's, then the same
    // folder of the shipped library.
    QStringList folders() const;

private:
    struct AskedDay {
        RatesDay day;
        bool latest = false; // from today on: the service's latest rates
    };
    AskedDay askedDay(double date);
    bool takeDownloadTurn();
    bool needsDownload(const RatesDay& day) const;
    QString ratesFileFor(const RatesDay& day, const QString& pathPart, TVRatesUse& origin);
    void loadRatesFile(const QString& fileName, const QString& dayKey);
    void fillFromNearestDay(const QString& code, const RatesDay& day);
    QString defaultDayText();
    TVRatesUse defaultOrigin();
    bool dollarValue(const QString& code, const AskedDay& day, double date, TVDocRates* docRates,
                     double& value, TVRatesUse& origin);

    const TAppOptions& FOptions;
    RatesClock FClock;
    RatesFetcher FFetcher;
    TRatesCache FCache;
    QDate FTodayOverride;
    // The clock's day, read once per run of calculations: every conversion
    // asks for today, and one run keeps one day.
    mutable QDate FTodayOfRun;
    mutable quint64 FTodayRun = 0;
    bool FOffline = false;
    // Days whose download has been tried since the cache was last cleared,
    // so a failing service is not asked again for every amount of a
    // calculation.
    QSet<QString> FTriedDownloads;
    // Days downloaded in the current run of calculations (that of the work
    // budget): a document naming hundreds of days must not start hundreds
    // of downloads.
    int FDownloadsInRun = 0;
    quint64 FDownloadsRun = 0;
    // Rates files read for the nearest-day search, by day ("__DEFAULT" for
    // the default rates), and the dollar values that search found nowhere.
    QSet<QString> FLoadedFiles;
    QSet<QString> FMissingCodes;
    // Where the rates filed under a day came from: per day the file read for
    // it, per "CODE|day" a dollar value taken from another day's file.
    QHash<QString, TVRatesUse> FDayOrigins;
    QHash<QString, TVRatesUse> FCodeOrigins;
    // The day of the default rates, read from their "DATE=" line once.
    QString FDefaultRatesDay;
    bool FDefaultRatesDayRead = false;
    // The day of the last date asked for, which most conversions of a run
    // share.
    double FLastDate = -1;
    QDate FLastToday;
    AskedDay FLastDay;
};

// The program's exchange rates, with AppOptions, the system clock and curl.
ExchangeRates& sharedExchangeRates();
// The program's fetcher: curl, at most a few seconds, failing on an HTTP
// error.
bool fetchWithCurl(const QString& address, const QString& file);

// The shared service's functions under the names the program calls.
inline double GetExchangeRate(const QString& from, const QString& to, double date) {
    return sharedExchangeRates().rate(from, to, date);
}
inline double requireExchangeRate(const QString& from, const QString& to, double date,
                                  TVDocRates* docRates = nullptr) {
    return sharedExchangeRates().requireRate(from, to, date, docRates);
}
inline bool LookupRate(const QString& key, double& rate) {
    return sharedExchangeRates().lookup(key, rate);
}
inline void ClearRatesCache() {
    sharedExchangeRates().clear();
}
inline void setRatesToday(const QDate& day) {
    sharedExchangeRates().setToday(day);
}
inline QDate ratesToday() {
    return sharedExchangeRates().today();
}
inline bool updateLatestRates(QString& day, QString& error) {
    RatesDay latest;
    const bool ok = sharedExchangeRates().updateLatest(latest, error);
    day = latest.text();
    return ok;
}
inline void setRatesOffline(bool offline) {
    sharedExchangeRates().setOffline(offline);
}
inline bool ratesOffline() {
    return sharedExchangeRates().offline();
}

// The program's rates folder (ExchangeRates::folder).
QString ratesFolder();
