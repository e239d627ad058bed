// A save survives the saving process being killed at any moment: the file
// on disk is always one complete version, the old one or the new one, never
// a truncated or mixed one. A child process saves two versions in turn and
// is killed with SIGKILL after a random delay; the file is checked after
// each kill. Documents, the settings and downloaded rates files.
#include "core/calc/document.h"
#include "core/money/curl_runner.h"
#include "core/money/exchange_rates.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "support_files.h"
#include "support_http_server.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Writes one version of a case's file into the folder; true when it was saved.
using Saver = std::function<bool(const QString& folder)>;
// Builds the saver of version 0 or 1 once, so that the killed process
// spends its time saving rather than building.
using MakeSaver = std::function<Saver(int version)>;

// Three sheets of 10,000 lines; the versions differ in every line and in size.
Saver documentSaver(int version) {
    auto doc = std::make_shared<TVDocument>();
    doc->Sheets()[0].Name = QStringLiteral("Costs v%1").arg(version);
    for (int s = 0; s < 3; ++s) {
        if (s > 0) doc->Sheets()[size_t(doc->AddSheet())].Name = QStringLiteral("Sheet %1").arg(s);
        QStringList lines;
        for (int i = 0; i < 10000; ++i)
            lines << QStringLiteral("item%1 = %2 EUR // version %3%4")
                         .arg(i)
                         .arg(i * (version + 2))
                         .arg(version)
                         .arg(version ? QStringLiteral(" (revised)") : QString());
        doc->GetSheet(s)->setLines(lines);
    }
    doc->SetActiveSheetIndex(version);
    return [doc](const QString& folder) { return doc->SaveToFile(folder + "/doc.vxlx"); };
}

// The settings with a long list of used files, so that writing takes a while.
Saver settingsSaver(int version) {
    TAppOptions options;
    options.FontName = version ? QStringLiteral("Noto Sans Mono") : QStringLiteral("Consolas");
    options.Zoom = 100 + version;
    QStringList used;
    for (int i = 0; i < 2000; ++i)
        used << QStringLiteral("library/used-file-%1-of-version-%2.vxlx").arg(i).arg(version);
    return [options, used](const QString& folder) {
        AppOptions = options;
        AppOptions.SettingsFile = folder + "/vexal.ini";
        DefaultUsedFiles = used;
        return SaveAppOptions().ok() && QFile::exists(AppOptions.SettingsFile);
    };
}

// A day's rates file is written once, when the rates of the day are first
// asked for: the old state is no file, the new one the whole file. Version 1
// asks for the rates, which downloads them from a local web server and
// writes the file; version 0 removes the file again.
Saver ratesSaver(int version) {
    static ServedFolder* served = [] {
        auto* folder = new ServedFolder;
        QByteArray answer = "{\"date\": \"2024-05-06\", \"usd\": {\"eur\": 0.93";
        for (int i = 0; i < 10000; ++i)
            answer += QStringLiteral(", \"c%1\": %2").arg(i).arg(1 + i / 7.0, 0, 'f', 6).toUtf8();
        folder->serve("2024-05-06/currencies/usd.json", answer + "}}");
        folder->start();
        return folder;
    }();
    if (!served->isRunning()) return {};
    const QDate day(2024, 5, 6);
    return [version, day](const QString& folder) {
        AppOptions.FolderLibrary = folder + "/";
        const QString file = ratesFolder() + day.toString(Qt::ISODate) + ".vxlr";
        if (version == 0) return QFile::remove(file) || !QFile::exists(file);
        QDir().mkpath(ratesFolder());
        AppOptions.RatesBaseUrl = served->server().baseUrl();
        CurlPath = QStringLiteral("curl");
        setRatesOffline(false);
        setRatesToday(QDate(2025, 1, 1));
        ClearRatesCache();
        const double rate = GetExchangeRate("USD", "EUR", QDate(1899, 12, 30).daysTo(day));
        return rate == 0.93 && QFile::exists(file);
    };
}

// The file's bytes, "<missing>" when there is none.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.exists()) return "<missing>";
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Runs the saves of versions 1, 0, 1, ... in a child process and kills it,
// with any program it started, after the delay. Returns the child's report:
// "b" before each save, "e" after each completed one, "f" after a failed one.
QByteArray saveUntilKilled(const Saver (&savers)[2], const QString& folder,
                           std::chrono::microseconds delay) {
    int report[2];
    if (pipe(report) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        setpgid(0, 0);
        for (int version = 1;; version = 1 - version) {
            if (write(report[1], "b", 1) != 1) _exit(1);
            const bool saved = savers[version](folder);
            if (write(report[1], saved ? "e" : "f", 1) != 1) _exit(1);
        }
    }
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        return "fork failed";
    }
    // The delay counts from the start of the first save, not of the process.
    QByteArray got(1, '\0');
    if (read(report[0], got.data(), 1) != 1) got.clear();
    std::this_thread::sleep_for(delay);
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    close(report[0]);
    return got;
}

struct SaveCase {
    const char* name;
    const char* file; // the saved file, in the folder given to the saver
    MakeSaver makeSaver;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class CrashSafeSave : public testing::TestWithParam<SaveCase> {};

TEST_P(CrashSafeSave, KilledSaveLeavesTheOldOrTheNewFile) {
    const Saver savers[2] = {GetParam().makeSaver(0), GetParam().makeSaver(1)};
    ASSERT_TRUE(savers[0] && savers[1]);
    QTemporaryDir dir;
    for (const char* folder : {"v0", "v1", "target"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    const auto file = [&](const char* folder) {
        return dir.filePath(QString(folder) + "/" + GetParam().file);
    };
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(savers[1](dir.filePath("v1")));
    const auto saveTime = std::chrono::microseconds(timer.nsecsElapsed() / 1000);
    ASSERT_TRUE(savers[0](dir.filePath("v0")));
    const QByteArray versions[2] = {fileBytes(file("v0")), fileBytes(file("v1"))};
    ASSERT_NE(versions[0].size(), versions[1].size());
    const QString target = dir.filePath("target");
    ASSERT_TRUE(savers[0](target));

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int interrupted = 0, completed = 0;
    // Kills land early, mid-save and between saves: the delay runs up to
    // three saves' time, and grows when a loaded machine makes saves slower.
    // 25 rounds or two seconds, and more until kills have landed both
    // within a save and after a completed one.
    qint64 maxDelay = 3 * saveTime.count() + 1;
    timer.restart();
    for (int round = 0; round < 100; ++round) {
        const bool enough = round >= 25 || timer.elapsed() > 2000;
        if (enough && interrupted && completed) break;
        const auto delay = std::chrono::microseconds(random.bounded(maxDelay));
        const QByteArray report = saveUntilKilled(savers, target, delay);
        if (!report.contains('e')) maxDelay += maxDelay / 4;
        ASSERT_FALSE(report.contains('f')) << "a save failed";
        ASSERT_TRUE(report.isEmpty() || report.endsWith('b') || report.endsWith('e'))
            << report.constData();
        interrupted += report.endsWith('b') ? 1 : 0;
        completed += int(report.count('e'));

        const QByteArray onDisk = fileBytes(file("target"));
        ASSERT_TRUE(onDisk == versions[0] || onDisk == versions[1])
            << "seed " << seed << ", round " << round << ", killed after " << delay.count()
            << " us: the file has " << onDisk.size() << " bytes; the versions have "
            << versions[0].size() << " and " << versions[1].size();
    }
    // Otherwise the kills missed the saves and the test proved nothing.
    EXPECT_GT(interrupted, 0) << "seed " << seed << ", saves completed: " << completed;
    EXPECT_GT(completed, 0) << "seed " << seed << ", saves interrupted: " << interrupted;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CrashSafeSave,
    testing::Values(SaveCase{"Document", "doc.vxlx", documentSaver},
                    SaveCase{"Settings", "vexal.ini", settingsSaver},
                    SaveCase{"RatesFile", "__currencies/exchange-rates/2024-05-06.vxlr",
                             ratesSaver}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

} // namespace
