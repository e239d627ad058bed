/*
 * Keeps a document's dollar values in one map keyed by day and code, and moves them to and from
 * "rate." option lines. readRateLine checks one line, readOptions takes a whole set or nothing,
 * and optionLines writes the map back in key order. store and find work on the same keys during
 * calculation.
 */
#include "core/money/stored_rates.h"

#include "core/money/rates_service.h"

#include <QDate>
#include <QLocale>

namespace {

const QString optionPrefix = QStringLiteral("rate.");
const QString unknownDay = QStringLiteral("default");

// The day comes first, so the map's order is by day and then by code, which is the order
// optionLines writes.
QString keyOf(const QString& code, const QString& day) {
    return day + u'|' + code;
}

bool isDayText(QStringView text) {
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// "rate.yyyy-mm-dd.CODE" and "value[ day]"; false with the reason.
bool readRateLine(const QString& name, const QString& value, QString& day, QString& code,
                  TVStoredRate& rate, QString& reason) {
    // Example: "rate.2025-01-01.EUR" leaves rest "2025-01-01.EUR", day "2025-01-01" and code
    // "EUR"; rest[10] must be the dot between them.
    const QString rest = name.mid(optionPrefix.size());
    day = rest.left(10);
    code = rest.mid(11).toUpper();
    if (!isDayText(day) || rest.size() < 12 || rest[10] != u'.' || !isRateCode(code)) {
        reason = QStringLiteral("%1 names no day and currency").arg(name.left(40));
        return false;
    }
    const QStringList parts = value.split(u' ', Qt::SkipEmptyParts);
    bool ok = false;
    // Example: "0.92 2024-12-31" gives the value 0.92 and the date; an empty value fails with ok
    // still false.
    rate.Value = parts.isEmpty() ? 0 : parts[0].toDouble(&ok);
    if (!ok || !isSaneRate(rate.Value) || parts.size() > 2) {
        reason = QStringLiteral("%1 is not a rate").arg(value.left(40));
        return false;
    }
    // With no second part, the rates are of the day itself.
    rate.Date = parts.size() < 2 ? day : parts[1];
    // "default" stands for an empty date, the counterpart of what optionLines writes.
    if (rate.Date == unknownDay) {
        rate.Date.clear();
    } else if (!isDayText(rate.Date)) {
        reason = QStringLiteral("%1 is not a day").arg(rate.Date.left(40));
        return false;
    }
    return true;
}

} // namespace

const TVStoredRate* TVDocRates::find(const QString& code, const QString& day) const {
    // An empty store returns at once, without building a key.
    if (FRates.empty()) return nullptr;
    const auto it = FRates.find(keyOf(code, day));
    return it == FRates.end() ? nullptr : &it->second;
}

void TVDocRates::store(const QString& code, const QString& day, const TVStoredRate& rate) {
    // Past maxStoredRates nothing more is kept, and try_emplace leaves an existing value for the
    // same key untouched.
    if (int(FRates.size()) < maxStoredRates) FRates.try_emplace(keyOf(code, day), rate);
}

QStringList TVDocRates::optionLines() const {
    QStringList lines;
    for (const auto& [key, rate] : FRates) {
        // A key is the 10-character day, "|", then the code, so the code starts at index 11.
        const QString day = key.left(10);
        QString line = optionPrefix + day + u'.' + key.mid(11) + u'=' +
                       QString::number(rate.Value, 'g', QLocale::FloatingPointShortest);
        // The second part is written only when it differs from the day, which matches how
        // readRateLine fills in a missing one.
        if (rate.Date != day) line += u' ' + (rate.Date.isEmpty() ? unknownDay : rate.Date);
        lines.append(line);
    }
    return lines;
}

bool TVDocRates::isRateOption(QStringView name) {
    // The prefix is matched in any case, and readRateLine strips it by length alone.
    return name.startsWith(optionPrefix, Qt::CaseInsensitive);
}

bool TVDocRates::readOptions(const QList<std::pair<QString, QString>>& lines, QString& error) {
    // The store is cleared first, so a refused set leaves no rates at all rather than the old
    // ones.
    FRates.clear();
    error.clear();
    if (lines.size() > maxStoredRates) {
        error = QStringLiteral("The stored exchange rates were not used: more than %1 of them")
                    .arg(maxStoredRates);
        return false;
    }
    std::map<QString, TVStoredRate> read;
    for (const auto& [name, value] : lines) {
        QString day, code, reason;
        TVStoredRate rate;
        if (!readRateLine(name, value, day, code, rate, reason)) {
            error = QStringLiteral("The stored exchange rates were not used: ") + reason;
            return false;
        }
        // For a key given twice, emplace keeps the first line's value.
        read.emplace(keyOf(code, day), rate);
    }
    FRates = std::move(read);
    return true;
}
