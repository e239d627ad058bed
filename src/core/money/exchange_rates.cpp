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
#include <algorithm>
#include <cmath>
#include <vector>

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

// At most this many days are downloaded in one run of calculations; a later
// run may fetch more.
constexpr int maxRatesDownloadsPerRun = 4;
const QString defaultDay = QStringLiteral("__DEFAULT");
// The longest a rates download may take, in seconds.
constexpr int ratesMaxSeconds = 6;

const QString usd = QStringLiteral("USD");
const QString ratesSubfolder = QStringLiteral("__currencies/exchange-rates/");
// The service has no rates before this day.
const RatesDay firstServiceDay(QDate(2020, 11, 22));

// The first plain file of that name in the rates folders; empty when none.
QString findRatesFile(const QStringList& folders, const QString& name) {
    for (const QString& folder : folders)
        if (isPlainFile(folder + name)) return folder + name;
    return {};
}

QString defaultRatesFile(const QStringList& folders) {
    return findRatesFile(folders, QStringLiteral("__default.vxlr"));
}

// The codes of the default rates, which a downloaded day must mostly have.
QStringList knownRateCodes(const QStringList& folders) {
    QStringList codes;
    for (const QString& line : readLibraryTextLines(defaultRatesFile(folders), false)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1String("USD|")) && eq > 4) codes.append(line.mid(4, eq - 4));
    }
    return codes;
}

// The days of the dated rates files of the folders, nearest to the day
// first; a day filed in two folders counts once.
QStringList datedFilesNearest(const QStringList& folders, const QDate& day) {
    struct Dated {
        qint64 distance;
        QString date;
    };
    std::vector<Dated> found;
    QSet<QString> names;
    for (const QString& folder : folders)
        for (const QString& name :
             QDir(folder).entryList({QStringLiteral("\?\?\?\?-\?\?-\?\?.vxlr")}, QDir::Files))
            names.insert(name);
    for (const QString& name : names) {
        const RatesDay date = RatesDay::fromText(name.left(10));
        if (date.isValid()) found.push_back({std::abs(date.date().daysTo(day)), name.left(10)});
    }
    std::sort(found.begin(), found.end(), [](const Dated& a, const Dated& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.date < b.date;
    });
    QStringList dates;
    for (const Dated& d : found)
        dates.append(d.date);
    return dates;
}

[[noreturn]] void noRateFor(const QString& code) {
    throw FormulaException(QStringLiteral("!ERR: No exchange rate for ") + code);
}

} // namespace

bool fetchWithCurl(const QString& address, const QString& file) {
    return RunCurl(address, file, {QStringLiteral("-f")}, ratesMaxSeconds, 0, maxRatesAnswerSize);
}

ExchangeRates& sharedExchangeRates() {
    static ExchangeRates rates(AppOptions);
    return rates;
}

ExchangeRates::ExchangeRates(const TAppOptions& options, RatesClock clock, RatesFetcher fetcher)
    : FOptions(options),
      FClock(clock ? std::move(clock) : RatesClock([] { return QDate::currentDate(); })),
      FFetcher(fetcher ? std::move(fetcher) : RatesFetcher(fetchWithCurl)) {
}

QDate ExchangeRates::today() const {
    if (FTodayOverride.isValid()) return FTodayOverride;
    if (!WorkBudgetRun::active()) return FClock();
    if (FTodayRun != WorkBudgetRun::runNumber() || !FTodayOfRun.isValid()) {
        FTodayRun = WorkBudgetRun::runNumber();
        FTodayOfRun = FClock();
    }
    return FTodayOfRun;
}

bool ExchangeRates::takeDownloadTurn() {
    if (!WorkBudgetRun::active()) return true;
    if (WorkBudgetRun::runNumber() != FDownloadsRun) {
        FDownloadsRun = WorkBudgetRun::runNumber();
        FDownloadsInRun = 0;
    }
    if (FDownloadsInRun >= maxRatesDownloadsPerRun) return false;
    ++FDownloadsInRun;
    return true;
}

QString ExchangeRates::defaultDayText() {
    if (!FDefaultRatesDayRead) {
        FDefaultRatesDayRead = true;
        FDefaultRatesDay.clear();
        for (const QString& line : readLibraryTextLines(defaultRatesFile(folders()), false)) {
            if (!line.startsWith(QLatin1String("DATE="))) continue;
            const RatesDay day = RatesDay::fromText(line.mid(5).trimmed());
            if (day.isValid()) FDefaultRatesDay = day.text();
            break;
        }
    }
    return FDefaultRatesDay;
}

TVRatesUse ExchangeRates::defaultOrigin() {
    return {QString(), defaultDayText(), TRatesSource::DefaultRates};
}

bool ExchangeRates::download(const QString& pathPart, const QString& datedFile, QString* error,
                             QString* answerDay) {
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (FOptions.RatesBaseUrl.isEmpty()) return fail(QStringLiteral("no rates service is set"));
    if (!CurlAvailable()) return fail(QStringLiteral("the curl program is missing"));
    // A user's rates folder does not exist before the first download.
    QDir().mkpath(folder());
    QDir().mkpath(QFileInfo(datedFile).absolutePath());
    const QString temp = folder() + QStringLiteral("__temp.json");
    const QString address = ratesServiceAddress(FOptions.RatesBaseUrl, pathPart);
    QStringList lines;
    const bool fetched = FFetcher(address, temp);
    if (fetched) {
        QFile answer(temp);
        if (answer.open(QIODevice::ReadOnly) && answer.size() <= maxRatesAnswerSize) {
            const QByteArray bytes = answer.readAll();
            lines = ratesLinesToKeep(bytes, knownRateCodes(folders()));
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

bool ExchangeRates::needsDownload(const RatesDay& day) const {
    return !FOffline && day >= firstServiceDay && !FTriedDownloads.contains(day.text()) &&
           findRatesFile(folders(), day.fileName()).isEmpty();
}

// The rates file to read for a day: its own, downloaded when missing and
// allowed, else the default one; empty when there is none. A link is no
// rates file of ours. origin says which it is.
QString ExchangeRates::ratesFileFor(const RatesDay& day, const QString& pathPart,
                                    TVRatesUse& origin) {
    const QString name = day.fileName();
    origin = {QString(), day.text(), TRatesSource::DatedFile};
    QString dated = findRatesFile(folders(), name);
    if (dated.isEmpty() && needsDownload(day)) {
        FTriedDownloads.insert(day.text());
        if (download(pathPart, folder() + name, nullptr, nullptr)) {
            origin.Source = TRatesSource::Download;
            dated = findRatesFile(folders(), name);
        }
    }
    if (!dated.isEmpty()) return dated;
    origin = defaultOrigin();
    return defaultRatesFile(folders());
}

// Files every "USD|code=value" line under the day; the default file's rates
// thus serve the day asked for. A value that is not a sane rate is no rate.
void ExchangeRates::loadRatesFile(const QString& fileName, const QString& dayKey) {
    for (const QString& line : readLibraryTextLines(fileName, false)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        bool ok = false;
        const double value = line.mid(eq + 1).trimmed().toDouble(&ok);
        if (ok && isSaneRate(value))
            FCache.add(line.left(eq).trimmed() + QLatin1Char('|') + dayKey, value);
    }
}

// A code the rates of a day lack takes its dollar value from the nearest
// day whose rates file has it, and last from the default rates. Each rates
// file is read once, its rates filed under its own day.
void ExchangeRates::fillFromNearestDay(const QString& code, const RatesDay& day) {
    const QString dayKey = usd + QLatin1Char('|') + code + QLatin1Char('|') + day.text();
    double value = 0;
    if (code == usd || FCache.find(dayKey, value) || FMissingCodes.contains(dayKey)) return;
    QStringList dates = datedFilesNearest(folders(), day.date());
    dates.append(defaultDay);
    for (const QString& date : dates) {
        const bool isDefault = date == defaultDay;
        if (!FLoadedFiles.contains(date)) {
            FLoadedFiles.insert(date);
            const QString file = isDefault
                                     ? defaultRatesFile(folders())
                                     : findRatesFile(folders(), date + QStringLiteral(".vxlr"));
            if (!file.isEmpty()) loadRatesFile(file, date);
            if (!isDefault) FDayOrigins.insert(date, {QString(), date, TRatesSource::DatedFile});
        }
        if (FCache.find(usd + QLatin1Char('|') + code + QLatin1Char('|') + date, value)) {
            FCache.add(dayKey, value);
            FCodeOrigins.insert(code + QLatin1Char('|') + day.text(),
                                isDefault ? defaultOrigin()
                                          : TVRatesUse{QString(), date, TRatesSource::DatedFile});
            return;
        }
    }
    FMissingCodes.insert(dayKey);
}

// The day whose rates serve a date (0 for today): a day from today on is
// today, asked for as the latest rates.
ExchangeRates::AskedDay ExchangeRates::askedDay(double date) {
    const QDate now = today();
    // Asked for every conversion: the day of the last date is kept.
    if (date == FLastDate && now == FLastToday) return FLastDay;
    AskedDay result;
    result.day = date == 0 ? RatesDay(now) : RatesDay::fromDayCount(date);
    if (!result.day.isValid()) return result;
    result.latest = result.day.date() >= now;
    if (result.latest) result.day = RatesDay(now);
    FLastDate = date;
    FLastToday = now;
    FLastDay = result;
    return result;
}

bool ExchangeRates::lookup(const QString& key, double& rate) {
    if (FCache.find(key, rate)) return true;
    const QStringList parts = key.toUpper().split(QLatin1Char('|'));
    if (parts.size() != 3) return false;
    const QString &from = parts[0], &to = parts[1], &date = parts[2];
    double toValue = 1;
    if (to != usd && !FCache.find(usd + QLatin1Char('|') + to + QLatin1Char('|') + date, toValue))
        return false;
    if (from == usd) {
        rate = toValue;
    } else {
        double fromValue = 0;
        if (!FCache.find(usd + QLatin1Char('|') + from + QLatin1Char('|') + date, fromValue) ||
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
    FCache.add(key, rate);
    return true;
}

double ExchangeRates::rate(const QString& from, const QString& to, double date) {
    if (QString::compare(from, to, Qt::CaseInsensitive) == 0) return 1;
    const AskedDay asked = askedDay(date);
    if (!asked.day.isValid()) return 0;
    const QString dayKey = asked.day.text();
    const QString key =
        from.toUpper() + QLatin1Char('|') + to.toUpper() + QLatin1Char('|') + dayKey;
    double found = 0;
    if (lookup(key, found)) return found;

    // A day past this run's downloads has no rates now; a later run may
    // fetch it.
    if (!FLoadedFiles.contains(dayKey) && needsDownload(asked.day) && !takeDownloadTurn()) return 0;
    host().showStatus(QStringLiteral("Downloading exchange rates ..."));
    if (!FLoadedFiles.contains(dayKey)) {
        FLoadedFiles.insert(dayKey);
        TVRatesUse origin;
        const QString file =
            ratesFileFor(asked.day, asked.latest ? QStringLiteral("latest") : dayKey, origin);
        if (!file.isEmpty()) loadRatesFile(file, dayKey);
        FDayOrigins.insert(dayKey, origin);
    }
    if (!lookup(key, found)) {
        fillFromNearestDay(from.toUpper(), asked.day);
        fillFromNearestDay(to.toUpper(), asked.day);
    }
    host().showStatus(QString());
    return lookup(key, found) ? found : 0;
}

// The value of one US dollar in code on a day: stored with the document,
// else from the rates files (and stored when the document keeps the rates
// of that day). False when there is none.
bool ExchangeRates::dollarValue(const QString& code, const AskedDay& day, double date,
                                TVDocRates* docRates, double& value, TVRatesUse& origin) {
    if (code == usd) {
        value = 1;
        return true;
    }
    const QString dayText = day.day.text();
    if (docRates) {
        if (const TVStoredRate* stored = docRates->find(code, dayText)) {
            value = stored->Value;
            origin = {dayText, stored->Date, TRatesSource::Document};
            return true;
        }
    }
    value = rate(usd, code, date);
    if (value == 0) return false;
    origin = FCodeOrigins.value(code + QLatin1Char('|') + dayText, FDayOrigins.value(dayText));
    origin.Asked = dayText;
    if (FOptions.StoreRates && docRates && !day.latest)
        docRates->store(code, dayText, {value, origin.Date});
    return true;
}

double ExchangeRates::requireRate(const QString& from, const QString& to, double date,
                                  TVDocRates* docRates) {
    if (QString::compare(from, to, Qt::CaseInsensitive) == 0) return 1;
    const AskedDay day = askedDay(date);
    const QString fromCode = from.toUpper(), toCode = to.toUpper();
    if (!day.day.isValid()) noRateFor(toCode == usd ? fromCode : toCode);
    double toValue = 0, fromValue = 0;
    TVRatesUse toOrigin, fromOrigin;
    // The code whose dollar value is missing is the one to name.
    if (!dollarValue(toCode, day, date, docRates, toValue, toOrigin)) noRateFor(toCode);
    if (!dollarValue(fromCode, day, date, docRates, fromValue, fromOrigin)) noRateFor(fromCode);
    // Kept unrounded, as the cache derives it; a quotient past the ends of
    // the double range is no rate.
    const double result = toValue / fromValue;
    if (!std::isfinite(result) || !(result > 0)) noRateFor(fromCode);
    if (docRates) {
        docRates->noteUse(fromOrigin);
        docRates->noteUse(toOrigin);
    }
    return result;
}

void ExchangeRates::clear() {
    FCache.clear();
    FTriedDownloads.clear();
    FDownloadsInRun = 0;
    FLoadedFiles.clear();
    FMissingCodes.clear();
    FDayOrigins.clear();
    FCodeOrigins.clear();
    FDefaultRatesDayRead = false;
}

QString ExchangeRates::folder() const {
    return userLibraryFolder(FOptions) + ratesSubfolder;
}

QStringList ExchangeRates::folders() const {
    QStringList result;
    for (const QString& library : libraryFolders(FOptions))
        result.append(library + ratesSubfolder);
    return result;
}

QString ratesFolder() {
    return sharedExchangeRates().folder();
}

bool ExchangeRates::updateLatest(RatesDay& day, QString& error) {
    const RatesDay now(today());
    const QString todayFile = folder() + now.fileName();
    QString answerDay;
    if (!download(QStringLiteral("latest"), todayFile, &error, &answerDay)) return false;
    // The latest rates stand for today, as a conversion of today asks for
    // them; they are also the rates of the day the service gives them.
    const RatesDay answered = RatesDay::fromText(answerDay);
    day = !answered.isValid() || answered > now ? now : answered;
    if (day != now) {
        QFile file(todayFile);
        if (file.open(QIODevice::ReadOnly))
            writeFileReplacingLink(folder() + day.fileName(), file.readAll());
    }
    clear();
    return true;
}
