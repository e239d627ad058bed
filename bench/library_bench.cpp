// Speed of the function library: building the whole tree from the shipped
// data (target 150 ms), one search after the timer (20 ms) and showing the
// panel again with the tree kept (10 ms). Runs off screen on a copy of the
// data folder.
#include "app/vexal_window.h"
#include "bench_program.h"
#include "core/library/library_tree.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "panels/library_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

void loadOptions() {
    WriteTextFile(QStringLiteral("[misc]\ncheckUpdates=0\n"), benchRoot + "vexal.ini");
    LoadAppOptions(benchRoot + QStringLiteral("vexal"), benchRoot + QStringLiteral("vexal.ini"));
}

std::unique_ptr<TfrmVexal> openWindow() {
    auto window = std::make_unique<TfrmVexal>();
    window->show();
    while (window->tmrAfterStart->isActive())
        QTest::qWait(5);
    return window;
}

void BM_BuildLibraryTree(benchmark::State& state) {
    loadOptions();
    TVLibTree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildLibraryTree(tree));
    state.SetLabel(std::to_string(tree.count()) + " entries");
}
BENCHMARK(BM_BuildLibraryTree)->Unit(benchmark::kMillisecond);

// The panel's whole build: the model and the widget tree that mirrors it.
void BM_BuildLibraryPanel(benchmark::State& state) {
    loadOptions();
    auto window = openWindow();
    for (auto _ : state)
        window->buildLibrary();
}
BENCHMARK(BM_BuildLibraryPanel)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
    loadOptions();
    auto window = openWindow();
    window->acSuggestExecute(true);
    LibraryPanel& panel = window->libraryPanel();
    const QStringList terms = {QStringLiteral("s"), QStringLiteral("sq"), QStringLiteral("loan p"),
                               QStringLiteral("zzz")};
    int i = 0;
    for (auto _ : state) {
        panel.btnedSearch->setText(terms[i++ % terms.size()]);
        panel.tmrSearchTimer();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_ShowPanelAgain(benchmark::State& state) {
    loadOptions();
    auto window = openWindow();
    window->acSuggestExecute(true);
    for (auto _ : state) {
        window->acSuggestExecute(false);
        window->acSuggestExecute(true);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowPanelAgain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
