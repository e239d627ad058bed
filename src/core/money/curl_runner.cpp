#include "core/money/curl_runner.h"

#include "core/settings/app_options.h"
#include "engine/host.h"
#include "engine/work_budget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sys/prctl.h>
#include <unistd.h>

QString CurlPath = QStringLiteral("curl");

void InitCurlPath() {
    const QString bundled = AppOptions.FolderExtras + QStringLiteral("curl/curl");
    const QFileInfo info(bundled);
    CurlPath = info.isFile() && info.isExecutable() ? bundled : QStringLiteral("curl");
}

bool CurlAvailable() {
    if (CurlPath.isEmpty()) return false;
    if (!CurlPath.contains(QLatin1Char('/')))
        return !QStandardPaths::findExecutable(CurlPath).isEmpty();
    const QFileInfo info(CurlPath);
    return info.isFile() && info.isExecutable();
}

namespace {

// The process groups of the programs being waited for, killed when this
// process exits so that no download outlives the program that asked for it.
// A background thread may wait for a program too, so the list is locked.
std::set<qint64> runningGroups;
std::mutex runningGroupsLock;
std::atomic<bool> cancelled = false;
std::atomic<int> maxTransferSeconds = defaultMaxTransferSeconds;
// The most redirections one download follows, and the most of an answer's
// headers that are read.
constexpr int maxRedirections = 5;
constexpr qint64 maxHeaderBytes = 64 * 1024;

void killGroup(qint64 pid) {
    if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
}

void killRunningGroups() {
    const std::lock_guard<std::mutex> lock(runningGroupsLock);
    for (const qint64 pid : runningGroups)
        killGroup(pid);
}

// In the child, before the program starts: a group of its own (so the whole
// group can be killed), and a kill signal when the parent dies, including
// when the parent died before this point.
void detachIntoOwnGroup(pid_t parent) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
}

class RunningGroup {
public:
    explicit RunningGroup(qint64 pid) : FPid(pid) {
        static const bool registered = std::atexit(killRunningGroups) == 0;
        (void)registered;
        const std::lock_guard<std::mutex> lock(runningGroupsLock);
        runningGroups.insert(FPid);
    }
    ~RunningGroup() {
        const std::lock_guard<std::mutex> lock(runningGroupsLock);
        runningGroups.erase(FPid);
    }
    RunningGroup(const RunningGroup&) = delete;
    RunningGroup& operator=(const RunningGroup&) = delete;

private:
    qint64 FPid;
};

} // namespace

bool RunAndWait(const QString& program, int& exitCode, const QStringList& arguments,
                const QString& folder, const std::function<bool()>& keepGoing, QIODevice* output) {
    exitCode = -1;
    if (cancelled) return false;
    // Waiting is no work of a calculation that asked for the program.
    const WorkBudgetPause pause;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!output) process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] { detachIntoOwnGroup(parent); });
    process.start();
    if (!process.waitForStarted(-1)) return false;
    const RunningGroup group(process.processId());
    const QCoreApplication* application = QCoreApplication::instance();
    const bool onMainThread = !application || QThread::currentThread() == application->thread();
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    bool stopped = false;
    for (;;) {
        if (output) {
            // What arrives is written on at once, so keepGoing sees every
            // byte: a program writing without end is stopped within a read.
            // A program that closed its output early is waited for the
            // rest of the step, so the loop does not spin.
            QElapsedTimer step;
            step.start();
            if (!process.waitForReadyRead(100) && step.elapsed() < 100)
                process.waitForFinished(int(100 - step.elapsed()));
            output->write(process.readAllStandardOutput());
        } else {
            process.waitForFinished(100);
        }
        if (process.state() == QProcess::NotRunning) break;
        // Only the thread of the window may let it process its events.
        if (sinceEvents.elapsed() >= 100 && onMainThread) {
            processHostEvents();
            sinceEvents.restart();
        }
        if (cancelled || (keepGoing && !keepGoing())) {
            killGroup(process.processId());
            process.waitForFinished(-1);
            stopped = true;
            break;
        }
    }
    if (stopped) return true;
    if (output) output->write(process.readAllStandardOutput());
    if (process.exitStatus() == QProcess::NormalExit) exitCode = process.exitCode();
    return true;
}

void cancelRunningPrograms() {
    cancelled = true;
    killRunningGroups();
}

bool runningProgramsCancelled() {
    return cancelled;
}

void resumeRunningPrograms() {
    cancelled = false;
}

void setMaxTransferSeconds(int seconds) {
    maxTransferSeconds = seconds > 0 ? seconds : defaultMaxTransferSeconds;
}

namespace {

bool isSafeAddress(const QString& address) {
    if (address.isEmpty() || address.startsWith(QLatin1Char('-'))) return false;
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control) return false;
    }
    return true;
}

// The fixed part of every curl call: no configuration file of the user's
// ("-q" counts only as the first argument), no progress output, no "{a,b}"
// or "[1-9]" expansion of the address into several downloads, only web and
// FTP addresses, also after a redirection, and bounded in time and size.
QStringList curlBaseArguments(int maxTime, int connectTimeout, qint64 maxBytes) {
    const int limit = maxTransferSeconds;
    const int seconds = maxTime > 0 ? std::min(maxTime, limit) : limit;
    return {QStringLiteral("-q"),
            QStringLiteral("--silent"),
            QStringLiteral("--globoff"),
            QStringLiteral("--proto"),
            QStringLiteral("=http,https,ftp,ftps"),
            QStringLiteral("--proto-redir"),
            QStringLiteral("=http,https,ftp,ftps"),
            QStringLiteral("--max-time"),
            QString::number(seconds),
            QStringLiteral("--connect-timeout"),
            QString::number(connectTimeout > 0 ? connectTimeout : defaultConnectSeconds),
            QStringLiteral("--max-filesize"),
            QString::number(maxBytes)};
}

} // namespace

namespace {

// The status and the Location header of the last answer in a header dump
// (curl writes one block per answer, an interim "100 Continue" included).
struct AnswerHead {
    int Status = 0;
    QString Location;
};

AnswerHead lastAnswerHead(const QString& headerFile) {
    AnswerHead head;
    QFile file(headerFile);
    if (!file.open(QIODevice::ReadOnly)) return head;
    const QByteArray headers = file.read(maxHeaderBytes);
    for (const QByteArray& rawLine : headers.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith("HTTP/")) {
            const QList<QByteArray> parts = line.split(' ');
            head = {parts.size() > 1 ? parts[1].toInt() : 0, QString()};
        } else if (line.size() > 9 && line.left(9).toLower() == "location:") {
            head.Location = QString::fromUtf8(line.mid(9).trimmed());
        }
    }
    return head;
}

bool isWebOrFtp(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps");
}

} // namespace

bool sameHost(const QUrl& a, const QUrl& b) {
    return !a.host().isEmpty() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}

bool RunCurl(const QString& address, const QString& outputFile, const QStringList& options,
             int maxTime, int connectTimeout, qint64 maxBytes,
             const std::function<bool()>& keepGoing,
             const std::function<bool(const QUrl&)>& mayFollow, QString* addressRead) {
    if (addressRead) addressRead->clear();
    if (!isSafeAddress(address) || outputFile.isEmpty() || maxBytes <= 0 || !CurlAvailable())
        return false;
    // curl refuses a blank in an address; the encoded blank names the same
    // resource, so the address still reaches curl whole.
    QString url = address;
    url.replace(QLatin1Char(' '), QLatin1String("%20"));
    const QUrl first(url);
    const auto follows = [&](const QUrl& next) {
        return mayFollow ? mayFollow(next) : sameHost(next, first);
    };

    // The answer's headers go to a file of a folder only this user can
    // enter, so nothing planted can take its place.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return false;
    const QString headerFile = scratch.filePath(QStringLiteral("headers"));

    // The download lands beside the target and replaces it only when it is
    // complete, so a cut-off transfer never leaves half a file behind.
    // Whatever stood at the part file's name, a link too, goes first, and
    // the part file is made anew.
    const QString partFile = outputFile + QStringLiteral(".part");
    QFile::remove(partFile);
    QFile part(partFile);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    const auto failed = [&] {
        part.close();
        QFile::remove(partFile);
        return false;
    };

    // curl's own size limit holds only for an answer that gives its length;
    // what arrives comes through here and is counted, so no answer grows
    // past the limit by more than one read.
    const auto withinSize = [&part, maxBytes] { return part.size() <= maxBytes; };
    const auto going = [&] { return withinSize() && (!keepGoing || keepGoing()); };

    // Redirections are followed here, one at a time, so that every address
    // read is checked before it is asked, not only the first. The whole
    // chain keeps to the one time limit.
    QElapsedTimer elapsed;
    elapsed.start();
    const int most = maxTransferSeconds;
    const int limit = maxTime > 0 ? std::min(maxTime, most) : most;
    for (int hop = 0;; ++hop) {
        const int secondsLeft = limit - int(elapsed.elapsed() / 1000);
        if (secondsLeft <= 0 || !part.resize(0) || !part.seek(0)) return failed();
        QFile::remove(headerFile);
        QStringList args = curlBaseArguments(secondsLeft, connectTimeout, maxBytes);
        args << options << QStringLiteral("-D") << headerFile << url;
        int exitCode = -1;
        const bool ran = RunAndWait(CurlPath, exitCode, args, QString(), going, &part);
        if (!ran || exitCode != 0) return failed();
        const AnswerHead head = lastAnswerHead(headerFile);
        if (head.Status < 300 || head.Status > 399 || head.Location.isEmpty()) break;
        const QUrl next = QUrl(url).resolved(QUrl(head.Location));
        if (hop >= maxRedirections || !next.isValid() || !isWebOrFtp(next) ||
            !isSafeAddress(next.toString()) || !follows(next))
            return failed();
        url = QString::fromUtf8(next.toEncoded());
    }
    const bool written = part.flush() && part.error() == QFileDevice::NoError && withinSize();
    part.close();
    // rename() replaces a link at the target's name, never what it points to.
    if (!written || std::rename(QFile::encodeName(partFile).constData(),
                                QFile::encodeName(outputFile).constData()) != 0) {
        QFile::remove(partFile);
        return false;
    }
    if (addressRead) *addressRead = url;
    return true;
}
