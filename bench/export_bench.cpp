// The writers of an export and of the printed page over one calculated
// sheet of N lines. They must be linear in the sheet (Complexity: oN); a
// sheet of 10,000 lines should take at most 150 ms to HTML and 50 ms to TXT
// or CSV. The sheet is calculated once, outside the timing.
#include "core/calc/document.h"
#include "core/output/print_page.h"
#include "core/output/sheet_export.h"
#include "core/settings/app_options.h"

#include <benchmark/benchmark.h>
#include <map>

namespace {

// A household sheet repeated: declarations, titled lines, comments, groups,
// separators and totals.
const std::vector<TVOutputSheet>& calculatedSheet(int lines) {
    static std::map<int, std::vector<TVOutputSheet>> sheets;
    auto found = sheets.find(lines);
    if (found != sheets.end()) return found->second;
    static const char* const block[] = {"# Month",
                                        "rent = 500",
                                        "Food: 320 + 45.5 // shop",
                                        "energy = 92.40 * 1.2",
                                        "rent * 2 + energy",
                                        "subtotal",
                                        "\u2550\u2550\u2550\u2550",
                                        "Car: 180",
                                        "",
                                        "total"};
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QString::fromUtf8(block[i % 10]);
    TVDocument doc;
    doc.GetSheet(0)->setLines(text);
    return sheets.emplace(lines, CalculateOutputSheets(doc)).first->second;
}

TVExportJob jobOf(const std::vector<TVOutputSheet>& sheets) {
    TVExportJob job;
    job.sheets.push_back(&sheets[0]);
    job.title = QStringLiteral("bench");
    return job;
}

template <QByteArray (*Writer)(const TVExportJob&, const TVOutputSettings&)>
void BM_Export(benchmark::State& state) {
    const TVExportJob job = jobOf(calculatedSheet(int(state.range(0))));
    const TVOutputSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(Writer(job, settings));
    state.SetComplexityN(state.range(0));
}
BENCHMARK_TEMPLATE(BM_Export, ExportHtml)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_Export, ExportTxt)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_Export, ExportCsv)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_Export, ExportRtf)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_PrintRows(benchmark::State& state) {
    const std::vector<TVOutputSheet>& sheets = calculatedSheet(int(state.range(0)));
    const TVOutputSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintRows({&sheets[0]}, false, settings));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintRows)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
