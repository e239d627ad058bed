// The calculation of a whole document on arbitrary bytes: the bytes load as
// a document and every sheet is calculated in turn, the sheets before it
// first, as vexal-calc does, with units and currencies on and the program's
// own data folder, offline. No input may fault, and the calculation writes
// results only behind each line's input: the lines keep their number, and a
// second calculation keeps each line's text up to the first tab (the first
// may rewrite some inputs, such as a typed separator; separator lines take
// the width of the layout, so they are left out).
//
// Used files are found beside the document (the golden documents' "used"
// folder is copied there) and in the library; nothing is downloaded.
#include "core/base/text_lines_editor.h"
#include "core/calc/calc_today.h"
#include "core/calc/document.h"
#include "core/calc/recalc_document.h"
#include "core/money/curl_runner.h"
#include "core/money/exchange_rates.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/engine_errors.h"
#include "engine/host.h"
#include "engine/ini_file.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>

namespace {

// The engine stops a loop after 50 million backward jumps and nested
// evaluations only at a depth of 256, but two calls per level fan out
// without end: under the sanitizers either runs far past the fuzzer's two
// seconds per input. This host ends a calculation's evaluations once one
// input has done a bounded amount of such work.
class BoundedWorkHost : public HostInterface {
public:
    void countWork(WorkKind kind) override {
        FWork += kind == WorkKind::NestedEvaluation ? nestedEvaluationCost : 1;
        if (FWork > budget) throw FormulaException(QStringLiteral("Work budget spent"));
    }
    void reset() { FWork = 0; }

private:
    // A nested evaluation takes a formula, compiles and runs; a backward
    // jump runs a loop body of a few instructions.
    static constexpr long nestedEvaluationCost = 500;
    static constexpr long budget = 50000;
    long FWork = 0;
};

// The options of the golden documents with units on, the program's data
// folder, a fixed day, no downloads.
void setUpCalculation() {
    const QString source = QStringLiteral(VEXAL_SOURCE_DIR "/");
    IniFile overrides;
    overrides.setValue(QStringLiteral("misc"), QStringLiteral("useUnits"), QStringLiteral("1"));
    overrides.setValue(QStringLiteral("misc"), QStringLiteral("useCurrencies"),
                       QStringLiteral("1"));
    loadReadOnlyAppOptions(source + QStringLiteral("data/vexal-calc"),
                           source + QStringLiteral("tests/golden/golden.ini"), overrides);
    // One second for a whole document, as a window gives two.
    AppOptions.CalcTimeLimit = 1;
    const QDate today(2026, 9, 29);
    setCalcToday(today);
    setRatesToday(today);
    setRatesOffline(true);
    CurlPath.clear();

    const QString used = scratchPath(QStringLiteral("used/"));
    QDir().mkpath(used);
    const QDir goldenUsed(source + QStringLiteral("tests/golden/used"));
    for (const QString& name : goldenUsed.entryList(QDir::Files))
        QFile::copy(goldenUsed.filePath(name), used + name);
    AppOptions._CurrentFileName = scratchPath(QStringLiteral("fuzzed.vxlx"));
}

// A line's text before its first tab, without the blanks and control
// characters that end it: a calculation drops those before a result.
QString inputOf(const QString& line) {
    qsizetype end = line.indexOf(QLatin1Char('\t'));
    if (end < 0) end = line.size();
    while (end > 0 && line[end - 1] <= u' ')
        --end;
    return line.left(end);
}

// Calculates every sheet with the results written back; the inputs of all
// lines, sheet after sheet.
QStringList calculate(TVDocument& doc, BoundedWorkHost& bounded) {
    bounded.reset();
    QStringList inputs;
    for (int i = 0; i < doc.SheetsCount(); ++i) {
        TVSheet& sheet = *doc.GetSheet(i);
        if (sheet.PlainText) continue;
        TextLinesEditor editor(sheet.lines());
        doc.Cache().Clear();
        RecalcDocument(&doc, &editor, rmAllSheetsToCurrent, i);
        require(editor.lines().size() == sheet.lines().size(),
                "a calculation keeps the number of lines");
        sheet.setLines(editor.lines());
        for (const QString& line : sheet.lines()) {
            const QString input = inputOf(line).trimmed();
            if (!input.startsWith(QChar(0x2014)) && !input.startsWith(QChar(0x2550)))
                inputs << input;
        }
    }
    return inputs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static BoundedWorkHost* bounded = [] {
        setUpCalculation();
        auto* h = new BoundedWorkHost;
        setHost(h);
        return h;
    }();
    TVDocument doc;
    doc.loadFromBytes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QStringList inputs = calculate(doc, *bounded);
    require(calculate(doc, *bounded) == inputs, "a second calculation keeps each line's input");
    return 0;
}
