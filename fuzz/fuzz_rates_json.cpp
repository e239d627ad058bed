// The rates service's answer on arbitrary bytes: the lines made of it are
// "USD|CODE=value" with a plain code and a positive value that reads back
// as the same number, in sorted order; and the rates file kept of it holds
// only sane rates, is kept only when every rate of the answer is sane and
// most known codes are there, and then says what the answer says.
#include "core/money/rates_service.h"
#include "fuzz_support.h"

#include <QByteArray>
#include <cmath>

namespace {

// Reads back the value of a line; checks its form on the way.
double checkedValue(const QString& line) {
    require(line.startsWith(QStringLiteral("USD|")), "lines are dollar rates");
    const qsizetype eq = line.indexOf(QChar('='));
    require(eq > 4 && line.indexOf(QChar('|'), 4) < 0, "one code between | and =");
    for (QChar c : line.mid(4, eq - 4))
        require((c >= QChar('A') && c <= QChar('Z')) || (c >= QChar('0') && c <= QChar('9')),
                "codes are plain upper-case letters and digits");
    bool ok = false;
    const double value = line.mid(eq + 1).toDouble(&ok);
    require(ok && std::isfinite(value) && value > 0, "values read back as positive numbers");
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = ratesLinesFromAnswer(answer);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        checkedValue(lines[i]);
        require(i == 0 || lines[i - 1] <= lines[i], "lines are sorted");
    }

    static const QStringList known{QStringLiteral("EUR"), QStringLiteral("GBP"),
                                   QStringLiteral("JPY")};
    const QStringList kept = ratesLinesToKeep(answer, known);
    int knownKept = 0;
    for (const QString& line : kept) {
        require(isSaneRate(checkedValue(line)), "a kept rate is in the sane range");
        if (known.contains(line.mid(4, line.indexOf(QChar('=')) - 4))) ++knownKept;
    }
    require(kept.isEmpty() || 2 * knownKept > known.size(), "a kept file has most known codes");
    require(kept.isEmpty() || kept == lines, "a kept file says what the answer says");
    return 0;
}
