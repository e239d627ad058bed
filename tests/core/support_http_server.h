#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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

// A temporary folder whose files a TestHttpServer serves: the files are
// written with serve(), the server starts with start().
class ServedFolder {
public:
    // Writes a file to be served at the path (folders are made).
    void serve(const QString& path, const QByteArray& content);
    QString filePath(const QString& path) const { return FFolder.filePath(path); }
    QString path() const { return FFolder.path(); }
    // Starts the server on the folder; false when it could not start.
    bool start();
    TestHttpServer& server() { return *FServer; }
    bool isRunning() const { return FServer && FServer->isRunning(); }

private:
    QTemporaryDir FFolder;
    std::unique_ptr<TestHttpServer> FServer;
};

// A test suite whose downloads come from one local server, started once for
// the suite: the suite writes its files in a static fillServedFolder(
// ServedFolder&), and its tests read served (the folder) and server.
// Each test fails at once when the server could not start.
template <typename Suite, typename Base = ::testing::Test> class ServedFolderTest : public Base {
protected:
    static void SetUpTestSuite() {
        Base::SetUpTestSuite();
        served = new ServedFolder;
        Suite::fillServedFolder(*served);
        served->start();
        server = &served->server();
    }
    static void TearDownTestSuite() {
        delete served;
        served = nullptr;
        server = nullptr;
        Base::TearDownTestSuite();
    }
    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(served->isRunning()) << "python3 could not start the test server";
    }
    static inline ServedFolder* served = nullptr;
    static inline TestHttpServer* server = nullptr;
};
