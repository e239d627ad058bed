// The process-wide pseudo-random generator behind RND and RANDOMIZE.
#include "engine/builtins.h"

#include <chrono>
#include <random>

namespace {

std::mt19937_64& generator() {
    // Seeded once from the system's entropy source, so every start of the
    // program gives other numbers.
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

} // namespace

// 53 random bits scaled into [0, 1): never 1, whatever the rounding.
TCalcItem fnRnd(TFormulaCalc&) {
    return TCalcItem::number(double(generator()() >> 11) * 0x1p-53);
}

TCalcItem fnRandomize(TFormulaCalc&) {
    generator().seed(
        uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return TCalcItem::number(0);
}
