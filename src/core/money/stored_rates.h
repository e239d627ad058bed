#pragma once

#include "core/money/rates_use.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>

// One dollar value kept with a document: the value of one US dollar in a
// currency on a day, and the day those rates are of (another day when the
// day's own rates were not to be had; empty for default rates of an unknown
// day).
struct TVStoredRate {
    double Value = 0;
    QString Date;
};

// The exchange rates of a document: the dollar values its calculations used
// on past days, kept in the document file so that it shows the same amounts
// later on any machine, and what the line being calculated converted with.
class TVDocRates {
public:
    // The stored dollar value of code (upper case) on day ("yyyy-mm-dd").
    const TVStoredRate* find(const QString& code, const QString& day) const;
    // Keeps a dollar value unless one is stored for the code and day.
    void store(const QString& code, const QString& day, const TVStoredRate& rate);
    void clear() { FRates.clear(); }
    int count() const { return int(FRates.size()); }
    bool isEmpty() const { return FRates.empty(); }

    // The option lines of the document file, "rate." + day + "." + code +
    // "=" + value, then a blank and the day the rates are of when that is
    // another ("default" for default rates of an unknown day); sorted by
    // day and code. None without stored rates.
    QStringList optionLines() const;
    // Whether an option name belongs to the stored rates.
    static bool isRateOption(QStringView name);
    // Replaces the stored rates by those of the option lines (name, value).
    // A set with one line that is not a sane rate, or with more than
    // maxStoredRates lines, is refused whole: nothing is stored and error
    // says why.
    bool readOptions(const QList<std::pair<QString, QString>>& lines, QString& error);

    // The rates use of the line being calculated.
    TVRatesUse& lineUse() { return FLineUse; }
    void noteUse(const TVRatesUse& use) { FLineUse.merge(use); }

private:
    std::map<QString, TVStoredRate> FRates; // keyed day + "|" + code
    TVRatesUse FLineUse;
};

// The most stored rates a document file may hold; more are refused.
constexpr int maxStoredRates = 20000;
