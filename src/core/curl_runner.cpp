#include "core/curl_runner.h"

#include "core/app_options.h"
#include "engine/host.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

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

bool RunAndWait(const QString& program, int& exitCode, const QStringList& arguments,
                const QString& folder) {
    exitCode = -1;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) return false;
    while (!process.waitForFinished(100))
        host().processEvents();
    if (process.exitStatus() == QProcess::NormalExit) exitCode = process.exitCode();
    return true;
}

namespace {

bool isSafeAddress(const QString& address) {
    if (address.isEmpty() || address.startsWith(QLatin1Char('-'))) return false;
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control) return false;
    }
    return true;
}

// The fixed part of every curl call: no progress output, no "{a,b}" or
// "[1-9]" expansion of the address into several downloads, only web and
// FTP addresses, also after a redirection.
QStringList curlBaseArguments(int maxTime, int connectTimeout) {
    QStringList args{QStringLiteral("--silent"),      QStringLiteral("--globoff"),
                     QStringLiteral("--proto"),       QStringLiteral("=http,https,ftp,ftps"),
                     QStringLiteral("--proto-redir"), QStringLiteral("=http,https,ftp,ftps")};
    if (maxTime > 0) {
        args << QStringLiteral("--max-time") << QString::number(maxTime);
    } else {
        // Without an overall limit, a transfer that stalls is still given up
        // after a minute instead of holding the calculation forever.
        args << QStringLiteral("--speed-limit") << QStringLiteral("1")
             << QStringLiteral("--speed-time") << QStringLiteral("60");
    }
    if (connectTimeout > 0)
        args << QStringLiteral("--connect-timeout") << QString::number(connectTimeout);
    return args;
}

} // namespace

bool RunCurl(const QString& address, const QString& outputFile, const QStringList& options,
             int maxTime, int connectTimeout) {
    if (!isSafeAddress(address) || outputFile.isEmpty() || !CurlAvailable()) return false;
    // curl refuses a blank in an address; the encoded blank names the same
    // resource, so the address still reaches curl whole.
    QString url = address;
    url.replace(QLatin1Char(' '), QLatin1String("%20"));

    // The download lands beside the target and replaces it only when it is
    // complete, so a cut-off transfer never leaves half a file behind.
    const QString partFile = outputFile + QStringLiteral(".part");
    QFile::remove(partFile);
    QStringList args = curlBaseArguments(maxTime, connectTimeout);
    args << options << QStringLiteral("-L") << url << QStringLiteral("--output") << partFile;

    int exitCode = -1;
    const bool ran = RunAndWait(CurlPath, exitCode, args);
    if (!ran || exitCode != 0 || !QFileInfo::exists(partFile) ||
        std::rename(QFile::encodeName(partFile).constData(),
                    QFile::encodeName(outputFile).constData()) != 0) {
        QFile::remove(partFile);
        return false;
    }
    return true;
}
