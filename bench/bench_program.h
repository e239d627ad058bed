#pragma once

#include "engine/file_utils.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The program folder of a benchmark that drives the window's parts: a
// temporary copy of the built program's data folders, ending in "/".
inline QString benchRoot;

// Runs the benchmarks in an offscreen application with benchRoot set up,
// and returns the program's exit code.
inline int runWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    benchRoot = folder.path() + QStringLiteral("/");
    for (const char* sub : {"skins", "library", "docs", "help", "Langs"})
        CopyFiles(QStringLiteral(VEXAL_BIN_DIR "/") + sub, QStringLiteral("*.*"), benchRoot + sub,
                  true, true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
