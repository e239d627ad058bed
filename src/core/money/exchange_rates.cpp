#include "core/money/exchange_rates.h"

#include "core/money/curl_runner.h"
#include "core/money/rates_service.h"
#include "core/money/stored_rates.h"
#include "core/settings/app_options.h"
#include "core/settings/library_files.h"
#include "engine/engine_errors.h"
#include "engine/file_utils.h"
#include "engine/host.h"
#include "engine/work_budget.h"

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
// Days downloaded in the current run of calculations: a document naming
// hundreds of days must not start hundreds of downloads. The run is that
// of the work budget; outside one, every day asked for may be fetched.
constexpr int maxRatesDownloadsPerRun = 4;
int downloadsInRun = 0;
quint64 downloadsRun = 0;

// Whether one more day may be downloaded in this run, counting it.
bool takeDownloadTurn() {
    if (!WorkBudgetRun::active()) return true;
    if (WorkBudgetRun::runNumber() != downloadsRun) {
        downloadsRun = WorkBudgetRun::runNumber();
        downloadsInRun = 0;
    }
    if (downloadsInRun >= maxRatesDownloadsPerRun) return false;
    ++downloadsInRun;
    return true;
}
// Rates files read for the nearest-day search, by day ("__DEFAULT" for the
// default rates), and the dollar values that search found nowhere.
QSet<QString> loadedFiles;
QSet<QString> missingCodes;
const QString defaultDay = QStringLiteral("__DEFAULT");
// Where the rates filed under a day came from: per day the file read for it,
// per "CODE|day" a dollar value taken from another day's file.
QHash<QString, TVRatesUse> dayOrigins;
QHash<QString, TVRatesUse> codeOrigins;
// The day of the default rates, read from their "DATE=" line once.
QString defaultRatesDay;
bool defaultRatesDayRead = false;
// The longest a rates download may take, in seconds.
constexpr int ratesMaxSeconds = 6;

const QString usd = QStringLiteral("USD");
const QString ratesSubfolder = QStringLiteral("__currencies/exchange-rates/");
// The service has no rates before this day.
const QString firstServiceDay = QStringLiteral("2020-11-22");

QDate dayOf(double dateTime) {
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 1e7) return {};
    return QDate(1899, 12, 30).addDays(qint64(std::trunc(dateTime)));
}

// The rates folders, the user's first: a file downloaded there stands
// before a shipped one of the same name.
QStringList ratesFolders() {
    QStringList folders;
    for (const QString& library : libraryFolders())
        folders.append(library + ratesSubfolder);
    return folders;
}

// The first plain file of that name in the rates folders; empty when none.
QString findRatesFile(const QString& name) {
    for (const QString& folder : ratesFolders())
        if (isPlainFile(folder + name)) return folder + name;
    return {};
}

QString defaultRatesFile() {
    return findRatesFile(QStringLiteral("__default.vxlr"));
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

QString defaultDayText() {
    if (!defaultRatesDayRead) {
        defaultRatesDayRead = true;
        defaultRatesDay.clear();
        for (const QString& line : readLibraryTextLines(defaultRatesFile(), false)) {
            if (!line.startsWith(QLatin1String("DATE="))) continue;
            const QString day = line.mid(5).trimmed();
            if (QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid())
                defaultRatesDay = day;
            break;
        }
    }
    return defaultRatesDay;
}

TVRatesUse defaultOrigin() {
    return {QString(), defaultDayText(), TRatesSource::DefaultRates};
}

} // namespace

bool downloadRatesFile(const QString& pathPart, const QString& datedFile, QString* error,
                       QString* answerDay) {
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (AppOptions.RatesBaseUrl.isEmpty()) return fail(QStringLiteral("no rates service is set"));
    if (!CurlAvailable()) return fail(QStringLiteral("the curl program is missing"));
    // A user's rates folder does not exist before the first download.
    QDir().mkpath(ratesFolder());
    QDir().mkpath(QFileInfo(datedFile).absolutePath());
    const QString temp = ratesFolder() + QStringLiteral("__temp.json");
    const QString address = ratesServiceAddress(AppOptions.RatesBaseUrl, pathPart);
    QStringList lines;
    const bool fetched =
        RunCurl(address, temp, {QStringLiteral("-f")}, ratesMaxSeconds, 0, maxRatesAnswerSize);
    if (fetched) {
        QFile answer(temp);
        if (answer.open(QIODevice::ReadOnly) && answer.size() <= maxRatesAnswerSize) {
            const QByteArray bytes = answer.readAll();
            lines = ratesLinesToKeep(bytes, knownRateCodes());
            if (answerDay) *answerDay = ratesAnswerDay(bytes);
        }
    }
    QFile::remove(temp);
    if (!fetched) return fail(QStringLiteral("the rates service did not answer"));
    if (lines.isEmpty()) return fail(QStringLiteral("the answer holds no usable rates"));
    // Written whole or not at all: a dated file is never asked for again.
    // A link in its place is replaced, never written through.
    const QByteArray text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (!writeFileReplacingLink(datedFile, text))
        return fail(QStringLiteral("the rates file could not be written"));
    return true;
}

namespace {

// The rates file to read for a day: its own, downloaded when missing and
// allowed, else the default one; empty when there is none. A link is no
// rates file of ours. origin says which it is.
// Whether the rates of the day would have to be downloaded.
bool needsDownload(const QString& dateText) {
    return !offline && dateText >= firstServiceDay && !triedDownloads.contains(dateText) &&
           findRatesFile(dateText + QStringLiteral(".vxlr")).isEmpty();
}

QString ratesFileFor(const QString& dateText, const QString& pathPart, TVRatesUse& origin) {
    const QString name = dateText + QStringLiteral(".vxlr");
    origin = {QString(), dateText, TRatesSource::DatedFile};
    QString dated = findRatesFile(name);
    if (dated.isEmpty() && needsDownload(dateText)) {
        triedDownloads.insert(dateText);
        if (downloadRatesFile(pathPart, ratesFolder() + name, nullptr, nullptr)) {
            origin.Source = TRatesSource::Download;
            dated = findRatesFile(name);
        }
    }
    if (!dated.isEmpty()) return dated;
    origin = defaultOrigin();
    return defaultRatesFile();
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

// The days of the dated rates files of the folders, nearest to the day
// first; a day filed in two folders counts once.
QStringList datedFilesNearest(const QDate& day) {
    struct Dated {
        qint64 distance;
        QString date;
    };
    std::vector<Dated> found;
    QSet<QString> names;
    for (const QString& folder : ratesFolders())
        for (const QString& name :
             QDir(folder).entryList({QStringLiteral("\?\?\?\?-\?\?-\?\?.vxlr")}, QDir::Files))
            names.insert(name);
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
        const bool isDefault = date == defaultDay;
        if (!loadedFiles.contains(date)) {
            loadedFiles.insert(date);
            const QString file =
                isDefault ? defaultRatesFile() : findRatesFile(date + QStringLiteral(".vxlr"));
            if (!file.isEmpty()) loadRatesFile(file, date);
            if (!isDefault) dayOrigins.insert(date, {QString(), date, TRatesSource::DatedFile});
        }
        if (RatesCache.find(usd + QLatin1Char('|') + code + QLatin1Char('|') + date, value)) {
            RatesCache.add(dayKey, value);
            codeOrigins.insert(code + QLatin1Char('|') + dateText,
                               isDefault ? defaultOrigin()
                                         : TVRatesUse{QString(), date, TRatesSource::DatedFile});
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

    // A day past this run's downloads has no rates now; a later run may
    // fetch it.
    if (!loadedFiles.contains(day.text) && needsDownload(day.text) && !takeDownloadTurn()) return 0;
    host().showStatus(QStringLiteral("Downloading exchange rates ..."));
    if (!loadedFiles.contains(day.text)) {
        loadedFiles.insert(day.text);
        TVRatesUse origin;
        const QString file =
            ratesFileFor(day.text, day.latest ? QStringLiteral("latest") : day.text, origin);
        if (!file.isEmpty()) loadRatesFile(file, day.text);
        dayOrigins.insert(day.text, origin);
    }
    if (!LookupRate(key, rate)) {
        fillFromNearestDay(from.toUpper(), day.day, day.text);
        fillFromNearestDay(to.toUpper(), day.day, day.text);
    }
    host().showStatus(QString());
    return LookupRate(key, rate) ? rate : 0;
}

namespace {

// The value of one US dollar in code on a day: stored with the document,
// else from the rates files (and stored when the document keeps the rates
// of that day). False when there is none.
bool dollarValue(const QString& code, const RateDay& day, double date, TVDocRates* docRates,
                 double& value, TVRatesUse& origin) {
    if (code == usd) {
        value = 1;
        return true;
    }
    if (docRates) {
        if (const TVStoredRate* stored = docRates->find(code, day.text)) {
            value = stored->Value;
            origin = {day.text, stored->Date, TRatesSource::Document};
            return true;
        }
    }
    value = GetExchangeRate(usd, code, date);
    if (value == 0) return false;
    origin = codeOrigins.value(code + QLatin1Char('|') + day.text, dayOrigins.value(day.text));
    origin.Asked = day.text;
    if (AppOptions.StoreRates && docRates && !day.latest)
        docRates->store(code, day.text, {value, origin.Date});
    return true;
}

[[noreturn]] void noRateFor(const QString& code) {
    throw FormulaException(QStringLiteral("!ERR: No exchange rate for ") + code);
}

} // namespace

double requireExchangeRate(const QString& from, const QString& to, double date,
                           TVDocRates* docRates) {
    if (QString::compare(from, to, Qt::CaseInsensitive) == 0) return 1;
    const RateDay day = rateDayOf(date);
    const QString fromCode = from.toUpper(), toCode = to.toUpper();
    if (!day.day.isValid()) noRateFor(toCode == usd ? fromCode : toCode);
    double toValue = 0, fromValue = 0;
    TVRatesUse toOrigin, fromOrigin;
    // The code whose dollar value is missing is the one to name.
    if (!dollarValue(toCode, day, date, docRates, toValue, toOrigin)) noRateFor(toCode);
    if (!dollarValue(fromCode, day, date, docRates, fromValue, fromOrigin)) noRateFor(fromCode);
    // Kept unrounded, as the cache derives it; a quotient past the ends of
    // the double range is no rate.
    const double rate = toValue / fromValue;
    if (!std::isfinite(rate) || !(rate > 0)) noRateFor(fromCode);
    if (docRates) {
        docRates->noteUse(fromOrigin);
        docRates->noteUse(toOrigin);
    }
    return rate;
}

void ClearRatesCache() {
    RatesCache.clear();
    triedDownloads.clear();
    downloadsInRun = 0;
    loadedFiles.clear();
    missingCodes.clear();
    dayOrigins.clear();
    codeOrigins.clear();
    defaultRatesDayRead = false;
}

QString ratesFolder() {
    return userLibraryFolder() + ratesSubfolder;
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

bool updateLatestRates(QString& day, QString& error) {
    const QString today = ratesToday().toString(QStringLiteral("yyyy-MM-dd"));
    const QString todayFile = ratesFolder() + today + QStringLiteral(".vxlr");
    QString answerDay;
    if (!downloadRatesFile(QStringLiteral("latest"), todayFile, &error, &answerDay)) return false;
    // The latest rates stand for today, as a conversion of today asks for
    // them; they are also the rates of the day the service gives them.
    day = answerDay.isEmpty() || answerDay > today ? today : answerDay;
    if (day != today) {
        QFile file(todayFile);
        if (file.open(QIODevice::ReadOnly))
            writeFileReplacingLink(ratesFolder() + day + QStringLiteral(".vxlr"), file.readAll());
    }
    ClearRatesCache();
    return true;
}
