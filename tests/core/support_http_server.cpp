/*
 * Runs the python HTTP server script from the source tree as a child process serving one folder,
 * and learns from its standard output the port it listens on and each path requested. The
 * constructor reads output until a "PORT n" line arrives; readOutput() splits output into lines,
 * keeping an unfinished line buffered across calls. ServedFolder writes files into its temporary
 * folder and then starts a server on it.
 */
#include "support_http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// Debian's python starts faster than a version manager's shim on PATH.
QString pythonProgram() {
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo(system).isExecutable() ? system : QStringLiteral("python3");
}

} // namespace

TestHttpServer::TestHttpServer(const QString& rootFolder) {
    // Only standard output is parsed; standard error stays on its own channel.
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    // Python's -I runs the script isolated from user environment variables and site packages.
    FProcess.start(pythonProgram(),
                   {QStringLiteral("-I"),
                    QStringLiteral(VEXAL_SOURCE_DIR "/tests/core/http_test_server.py"),
                    rootFolder});
    QElapsedTimer timer;
    timer.start();
    // Waits up to 10 seconds in 100 ms slices and stops early if the process exits; without a port
    // line FPort stays 0 and isRunning() is false.
    while (FPort == 0 && timer.elapsed() < 10000 && FProcess.state() != QProcess::NotRunning)
        readOutput(100);
}

TestHttpServer::~TestHttpServer() {
    // Killed, then given up to 5 seconds to end.
    FProcess.kill();
    FProcess.waitForFinished(5000);
}

QString TestHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(FPort);
}

QStringList TestHttpServer::requests() {
    // Collects any output that arrives within 50 ms before answering.
    readOutput(50);
    return FRequests;
}

void TestHttpServer::readOutput(int waitMs) {
    FProcess.waitForReadyRead(waitMs);
    FBuffer += QString::fromUtf8(FProcess.readAllStandardOutput());
    qsizetype end;
    // With "PORT 8000\nGET /a" buffered, the port becomes 8000 and "GET /a" waits in the buffer
    // for its newline.
    while ((end = FBuffer.indexOf(QLatin1Char('\n'))) >= 0) {
        const QString line = FBuffer.left(end).trimmed();
        FBuffer.remove(0, end + 1);
        if (line.startsWith(QLatin1String("PORT ")))
            FPort = line.mid(5).toInt();
        else if (line.startsWith(QLatin1String("GET ")))
            FRequests.append(line.mid(4));
    }
}

void ServedFolder::serve(const QString& path, const QByteArray& content) {
    const QString file = FFolder.filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) out.write(content);
}

bool ServedFolder::start() {
    // Any earlier server is replaced.
    FServer = std::make_unique<TestHttpServer>(FFolder.path());
    return FServer->isRunning();
}
