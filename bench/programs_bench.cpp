// Loops, subroutine calls and the unit algebra. Targets (CPU time): an
// empty loop turn within 100 ns, so the endless-loop limit of 50 million
// backward jumps stops a runaway line within 5 s; a turn that counts with an
// engine variable ($i++) within 500 ns; a subroutine call within 1 us; one
// combination of compound units within 2 us.
#include "engine/formula_engine.h"
#include "engine/unit_algebra.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoopTurns(benchmark::State& state) {
    TFormulaEngine e;
    TCalcItem vals[1];
    e.Compile(QStringLiteral("SERIES($i := 0, $i < 1000, $i++, 0)"), 1, {QStringLiteral("i")});
    for (auto _ : state)
        benchmark::DoNotOptimize(e.ComputeN(1, vals));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoopTurns);

void BM_EmptyLoopTurns(benchmark::State& state) {
    TFormulaEngine e;
    e.Compile(QStringLiteral("TILL(0, 0)"));
    for (auto _ : state) {
        try {
            e.ComputeN();
        } catch (const std::exception&) { // stopped after the backward-jump limit
        }
    }
    state.SetItemsProcessed(state.iterations() * TFormulaEngine::kMaxBackwardJumps);
}
BENCHMARK(BM_EmptyLoopTurns)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RecursiveSubroutine(benchmark::State& state) {
    TFormulaEngine e;
    e.CompileProgram(QStringLiteral("SUB fact(n) CONDITION(n <= 1, 1, n * fact(n - 1))"));
    TCalcArray arg(1);
    for (auto _ : state) {
        arg[0] = TCalcItem::number(20);
        benchmark::DoNotOptimize(e.RunSub(0, &arg));
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_RecursiveSubroutine);

void BM_CombineCompoundUnits(benchmark::State& state) {
    const QString a = QStringLiteral("kg*m/s^2"), b = QStringLiteral("m/s^2");
    for (auto _ : state)
        benchmark::DoNotOptimize(combineUnits(a, b, true));
}
BENCHMARK(BM_CombineCompoundUnits);

} // namespace

BENCHMARK_MAIN();
