#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A real HTTP server on 127.0.0.1 serving a folder, for download tests: the
// python script beside the tests, started for the lifetime of this object.
class TestHttpServer {
public:
    explicit TestHttpServer(const QString& rootFolder);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool isRunning() const { return FPort > 0; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    // The paths requested so far, in order.
    QStringList requests();

private:
    void readOutput(int waitMs);

    QProcess FProcess;
    QString FBuffer;
    QStringList FRequests;
    int FPort = 0;
};
