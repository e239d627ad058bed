// The rates service's answer on arbitrary bytes: the lines made of it are
// "USD|CODE=value" with a plain code and a positive value that reads back
// as the same number, in sorted order.
#include "core/rates_service.h"
#include "fuzz_support.h"

#include <QByteArray>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = ratesLinesFromAnswer(answer);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        require(line.startsWith(QStringLiteral("USD|")), "lines are dollar rates");
        const qsizetype eq = line.indexOf(QChar('='));
        require(eq > 4 && line.indexOf(QChar('|'), 4) < 0, "one code between | and =");
        for (QChar c : line.mid(4, eq - 4))
            require((c >= QChar('A') && c <= QChar('Z')) || (c >= QChar('0') && c <= QChar('9')),
                    "codes are plain upper-case letters and digits");
        bool ok = false;
        const double value = line.mid(eq + 1).toDouble(&ok);
        require(ok && std::isfinite(value) && value > 0, "values read back as positive numbers");
        require(i == 0 || lines[i - 1] <= line, "lines are sorted");
    }
    return 0;
}
