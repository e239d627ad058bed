/*
 * Gives every fuzz target one scratch folder per process, writes inputs into it, and aborts the
 * process when a property or a scratch write fails, so the fuzzer keeps the input. The folder is
 * made on first use and lives until exit. A message handler installed during static initialisation
 * silences Qt's logging for the whole run.
 */
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir& scratchDir() {
    // A function-local static, so it is made once, on the first call; QTemporaryDir replaces the
    // trailing XXXXXX with a unique suffix, so parallel fuzzer processes never share files.
    static QTemporaryDir dir(QDir("/dev/shm").exists()
                                 ? QStringLiteral("/dev/shm/vexal-fuzz-XXXXXX")
                                 : QDir::tempPath() + "/vexal-fuzz-XXXXXX");
    if (!dir.isValid()) {
        std::fprintf(stderr, "no scratch folder: %s\n", qPrintable(dir.errorString()));
        std::abort();
    }
    return dir;
}

} // namespace

QString scratchPath(const QString& name) {
    return scratchDir().filePath(name);
}

void writeScratch(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile file(path);
    // A short write fails just as a failed open does; either one aborts, so a target never runs on
    // stale content.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

namespace {

// Qt's warnings about odd input (a NUL in a file name) are expected here
// and would only slow the fuzzer down.
void dropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {
}

// The comma expression installs the handler when this file's statics are initialised; the bool
// exists only to make that happen.
const bool quietQt = (qInstallMessageHandler(dropQtMessages), true);

} // namespace
