/*
 * Builds the rates service's address, turns its JSON answer into sorted rates-file lines and
 * judges whether an answer can stand for a day.
 */
#include "core/money/rates_service.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <cmath>

QString ratesServiceAddress(const QString& baseAddress, const QString& pathPart) {
    // Example: base "host/{date}/v1" with "latest" gives "host/latest/v1/currencies/usd.json"; a
    // base without the placeholder gets pathPart appended.
    static const QString placeholder = QStringLiteral("{date}");
    QString address = baseAddress;
    if (address.contains(placeholder))
        address.replace(placeholder, pathPart);
    else
        address += pathPart;
    return address + QStringLiteral("/currencies/usd.json");
}

bool isRateCode(const QString& code) {
    if (code.isEmpty() || code.size() > 12) return false;
    for (const QChar c : code) {
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    }
    return true;
}

bool isSaneRate(double value) {
    return std::isfinite(value) && value >= minSaneRate && value <= maxSaneRate;
}

QStringList ratesLinesFromAnswer(const QByteArray& answer, bool allSane) {
    // The size is checked before parsing, so an oversized answer is never parsed.
    if (answer.size() > maxRatesAnswerSize) return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return {};
    const QJsonValue usd = doc.object().value(QStringLiteral("usd"));
    if (!usd.isObject()) return {};
    QStringList lines;
    const QJsonObject rates = usd.toObject();
    for (auto it = rates.begin(); it != rates.end(); ++it) {
        const QString code = it.key().toUpper();
        // A non-number reads as -1, which isSaneRate rejects; isDouble also turns away numeric
        // strings.
        const double value = it.value().toDouble(-1);
        const bool sane = it.value().isDouble() && isSaneRate(value);
        // With allSane, a single bad value empties the whole result; a bad code is still only
        // skipped.
        if (allSane && !sane) return {};
        if (!sane || !isRateCode(code)) continue;
        lines.append(QStringLiteral("USD|") + code + QLatin1Char('=') +
                     QString::number(value, 'f', QLocale::FloatingPointShortest));
    }
    // Sorting makes the same answer always give the same file, whatever the member order in the
    // JSON.
    lines.sort();
    return lines;
}

QStringList ratesLinesToKeep(const QByteArray& answer, const QStringList& knownCodes) {
    QStringList lines = ratesLinesFromAnswer(answer, true);
    if (lines.isEmpty() || knownCodes.isEmpty()) return lines;
    qsizetype known = 0;
    for (const QString& line : lines) {
        // Each line is "USD|" + code + "=" + value, so the code runs from index 4 up to the "=".
        const QString code = line.mid(4, line.indexOf(QLatin1Char('=')) - 4);
        if (knownCodes.contains(code)) ++known;
    }
    // More than half is required: with 10 known codes, 5 found gives 2*5 <= 10 and no lines, while
    // 6 found keeps them.
    if (2 * known <= knownCodes.size()) return {};
    return lines;
}

QString ratesAnswerDay(const QByteArray& answer) {
    if (answer.size() > maxRatesAnswerSize) return {};
    // A parse failure leaves an empty object, so the day reads as empty and is returned as empty.
    const QJsonDocument doc = QJsonDocument::fromJson(answer);
    const QString day = doc.object().value(QStringLiteral("date")).toString();
    return QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid() ? day : QString();
}
