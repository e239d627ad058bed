#include "core/exchange_rates.h"

#include "core/app_options.h"
#include "core/curl_runner.h"
#include "core/library_files.h"
#include "core/rates_service.h"
#include "engine/host.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <cmath>

TRatesCache RatesCache;

bool TRatesCache::find(const QString& key, double& value) const {
    auto it = FItems.find(key.toUpper());
    if (it == FItems.end()) return false;
    value = it->second.Value;
    return true;
}

void TRatesCache::add(const QString& key, double value) {
    FItems.emplace(key.toUpper(), TRCacheItem(value));
}

namespace {

QDate todayOverride;
bool offline = false;
// Days whose download has been tried since the cache was last cleared, so a
// failing service is not asked again for every amount of a calculation.
QSet<QString> triedDownloads;

const QString usd = QStringLiteral("USD");
// The service has no rates before this day.
const QString firstServiceDay = QStringLiteral("2020-11-22");

QDate dayOf(double dateTime) {
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 1e7) return {};
    return QDate(1899, 12, 30).addDays(qint64(std::trunc(dateTime)));
}

// Fetches one day's rates into its dated file; nothing is written unless the
// whole answer was read.
void downloadRates(const QString& pathPart, const QString& datedFile) {
    if (AppOptions.RatesBaseUrl.isEmpty()) return;
    const QString temp = ratesFolder() + QStringLiteral("__temp.json");
    const QString address = ratesServiceAddress(AppOptions.RatesBaseUrl, pathPart);
    QStringList lines;
    if (RunCurl(address, temp, {QStringLiteral("-f")}, 6, 0)) {
        QFile answer(temp);
        if (answer.open(QIODevice::ReadOnly) && answer.size() <= maxRatesAnswerSize)
            lines = ratesLinesFromAnswer(answer.readAll());
    }
    QFile::remove(temp);
    if (lines.isEmpty()) return;
    // Written whole or not at all: a dated file is never asked for again.
    QSaveFile out(datedFile);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    out.commit();
}

// The rates file to read for a day: its own, downloaded when missing and
// allowed, else the default one; empty when there is none.
QString ratesFileFor(const QString& dateText, const QString& pathPart) {
    const QString dated = ratesFolder() + dateText + QStringLiteral(".vxlr");
    if (!QFileInfo::exists(dated) && !offline && dateText >= firstServiceDay &&
        !triedDownloads.contains(dateText)) {
        triedDownloads.insert(dateText);
        downloadRates(pathPart, dated);
    }
    if (QFileInfo::exists(dated)) return dated;
    const QString fallback = ratesFolder() + QStringLiteral("__default.vxlr");
    return QFileInfo::exists(fallback) ? fallback : QString();
}

// Files every "USD|code=value" line under the day; the default file's rates
// thus serve the day asked for.
void loadRatesFile(const QString& fileName, const QString& dateText) {
    for (const QString& line : readLibraryTextLines(fileName, false)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        bool ok = false;
        const double value = line.mid(eq + 1).trimmed().toDouble(&ok);
        if (ok && std::isfinite(value) && value > 0)
            RatesCache.add(line.left(eq).trimmed() + QLatin1Char('|') + dateText, value);
    }
}

} // namespace

bool LookupRate(const QString& key, double& rate) {
    if (RatesCache.find(key, rate)) return true;
    const QStringList parts = key.toUpper().split(QLatin1Char('|'));
    if (parts.size() != 3) return false;
    const QString &from = parts[0], &to = parts[1], &date = parts[2];
    double toValue = 1;
    if (to != usd &&
        !RatesCache.find(usd + QLatin1Char('|') + to + QLatin1Char('|') + date, toValue))
        return false;
    if (from == usd) {
        rate = toValue;
    } else {
        double fromValue = 0;
        if (!RatesCache.find(usd + QLatin1Char('|') + from + QLatin1Char('|') + date, fromValue) ||
            !(fromValue > 0))
            return false;
        // Kept unrounded: six decimals would leave a currency worth a fraction
        // of a cent with a rate several percent off (1 LBP in EUR at 0.00001).
        // Dollar values near the ends of the double range can make a quotient
        // past them, which is no rate at all.
        const double derived = toValue / fromValue;
        if (!std::isfinite(derived)) return false;
        rate = derived;
    }
    RatesCache.add(key, rate);
    return true;
}

double GetExchangeRate(const QString& from, const QString& to, double date) {
    if (QString::compare(from, to, Qt::CaseInsensitive) == 0) return 1;
    const QDate today = ratesToday();
    QDate day = date == 0 ? today : dayOf(date);
    if (!day.isValid()) return 0;
    const bool latest = day >= today;
    if (latest) day = today;
    const QString dateText = day.toString(QStringLiteral("yyyy-MM-dd"));
    const QString key =
        from.toUpper() + QLatin1Char('|') + to.toUpper() + QLatin1Char('|') + dateText;
    double rate = 0;
    if (LookupRate(key, rate)) return rate;

    host().showStatus(QStringLiteral("Downloading exchange rates ..."));
    const QString file = ratesFileFor(dateText, latest ? QStringLiteral("latest") : dateText);
    if (!file.isEmpty()) loadRatesFile(file, dateText);
    host().showStatus(QString());
    return LookupRate(key, rate) ? rate : 0;
}

void ClearRatesCache() {
    RatesCache.clear();
    triedDownloads.clear();
}

QString ratesFolder() {
    return AppOptions.FolderLibrary + QStringLiteral("__currencies/exchange-rates/");
}

void setRatesToday(const QDate& day) {
    todayOverride = day;
}

QDate ratesToday() {
    return todayOverride.isValid() ? todayOverride : QDate::currentDate();
}

void setRatesOffline(bool value) {
    offline = value;
}

bool ratesOffline() {
    return offline;
}
