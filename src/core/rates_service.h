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
// kept. A malformed, truncated or oversized answer, or one without a single
// usable rate, gives no lines.
QStringList ratesLinesFromAnswer(const QByteArray& answer);

// The largest answer that is read; the service's is about 15 KB.
constexpr qint64 maxRatesAnswerSize = 1024 * 1024;
