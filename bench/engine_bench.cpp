// Compile and run of typical expressions. Targets (medians): the short one
// within 2 us, the 60-token one within 15 us, also with 500 constants
// defined (the calculation host defines every unit and currency as one).
#include "engine/formula_engine.h"

#include <benchmark/benchmark.h>

namespace {

// 60 tokens: numbers, operators, parentheses, calls with fixed and variable
// argument counts and defaults, texts.
const QString kLong =
    QStringLiteral("MAX(1, 2, 3) + MIN(4.5, 5) * SUM(1.5, 2.5, 3) - (7 DIV 2) + 10 / 4 ^ 2 "
                   "+ (CONCAT('1', '2') @ '3') + 3 * (2 + 1) - COUNT(1, 'x') + 1.5E1");

void defineUnits(TFormulaEngine& e, int n) {
    for (int i = 0; i < n; ++i) {
        // Half like unit names (case-sensitive), half like currency codes.
        if (i % 2)
            e.AddUserConstant(QStringLiteral("u%1x").arg(i),
                              QStringLiteral("\u00DAunit(%1)").arg(i), false, true);
        else
            e.AddUserConstant(QStringLiteral("C%1").arg(i),
                              QStringLiteral("\u00DAcurr(%1)").arg(i));
    }
}

void BM_ShortExpression(benchmark::State& state) {
    TFormulaEngine e;
    const QString expr = QStringLiteral("1 + 2 * 3");
    for (auto _ : state)
        benchmark::DoNotOptimize(e.ComputeStr(expr));
}
BENCHMARK(BM_ShortExpression);

void BM_SixtyTokens(benchmark::State& state) {
    TFormulaEngine e;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.ComputeStr(kLong));
}
BENCHMARK(BM_SixtyTokens);

void BM_SixtyTokensWith500Constants(benchmark::State& state) {
    TFormulaEngine e;
    defineUnits(e, 500);
    for (auto _ : state)
        benchmark::DoNotOptimize(e.ComputeStr(kLong));
}
BENCHMARK(BM_SixtyTokensWith500Constants);

} // namespace

BENCHMARK_MAIN();
