#pragma once

#include <QDate>
#include <QString>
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

extern TRatesCache RatesCache;

// The value of one unit of from in to on date (a day count from 1899-12-30,
// 0 for today; only the day counts): 1 for the same code in any case, 0 when
// no rate can be had. Rates of a day come from its rates file in the user's
// library, else in the shipped one, downloaded into the user's library when
// missing, else from the default rates file; a code that file lacks comes
// from the nearest day that has it, then from the default rates. Only sane
// rates are read. A day from today on asks the service for its latest rates
// and files them under today.
double GetExchangeRate(const QString& from, const QString& to, double date);

class TVDocRates;

// GetExchangeRate for a calculation: where there is no rate, a
// FormulaException "!ERR: No exchange rate for CODE" naming the code whose
// rate is missing, so an amount is never converted with 0. With the
// document's rates, a dollar value stored with it serves first; one read
// from the rates files for a past day is stored with it (when it keeps
// rates), and the line being calculated notes where the rates came from.
double requireExchangeRate(const QString& from, const QString& to, double date,
                           TVDocRates* docRates = nullptr);

// Fetches the rates of pathPart ("latest" or "yyyy-mm-dd") from the rates
// service into datedFile, which is written only when the whole answer is fit
// to stand for a day. False with the reason (when error is given); an
// existing file then stays as it was. answerDay receives the day the answer
// says its rates are of, when it says.
bool downloadRatesFile(const QString& pathPart, const QString& datedFile, QString* error,
                       QString* answerDay);

// Fetches the latest rates now: they become today's rates file, and the
// file of the day they are of; the cache is emptied so that they are read.
// day receives that day. False with the reason; the files stay as they were.
bool updateLatestRates(QString& day, QString& error);

// Looks key (from|to|date) up in the cache only, deriving it from the two
// dollar values of that date when needed; a derived rate between two
// currencies other than the dollar keeps six decimals. False when a dollar
// value is missing.
bool LookupRate(const QString& key, double& rate);

// Forgets every rate, so rates files are read again; "Recalc all" starts here.
void ClearRatesCache();

// The folder downloaded rates files are written to:
// "__currencies/exchange-rates/" in the user's library. Rates files are read
// from there first, then from the same folder of the shipped library.
QString ratesFolder();

// The day rates treat as today: the one set here, or the clock's when none
// (an invalid date) is set.
void setRatesToday(const QDate& day);
QDate ratesToday();

// Offline, a missing rates file is never downloaded: the default rates serve.
void setRatesOffline(bool offline);
bool ratesOffline();
