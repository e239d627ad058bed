// vexal-calc FILE --export OUT / --print OUT: the files the window's Export
// and Print make, from the calculated document.
#include "cli/file_output.h"

#include "cli/shown_text.h"
#include "core/app_options.h"
#include "core/export_file.h"
#include "core/print_page.h"
#include "core/skin.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The sheet named by --sheet, or -1 with the reason.
int sheetNamed(const std::vector<TVOutputSheet>& sheets, const QString& name, QString& error) {
    for (int i = 0; i < int(sheets.size()); ++i)
        if (sheets[size_t(i)].name == name) return i;
    for (int i = 0; i < int(sheets.size()); ++i)
        if (sheets[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    error = QStringLiteral("no sheet named %1").arg(name);
    return -1;
}

int visibleCount(const std::vector<TVOutputSheet>& sheets) {
    int count = 0;
    for (const TVOutputSheet& sheet : sheets)
        if (!sheet.hidden) ++count;
    return count;
}

bool exportFile(const CalcOptions& options, const std::vector<TVOutputSheet>& sheets,
                QString& written, QString& error) {
    const QString target = options.exportFile;
    const QString extension = QFileInfo(target).suffix().toLower();
    static const QStringList formats = {"txt", "csv", "rtf", "html", "pdf", "xlsx"};
    if (!formats.contains(extension)) {
        error = QStringLiteral("cannot export to %1: the name must end in .txt, .csv, .rtf, "
                               ".html, .pdf or .xlsx")
                    .arg(target);
        return false;
    }
    TVExportJob job;
    if (options.sheetName.isEmpty()) {
        for (const TVOutputSheet& sheet : sheets)
            job.sheets.push_back(&sheet);
        job.allSheets = true;
        job.multiSheet = isMultiSheet(job.sheets);
    } else {
        const int index = sheetNamed(sheets, options.sheetName, error);
        if (index < 0) return false;
        job.sheets.push_back(&sheets[size_t(index)]);
    }
    job.title = QFileInfo(target).completeBaseName();
    // The colours of the pages are those of the skin for printing.
    TAppSkin skin = AppOptions.Skin;
    const TExportFormat format = ExportFormatOf(target);
    if (format == TExportFormat::Html || format == TExportFormat::Pdf ||
        format == TExportFormat::Rtf)
        SelectSkin(skin, AppOptions.printSkin);
    return WriteExportFile(target, job, TVOutputSettings::fromOptions(skin), written, error);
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
    std::vector<const TVOutputSheet*> printed;
    QString title = outputBaseName(options.inputFile, QString(), QStringLiteral("Vexal"));
    if (options.sheetName.isEmpty()) {
        for (const TVOutputSheet& sheet : sheets)
            if (!sheet.hidden) printed.push_back(&sheet);
    } else {
        const int index = sheetNamed(sheets, options.sheetName, error);
        if (index < 0) return false;
        printed.push_back(&sheets[size_t(index)]);
        if (AppOptions.ShowSingleSheet || visibleCount(sheets) > 1)
            title += QStringLiteral(" - ") + sheets[size_t(index)].name;
    }
    const TVOutputSettings settings = TVOutputSettings::fromOptions(AppOptions.Skin);
    const QString rows = PrintRows(printed, printed.size() > 1, settings);
    const QString page = PrintPage(ReadPrintTemplate(AppOptions.FolderSkins, AppOptions.printSkin),
                                   title, rows, settings);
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
    const bool ok = options.exportFile.isEmpty() ? printFile(options, sheets, written, error)
                                                 : exportFile(options, sheets, written, error);
    if (!ok) {
        err << "vexal-calc: " << shownText(error) << "\n";
        return 2;
    }
    const QString wanted = options.exportFile.isEmpty() ? options.printFile : options.exportFile;
    if (QFileInfo(written) != QFileInfo(wanted))
        err << "vexal-calc: no PDF converter (wkhtmltopdf); wrote " << shownText(written)
            << " instead\n";
    return 0;
}
