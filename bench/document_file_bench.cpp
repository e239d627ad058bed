// Loading and saving document files of growing size.
#include "core/calc/document.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A document of three sheets holding `lines` lines in all.
void fillDocument(TVDocument& doc, int lines) {
    // Clearing leaves one sheet; two more are added and named "Sheet 1" and "Sheet 2". Line i goes
    // to sheet i % 3, so 1000 lines split 334, 333 and 333.
    doc.Clear(true);
    for (int s = 1; s < 3; ++s)
        doc.Sheets()[size_t(doc.AddSheet())].Name = QStringLiteral("Sheet %1").arg(s);
    for (int s = 0; s < 3; ++s) {
        QStringList sheetLines;
        for (int i = s; i < lines; i += 3)
            sheetLines << QStringLiteral("item%1 = %2 EUR * 1.21 // line %1").arg(i).arg(i % 977);
        doc.GetSheet(s)->setLines(sheetLines);
    }
}

// The document is filled once outside the timing, and every turn overwrites the same file.
void BM_SaveDocument(benchmark::State& state) {
    QTemporaryDir dir;
    TVDocument doc;
    fillDocument(doc, int(state.range(0)));
    const QString path = dir.filePath("doc.vxlx");
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.SaveToFile(path));
    // Counting the lines of each save makes the reported rate lines per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveDocument)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.vxlx");
    {
        TVDocument doc;
        fillDocument(doc, int(state.range(0)));
        doc.SaveToFile(path);
    }
    for (auto _ : state) {
        TVDocument doc;
        // A file that cannot be read marks the run as an error rather than timing a failed load.
        if (!doc.LoadFromFile(path)) state.SkipWithError("the document cannot be read");
        benchmark::DoNotOptimize(doc.SheetsCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadDocument)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
