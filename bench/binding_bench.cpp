// Evaluation against a document. A chain of declarations, each using the one
// before, must cost time linear in its length (Complexity: oN), whether the
// declarations are calculated line by line or silent and evaluated when the
// last one is used. Making a formula registers every unit and currency; the
// pool makes that rare, so a pooled evaluation costs about a compilation.
#include "core/calc/calc_formula.h"
#include "core/calc/document.h"
#include "core/money/currency_library.h"
#include "core/money/unit_library.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

const TDateTime kDay = 45301; // 2024-01-10

void calculateChain(TVDocument& doc, int length, bool silent) {
    doc.GetSheet(0)->Cache.Clear();
    FormulaPool->ClearUpToOne(); // a new calculation
    QString unit, text;
    doc.EvaluateRow(0, QStringLiteral("x0"), QStringLiteral("1"), unit, text, silent, kDay, 0,
                    nullptr);
    for (int i = 1; i < length; ++i)
        doc.EvaluateRow(0, QStringLiteral("x%1").arg(i), QStringLiteral("x%1 + 1").arg(i - 1), unit,
                        text, silent, kDay, 0, nullptr);
    const double last = doc.EvaluateRow(0, {}, QStringLiteral("x%1").arg(length - 1), unit, text,
                                        false, kDay, 0, nullptr);
    if (last != length) throw std::runtime_error("wrong chain value");
}

void BM_DeclarationChain(benchmark::State& state) {
    ensureFormulaPool();
    TVDocument doc;
    for (auto _ : state)
        calculateChain(doc, int(state.range(0)), false);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeclarationChain)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();

void BM_SilentDeclarationChain(benchmark::State& state) {
    ensureFormulaPool();
    TVDocument doc;
    for (auto _ : state)
        calculateChain(doc, int(state.range(0)), true);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SilentDeclarationChain)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();

void BM_MakeFormula(benchmark::State& state) {
    for (auto _ : state) {
        TVCalcFormula formula(nullptr, -1, kDay, 0);
        benchmark::DoNotOptimize(formula.ConstTable().size());
    }
}
BENCHMARK(BM_MakeFormula);

void BM_PooledEvaluation(benchmark::State& state) {
    ensureFormulaPool();
    TVDocument doc;
    QString unit, text;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.EvaluateRow(0, {},
                                                 QStringLiteral("2 km + 300 m + 5 EUR / 1 EUR"),
                                                 unit, text, false, kDay, 0, nullptr));
}
BENCHMARK(BM_PooledEvaluation);

} // namespace

// The program runs in the build's bin folder, beside the unit and currency library.
int main(int argc, char** argv) {
    LoadAppOptions(QString::fromLocal8Bit(argv[0]));
    AppOptions.UseUnits = AppOptions.UseCurrencies = true;
    LoadUnits();
    LoadCurrencies();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    freeFormulaPool();
    return 0;
}
