// The expression engine on any text: compiling and running it ends in a
// result or in one of the engine's own errors, never in a fault, another
// exception or a hang. The first byte picks the engine's switches and
// whether 500 unit-like constants are defined, as the calculation defines
// every unit and currency; the rest is the expression, as UTF-8 or, with
// one switch, as raw UTF-16 that may hold unpaired surrogates.
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"
#include "fuzz_support.h"

namespace {

enum Switch : std::uint8_t {
    withConstants = 0x01,
    rawUtf16 = 0x02,
    unquotedStrings = 0x04,
    caseSensitive = 0x08,
    autoCreateVars = 0x10,
    noLeadingZero = 0x20,
    zeroEmptyString = 0x40,
};

// Unit names (case-sensitive, a factor or an expression) and currency
// codes, like those the calculation registers.
void defineConstants(TFormulaEngine& engine) {
    for (int i = 0; i < 500; ++i) {
        if (i % 3 == 0)
            engine.AddUserConstant(QStringLiteral("u%1").arg(i), QStringLiteral("*%1").arg(i + 1),
                                   false, true);
        else if (i % 3 == 1)
            engine.AddUserConstant(QStringLiteral("t%1").arg(i),
                                   QStringLiteral("(x * %1 + 1)").arg(i), false, true);
        else
            engine.AddUserConstant(QStringLiteral("C%1").arg(i), QStringLiteral("*%1.5").arg(i));
    }
    engine.AddUserConstant(QStringLiteral("km"), QStringLiteral("*1000"), false, true);
    engine.AddUserConstant(QStringLiteral("EUR"), QStringLiteral("*1.1"));
}

// The engine's own guard stops a program after 50 million backward jumps;
// under the sanitizers that takes far longer than the time an input may
// take, so a run here stops after a million steps.
constexpr long maxSteps = 1000000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t switches = data[0];
    ++data, --size;
    const QString text =
        switches & rawUtf16
            ? QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2))
            : QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    TFormulaEngine engine;
    if (switches & withConstants) defineConstants(engine);
    engine.setUnQuotedString(switches & unquotedStrings);
    engine.setCaseSensitive(switches & caseSensitive);
    engine.setAutoCreateVars(switches & autoCreateVars);
    engine.setNoLeadingZero(switches & noLeadingZero);
    engine.setZeroEmptyString(switches & zeroEmptyString);
    long steps = 0;
    engine.setStep(true);
    engine.setOnStep([&steps](TFormulaEngine& e) {
        if (++steps > maxSteps) e.setStop(true);
    });
    try {
        engine.ComputeStr(text, 1, {QStringLiteral("x")},
                          std::vector<TCalcItem>{TCalcItem::number(2)}.data());
    } catch (const VexalError&) {
        // The errors a calculation turns into a result text.
    }
    return 0;
}
