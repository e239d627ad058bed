#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The address of one day's rates at the currency service: the base address
// with pathPart ("latest" or "yyyy-mm-dd") in place of its "{date}", or
// after it when it has none, followed by "/currencies/usd.json".
QString ratesServiceAddress(const QString& baseAddress, const QString& pathPart);

// Turns the service's answer into the lines of a rates file, "USD|" + code +
// "=" + value, sorted by code. The answer is a JSON object whose member "usd"
// maps lower-case codes to the value of one US dollar; codes are upper-cased,
// and only positive finite numbers under plain letter-and-digit codes are
// kept; with allSane, one rate that is not a sane number gives no lines. A
// malformed, truncated or oversized answer, or one without a single
// usable rate, gives no lines.
QStringList ratesLinesFromAnswer(const QByteArray& answer, bool allSane = false);

// The day an answer says its rates are of (its member "date",
// "yyyy-mm-dd"); empty when it says none.
QString ratesAnswerDay(const QByteArray& answer);

// The largest answer that is downloaded and read; the service's is about
// 15 KB.
constexpr qint64 maxRatesAnswerSize = 8 * 1024 * 1024;

// The range the value of one US dollar may have in any currency, a crypto
// coin (some 1e-5) and a currency long past hyperinflation (some 1e11)
// included. A value outside it is no rate.
constexpr double minSaneRate = 1e-9;
constexpr double maxSaneRate = 1e15;
bool isSaneRate(double value);

// A currency code as rates files and the rates cache hold it: 1 to 12
// capital letters and digits. Codes become keys of the cache and names in
// files, where "|", "=" or a line break would change what a line says.
bool isRateCode(const QString& code);

// The lines of a rates file to keep from an answer: those of
// ratesLinesFromAnswer, but only when every rate of the answer is sane and
// more than half of knownCodes (the codes of the default rates, upper case)
// are among them. Empty when the answer is not fit to stand for a day.
QStringList ratesLinesToKeep(const QByteArray& answer, const QStringList& knownCodes);
