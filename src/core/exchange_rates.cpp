#include "core/exchange_rates.h"

#include "core/app_options.h"
#include "core/curl_runner.h"
#include "core/library_files.h"
#include "core/rates_service.h"
#include "engine/engine_errors.h"
#include "engine/file_utils.h"
#include "engine/host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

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
// Rates files read for the nearest-day search, by day ("__DEFAULT" for the
// default rates), and the dollar values that search found nowhere.
QSet<QString> loadedFiles;
QSet<QString> missingCodes;
const QString defaultDay = QStringLiteral("__DEFAULT");
// The longest a rates download may take, in seconds.
constexpr int ratesMaxSeconds = 6;

const QString usd = QStringLiteral("USD");
// The service has no rates before this day.
const QString firstServiceDay = QStringLiteral("2020-11-22");

QDate dayOf(double dateTime) {
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 1e7) return {};
    return QDate(1899, 12, 30).addDays(qint64(std::trunc(dateTime)));
}

QString defaultRatesFile() {
    return ratesFolder() + QStringLiteral("__default.vxlr");
}

// The codes of the default rates, which a downloaded day must mostly have.
QStringList knownRateCodes() {
    QStringList codes;
    for (const QString& line : readLibraryTextLines(defaultRatesFile(), false)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1String("USD|")) && eq > 4) codes.append(line.mid(4, eq - 4));
    }
    return codes;
}

// Fetches one day's rates into its dated file; nothing is written unless the
// whole answer was read and is fit to stand for the day.
void downloadRates(const QString& pathPart, const QString& datedFile) {
    if (AppOptions.RatesBaseUrl.isEmpty()) return;
    const QString temp = ratesFolder() + QStringLiteral("__temp.json");
    const QString address = ratesServiceAddress(AppOptions.RatesBaseUrl, pathPart);
    QStringList lines;
    if (RunCurl(address, temp, {QStringLiteral("-f")}, ratesMaxSeconds, 0, maxRatesAnswerSize)) {
        QFile answer(temp);
        if (answer.open(QIODevice::ReadOnly) && answer.size() <= maxRatesAnswerSize)
            lines = ratesLinesToKeep(answer.readAll(), knownRateCodes());
    }
    QFile::remove(temp);
    if (lines.isEmpty()) return;
    // Written whole or not at all: a dated file is never asked for again.
    // A link in its place is replaced, never written through.
    const QByteArray text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    writeFileReplacingLink(datedFile, text);
}

// The rates file to read for a day: its own, downloaded when missing and
// allowed, else the default one; empty when there is none. A link is no
// rates file of ours.
QString ratesFileFor(const QString& dateText, const QString& pathPart) {
    const QString dated = ratesFolder() + dateText + QStringLiteral(".vxlr");
    if (!isPlainFile(dated) && !offline && dateText >= firstServiceDay &&
        !triedDownloads.contains(dateText)) {
        triedDownloads.insert(dateText);
        downloadRates(pathPart, dated);
    }
    if (isPlainFile(dated)) return dated;
    return isPlainFile(defaultRatesFile()) ? defaultRatesFile() : QString();
}

// Files every "USD|code=value" line under the day; the default file's rates
// thus serve the day asked for. A value that is not a sane rate is no rate.
void loadRatesFile(const QString& fileName, const QString& dateText) {
    for (const QString& line : readLibraryTextLines(fileName, false)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        bool ok = false;
        const double value = line.mid(eq + 1).trimmed().toDouble(&ok);
        if (ok && isSaneRate(value))
            RatesCache.add(line.left(eq).trimmed() + QLatin1Char('|') + dateText, value);
    }
}

// The dated rates files of the folder, nearest to the day first.
QStringList datedFilesNearest(const QDate& day) {
    struct Dated {
        qint64 distance;
        QString date;
    };
    std::vector<Dated> found;
    const QStringList names =
        QDir(ratesFolder()).entryList({QStringLiteral("\?\?\?\?-\?\?-\?\?.vxlr")}, QDir::Files);
    for (const QString& name : names) {
        const QDate date = QDate::fromString(name.left(10), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) found.push_back({std::abs(date.daysTo(day)), name.left(10)});
    }
    std::sort(found.begin(), found.end(), [](const Dated& a, const Dated& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.date < b.date;
    });
    QStringList dates;
    for (const Dated& d : found)
        dates.append(d.date);
    return dates;
}

// A code the rates of a day lack takes its dollar value from the nearest
// day whose rates file has it, and last from the default rates. Each rates
// file is read once, its rates filed under its own day.
void fillFromNearestDay(const QString& code, const QDate& day, const QString& dateText) {
    const QString dayKey = usd + QLatin1Char('|') + code + QLatin1Char('|') + dateText;
    double value = 0;
    if (code == usd || RatesCache.find(dayKey, value) || missingCodes.contains(dayKey)) return;
    QStringList dates = datedFilesNearest(day);
    dates.append(defaultDay);
    for (const QString& date : dates) {
        if (!loadedFiles.contains(date)) {
            loadedFiles.insert(date);
            const QString file =
                date == defaultDay ? defaultRatesFile() : ratesFolder() + date + ".vxlr";
            if (isPlainFile(file)) loadRatesFile(file, date);
        }
        if (RatesCache.find(usd + QLatin1Char('|') + code + QLatin1Char('|') + date, value)) {
            RatesCache.add(dayKey, value);
            return;
        }
    }
    missingCodes.insert(dayKey);
}

struct RateDay {
    QDate day;
    QString text;
    bool latest = false;
};

// The day whose rates serve a date (0 for today): a day from today on is
// today, asked for as the latest rates.
RateDay rateDayOf(double date) {
    const QDate today = ratesToday();
    // Asked for every conversion: the day of the last date is kept.
    static double lastDate = -1;
    static QDate lastToday;
    static RateDay last;
    if (date == lastDate && today == lastToday) return last;
    RateDay result;
    result.day = date == 0 ? today : dayOf(date);
    if (!result.day.isValid()) return result;
    result.latest = result.day >= today;
    if (result.latest) result.day = today;
    result.text = result.day.toString(QStringLiteral("yyyy-MM-dd"));
    lastDate = date;
    lastToday = today;
    last = result;
    return result;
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
    const RateDay day = rateDayOf(date);
    if (!day.day.isValid()) return 0;
    const QString key =
        from.toUpper() + QLatin1Char('|') + to.toUpper() + QLatin1Char('|') + day.text;
    double rate = 0;
    if (LookupRate(key, rate)) return rate;

    host().showStatus(QStringLiteral("Downloading exchange rates ..."));
    if (!loadedFiles.contains(day.text)) {
        loadedFiles.insert(day.text);
        const QString file =
            ratesFileFor(day.text, day.latest ? QStringLiteral("latest") : day.text);
        if (!file.isEmpty()) loadRatesFile(file, day.text);
    }
    if (!LookupRate(key, rate)) {
        fillFromNearestDay(from.toUpper(), day.day, day.text);
        fillFromNearestDay(to.toUpper(), day.day, day.text);
    }
    host().showStatus(QString());
    return LookupRate(key, rate) ? rate : 0;
}

double requireExchangeRate(const QString& from, const QString& to, double date) {
    const double rate = GetExchangeRate(from, to, date);
    if (rate != 0) return rate;
    // The code whose dollar value is missing is the one to name.
    const RateDay day = rateDayOf(date);
    double value = 0;
    const QString code = to.toUpper();
    const bool toKnown =
        code == usd ||
        RatesCache.find(usd + QLatin1Char('|') + code + QLatin1Char('|') + day.text, value);
    throw FormulaException(QStringLiteral("!ERR: No exchange rate for ") +
                           (toKnown ? from.toUpper() : code));
}

void ClearRatesCache() {
    RatesCache.clear();
    triedDownloads.clear();
    loadedFiles.clear();
    missingCodes.clear();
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
