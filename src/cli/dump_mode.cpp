// vexal-calc --dump FILE: the document as the program loads it, as JSON:
// {"activeSheet", "refDate", "showTotal", "total", "sheets": [{"name",
// "hidden", "selStart", "selLength", "topLine", "lines"}]}. refDate is
// "yyyy-mm-dd", or "" when the document has no reference date, as in the
// document file; total is the status-bar total of the active sheet.
#include "cli/document_calculation.h"
#include "cli/json_text.h"
#include "cli/modes.h"
#include "cli/shown_text.h"
#include "core/base/iso_date.h"
#include "core/calc/document.h"

namespace {

QString sheetJson(const TVDocument& doc, int index) {
    const TVSheet& sheet = *doc.GetSheet(index);
    QStringList lines;
    lines.reserve(sheet.size());
    for (const QString& line : sheet.lines())
        lines << jsonString(line);
    return QStringLiteral("{\"name\": %1, \"hidden\": %2, \"selStart\": %3, \"selLength\": %4, "
                          "\"topLine\": %5, \"lines\": [%6]}")
        .arg(jsonString(doc.sheetName(index)), jsonBool(sheet.HiddenFlag))
        .arg(sheet.SelStart)
        .arg(sheet.SelLength)
        .arg(sheet.FirstVisibleLine)
        .arg(lines.join(QLatin1String(", ")));
}

// The total the status bar shows once the document is calculated, with the
// program's settings and without downloading rates. The calculation writes
// results into the lines, so it runs on a copy of its own.
QString statusBarTotalOf(const QByteArray& documentBytes) {
    CalcOptions options;
    options.offline = true;
    QString error;
    if (!loadSettings(options, error)) return {};
    TVDocument doc;
    doc.loadFromBytes(documentBytes);
    return calculateDocument(doc, false).total;
}

void writeDocumentJson(const TVDocument& doc, const QString& total, QTextStream& out) {
    const QString kind = size_t(doc.ShowTotal()) < TotalIdentNames.size()
                             ? TotalIdentNames[doc.ShowTotal()]
                             : QString();
    out << "{\n"
        << "  \"activeSheet\": " << doc.ActiveSheetIndex() << ",\n"
        << "  \"refDate\": " << jsonString(isoDateText(doc.RefDate())) << ",\n"
        << "  \"showTotal\": " << jsonString(kind) << ",\n"
        << "  \"total\": " << jsonString(total) << ",\n"
        << "  \"sheets\": [\n";
    for (int i = 0; i < doc.SheetsCount(); ++i)
        out << "    " << sheetJson(doc, i) << (i + 1 < doc.SheetsCount() ? ",\n" : "\n");
    out << "  ]\n}\n";
}

} // namespace

int runDumpMode(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 1) {
        err << "vexal-calc: --dump takes one document file\n";
        return 2;
    }
    const QString fileName = args.first();
    QByteArray bytes;
    if (const FileResult read = readDocumentFile(fileName, bytes); !read) {
        err << "vexal-calc: cannot read " << shownText(fileName) << ": " << shownText(read.error)
            << "\n";
        return 2;
    }
    TVDocument doc;
    doc.loadFromBytes(bytes);
    writeDocumentJson(doc, statusBarTotalOf(bytes), out);
    return 0;
}
