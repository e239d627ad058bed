// vexal-calc [options] FILE: calculates every sheet of a document the way the
// window shows it and prints the result. The document is never written.
#include "cli/document_calculation.h"
#include "cli/explain_output.h"
#include "cli/file_output.h"
#include "cli/modes.h"
#include "cli/shown_text.h"
#include "core/calc/document.h"
#include "core/calc/recalc_document.h"
#include "core/calc/row_list.h"
#include "core/money/exchange_rates.h"
#include "core/settings/app_options.h"
#include "engine/host.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Nobody is there to ask whether a document may contact a host: it may not,
// and a note on standard error says how to allow it.
class CalcHost : public HostInterface {
public:
    explicit CalcHost(QTextStream& err) : FErr(err) {}
    bool allowHost(const QString& hostName, const QString& address) override {
        FErr << "vexal-calc: not downloading " << address << ": " << hostName
             << " is not an allowed host (allow it with --allow-host " << hostName << ")\n";
        FErr.flush();
        return false;
    }

private:
    QTextStream& FErr;
};

bool loadInput(const CalcOptions& options, TVDocument& doc, QString& error) {
    if (!options.lines.isEmpty()) {
        doc.GetSheet(0)->setLines(options.lines);
        return true;
    }
    if (options.inputFile.isEmpty()) return true; // --update-rates alone
    if (options.inputFile == u"-") {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read standard input");
            return false;
        }
        doc.loadFromBytes(input.readAll());
        return true;
    }
    if (const FileResult read = doc.LoadFromFile(options.inputFile); !read) {
        error = QStringLiteral("cannot read %1: %2").arg(options.inputFile, read.error);
        return false;
    }
    // Used files are searched beside the document first.
    AppOptions._CurrentFileName = QFileInfo(options.inputFile).absoluteFilePath();
    return true;
}

bool anyError(const CalculatedDocument& doc) {
    for (const CalculatedSheet& sheet : doc.sheets)
        for (const TVRow& row : sheet.rows)
            if (row.R_Kind == vrError) return true;
    return false;
}

} // namespace

int runCalcMode(const QStringList& args, QTextStream& out, QTextStream& err) {
    CalcOptions options;
    QString error;
    TVDocument doc;
    CalcHost calcHost(err);
    setHost(&calcHost);
    struct HostReset {
        ~HostReset() { setHost(nullptr); }
    } hostReset;
    // Nobody waits at a keyboard here: a document may take longer than in
    // the window.
    setDefaultDocumentRunSeconds(10);
    if (!parseCalcOptions(args, options, error) || !loadSettings(options, error) ||
        !loadInput(options, doc, error)) {
        err << "vexal-calc: " << shownText(error) << "\n";
        return 2;
    }
    if (options.updateRates) {
        QString day;
        if (!updateLatestRates(day, error)) {
            err << "vexal-calc: the exchange rates were not updated: " << shownText(error) << "\n";
            return 1;
        }
        // Alone it is the output; before a calculation, a note beside it.
        const bool alone = options.inputFile.isEmpty() && options.lines.isEmpty();
        (alone ? out : err) << "vexal-calc: exchange rates of " << day << " obtained\n";
        if (alone) return 0;
    }
    if (!doc.StoredRatesError().isEmpty())
        err << "vexal-calc: " << shownText(options.inputFile) << ": "
            << shownText(doc.StoredRatesError()) << "\n";
    // Rows are kept only for the JSON and CSV output and the error check.
    const bool keepRows = options.format != CalcOutputFormat::Text || options.strict;
    if (wantsFileOutput(options)) {
        const CalculatedDocument calculated = calculateDocument(doc, true, true);
        const int status = writeFileOutput(options, calculated, err);
        return status == 0 && options.strict && anyError(calculated) ? 1 : status;
    }
    if (options.explainLine > 0) {
        const CalculatedDocument calculated = calculateDocument(doc, true);
        if (!writeLineExplanation(calculated, options.sheetName, options.explainLine, out, error)) {
            err << "vexal-calc: " << shownText(error) << "\n";
            return 2;
        }
        return 0;
    }
    const CalculatedDocument calculated = calculateDocument(doc, keepRows);
    switch (options.format) {
    case CalcOutputFormat::Text:
        writeCalculatedText(calculated, out);
        writeRatesNotes(calculated, err);
        break;
    case CalcOutputFormat::Json:
        writeCalculatedJson(calculated, out);
        break;
    case CalcOutputFormat::Csv:
        writeCalculatedCsv(calculated, out);
        writeRatesNotes(calculated, err);
        break;
    }
    return options.strict && anyError(calculated) ? 1 : 0;
}
