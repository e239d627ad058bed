// vexal-calc FILE --export OUT / --print OUT: the files the window's Export
// and Print make, from the calculated document.
#include "cli/file_output.h"

#include "cli/shown_text.h"
#include "core/base/core_info.h"
#include "core/output/export_file.h"
#include "core/output/output_plan.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The sheet named by --sheet, or -1 with the reason.
int sheetNamed(const std::vector<TVOutputSheet>& sheets, const QString& name, QString& error) {
    // An exact match is preferred over a case-insensitive one: with sheets "Sales" and "sales",
    // the name "sales" picks the second. The first case-insensitive match counts only when no name
    // matches exactly.
    for (int i = 0; i < int(sheets.size()); ++i)
        if (sheets[size_t(i)].name == name) return i;
    for (int i = 0; i < int(sheets.size()); ++i)
        if (sheets[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    error = QStringLiteral("no sheet named %1").arg(name);
    return -1;
}

// Every sheet, or the one named by --sheet; false with the reason when
// there is no such sheet.
bool chosenSheet(const CalcOptions& options, const std::vector<TVOutputSheet>& sheets,
                 TVOutputChoice& choice, QString& error) {
    // An empty --sheet means every sheet; sheetIndex and error are then left as they were.
    choice.allSheets = options.sheetName.isEmpty();
    if (!choice.allSheets) choice.sheetIndex = sheetNamed(sheets, options.sheetName, error);
    return choice.allSheets || choice.sheetIndex >= 0;
}

bool exportFile(const CalcOptions& options, const std::vector<TVOutputSheet>& sheets,
                QString& written, QString& error) {
    const QString target = options.exportFile;
    // The suffix is lower-cased, so OUT.PDF and out.pdf are both accepted; a name without a dot
    // has an empty suffix and is refused.
    const QString extension = QFileInfo(target).suffix().toLower();
    static const QStringList formats = {"txt", "csv", "rtf", "html", "pdf", "xlsx"};
    if (!formats.contains(extension)) {
        error = QStringLiteral("cannot export to %1: the name must end in .txt, .csv, .rtf, "
                               ".html, .pdf or .xlsx")
                    .arg(target);
        return false;
    }
    TVOutputChoice choice;
    // The format is checked before the sheet, so a bad extension is reported even when --sheet
    // also names no sheet.
    if (!chosenSheet(options, sheets, choice, error)) return false;
    const TVExportPlan plan = planExport(sheets, choice, target);
    return WriteExportFile(target, plan.job, plan.settings, written, error);
}

bool printFile(const CalcOptions& options, const std::vector<TVOutputSheet>& sheets,
               QString& written, QString& error) {
    const QString target = options.printFile;
    const QString extension = QFileInfo(target).suffix().toLower();
    if (extension != u"html" && extension != u"pdf") {
        error =
            QStringLiteral("cannot print to %1: the name must end in .html or .pdf").arg(target);
        return false;
    }
    TVOutputChoice choice;
    if (!chosenSheet(options, sheets, choice, error)) return false;
    const QString base = outputBaseName(options.inputFile, QString(), applicationTitle());
    const QString page = printPlanPage(planPrint(sheets, choice, base));
    // An HTML target gets the page directly; any other suffix reaching here is pdf.
    if (extension == u"html") return WritePrintFile(page, target, QString(), written, error);
    // Without a converter the page is the result, under a name no file has.
    const QString pageFile = PdfConverterPath().isEmpty()
                                 ? freeSideFileName(target, QStringLiteral(".html"))
                                 : QString();
    return WritePrintFile(page, pageFile, target, written, error);
}

} // namespace

bool wantsFileOutput(const CalcOptions& options) {
    return !options.exportFile.isEmpty() || !options.printFile.isEmpty();
}

int writeFileOutput(const CalcOptions& options, const CalculatedDocument& doc, QTextStream& err) {
    const std::vector<TVOutputSheet> sheets = outputSheets(doc);
    QString written;
    QString error;
    // When both --export and --print are given, only the export is written.
    const bool ok = options.exportFile.isEmpty() ? printFile(options, sheets, written, error)
                                                 : exportFile(options, sheets, written, error);
    if (!ok) {
        err << "vexal-calc: " << shownText(error) << "\n";
        // Exit status 2, as for a usage error, covers a refused format, an unknown sheet and a
        // failed write alike.
        return 2;
    }
    const QString wanted = options.exportFile.isEmpty() ? options.printFile : options.exportFile;
    // QFileInfo compares the two paths rather than the raw strings, so two spellings of the same
    // path count as equal; a difference still returns 0, with the warning on standard error.
    if (QFileInfo(written) != QFileInfo(wanted))
        err << "vexal-calc: no PDF converter (wkhtmltopdf); wrote " << shownText(written)
            << " instead\n";
    return 0;
}
