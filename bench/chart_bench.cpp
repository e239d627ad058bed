// Charts: collecting a 200-line block and writing its page should take at
// most 20 ms; a 501-point plot of a declared function at most 50 ms.
#include "core/calc/calc_formula.h"
#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/output/charts.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Points the chart writer at the build's extras folder and a fresh temporary folder. The sheet is
// a title line and 200 lines "Item i: v\t= v.00 EUR" with v = 3i + 1, so item 2 reads "Item 2:
// 7\t= 7.00 EUR".
void BM_DataChartOf200Lines(benchmark::State& state) {
    QTemporaryDir temp;
    AppOptions.FolderExtras = QStringLiteral(VEXAL_BIN_DIR "/extras/");
    AppOptions.FolderTemp = temp.path() + QStringLiteral("/");
    QStringList lines = {QStringLiteral("# Costs per day")};
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Item %1: %2\t= %2.00 EUR").arg(i).arg(i * 3 + 1);
    for (auto _ : state) {
        const TChartResult result = MakeDataChart(3, lines, 100, "Budget", "Sheet 1", "Others");
        // A run that writes no page stops the benchmark, so an empty path is never timed as a fast
        // success.
        if (result.PageFile.isEmpty()) throw std::runtime_error("no page written");
        // Deleting the page with the timing paused keeps file removal out of the figure and stops
        // pages piling up in the temporary folder.
        state.PauseTiming();
        QFile::remove(result.PageFile);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DataChartOf200Lines)->Unit(benchmark::kMillisecond);

void BM_PlotOfADeclaredFunction(benchmark::State& state) {
    ensureFormulaPool();
    TVDocument doc;
    // The function is declared once in the shared pool before timing, so each turn measures only
    // building the plot.
    FormulaPool->AddFunction(QStringLiteral("wave(x)=sin(x) * x ^ 2 + 1"));
    for (auto _ : state) {
        const TChartBuild build =
            buildPlotChart({QStringLiteral("plot wave")}, 0, doc, 0, "B", "S");
        if (!build.Error.isEmpty()) throw std::runtime_error(build.Error.toStdString());
        benchmark::DoNotOptimize(build.Page.Datasets.size());
    }
}
BENCHMARK(BM_PlotOfADeclaredFunction)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
