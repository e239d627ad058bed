/*
 * Builds the address of one day's exchange rates at the currency service, and turns the service's
 * JSON answer into sorted lines of a rates file. ratesLinesFromAnswer rejects the whole answer
 * when it is oversized or malformed, and drops single entries whose value or code does not fit.
 */
#include "core/rates_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <cmath>

QString ratesServiceAddress(const QString& baseAddress, const QString& pathPart) {
    static const QString placeholder = QStringLiteral("{date}");
    QString address = baseAddress;
    // Every "{date}" is replaced. For a base "x/{date}/v1" and "latest", the address is
    // "x/latest/v1/currencies/usd.json". A base "x/" without the placeholder gives
    // "x/latest/currencies/usd.json".
    if (address.contains(placeholder))
        address.replace(placeholder, pathPart);
    else
        address += pathPart;
    return address + QStringLiteral("/currencies/usd.json");
}

namespace {

// Codes become keys of the rates cache and names in rates files, where "|",
// "=" or a line break would change what the line says.
bool isPlainCode(const QString& code) {
    // Codes of 1 to 12 characters, all ASCII capitals or digits, pass. The caller upper-cases
    // first, so the service's lower-case keys are accepted.
    if (code.isEmpty() || code.size() > 12) return false;
    for (const QChar c : code) {
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    }
    return true;
}

} // namespace

QStringList ratesLinesFromAnswer(const QByteArray& answer) {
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
        // A value that is zero, negative, infinite or not a JSON number skips only that entry. For
        // "eur": 0.92, the line is "USD|EUR=0.92", written with the shortest digits that read back
        // the same.
        const double value = it.value().toDouble(-1);
        if (!it.value().isDouble() || !std::isfinite(value) || value <= 0 || !isPlainCode(code))
            continue;
        lines.append(QStringLiteral("USD|") + code + QLatin1Char('=') +
                     QString::number(value, 'f', QLocale::FloatingPointShortest));
    }
    // Every line starts with "USD|", so sorting the lines sorts them by code.
    lines.sort();
    return lines;
}
