// Writing exported files and printed pages, and the PDF converter.
#include "core/export_file.h"

#include "core/app_options.h"
#include "core/curl_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Two minutes, in milliseconds.
constexpr qint64 maxConversionMilliseconds = 120 * 1000;
}

QString PdfConverterPath() {
    const QString own = AppOptions.FolderExtras + QStringLiteral("wkhtmltopdf/wkhtmltopdf");
    // The bundled converter is used only when the extras folder is set and its file is executable.
    // Otherwise PATH is searched, which gives an empty path when nothing is found.
    if (!AppOptions.FolderExtras.isEmpty() && QFileInfo(own).isExecutable()) return own;
    return QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
}

bool ConvertHtmlToPdf(const QString& htmlFile, const QString& pdfFile) {
    const QString program = PdfConverterPath();
    if (program.isEmpty()) return false;
    // Absolute paths, so no file name can be read as an option; the page is
    // ours and needs no scripts.
    const QString input = QFileInfo(htmlFile).absoluteFilePath();
    const QString output = QFileInfo(pdfFile).absoluteFilePath();
    // Any earlier output is removed first, so the size check at the end reflects only this run.
    QFile::remove(output);
    // A converter that hangs is stopped rather than waited for forever.
    QElapsedTimer running;
    running.start();
    // True while less than two minutes have passed since the conversion started; RunAndWait is
    // given this as its condition.
    const auto inTime = [&running] { return running.elapsed() < maxConversionMilliseconds; };
    int exitCode = -1;
    if (!RunAndWait(
            program, exitCode,
            {QStringLiteral("--quiet"), QStringLiteral("--disable-javascript"), input, output},
            QString(), inTime))
        return false;
    // A negative exit code counts as failure and removes whatever was written. A positive one
    // still succeeds below if the file is non-empty.
    if (exitCode < 0) {
        QFile::remove(output);
        return false;
    }
    // The converter may end with a warning code after writing a good file.
    return QFileInfo(output).size() > 0;
}

bool writeWholeFile(const QString& fileName, const QByteArray& bytes, QString& error) {
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces fileName only on commit. A short write or
    // a failed commit leaves the old file and reports errorString.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

namespace {

QString withSuffix(const QString& fileName, const QString& suffix) {
    const QFileInfo info(fileName);
    // completeBaseName drops only the last suffix: "report.pdf" becomes "report.html", and
    // "a.b.pdf" becomes "a.b.html".
    return info.dir().filePath(info.completeBaseName() + suffix);
}

bool writePdf(const QByteArray& html, const QString& target, QString& written, QString& error) {
    // Without a converter the HTML is written instead, and written names that file; target itself
    // is not created.
    if (PdfConverterPath().isEmpty()) {
        written = withSuffix(target, QStringLiteral(".html"));
        return writeWholeFile(written, html, error);
    }
    // The intermediate page, for example "report.tmp.html", sits beside the target and is removed
    // whether or not conversion succeeds.
    const QString page = withSuffix(target, QStringLiteral(".tmp.html"));
    if (!writeWholeFile(page, html, error)) return false;
    const bool made = ConvertHtmlToPdf(page, target);
    QFile::remove(page);
    if (!made) {
        error = QStringLiteral("cannot write %1: the PDF converter failed").arg(target);
        return false;
    }
    written = target;
    return true;
}

} // namespace

bool WriteExportFile(const QString& target, const TVExportJob& job,
                     const TVOutputSettings& settings, QString& written, QString& error) {
    // Preset to target; only the PDF path changes it.
    written = target;
    switch (ExportFormatOf(target)) {
    case TExportFormat::Html:
        return writeWholeFile(target, ExportHtml(job, settings), error);
    case TExportFormat::Pdf:
        return writePdf(ExportHtml(job, settings), target, written, error);
    case TExportFormat::Rtf:
        return writeWholeFile(target, ExportRtf(job, settings), error);
    case TExportFormat::Txt:
        return writeWholeFile(target, ExportTxt(job, settings), error);
    case TExportFormat::Xlsx:
        return ExportXlsx(target, job, settings, error);
    // Csv falls through to the write below, so any extension that ExportFormatOf does not know is
    // written as CSV.
    case TExportFormat::Csv:
        break;
    }
    return writeWholeFile(target, ExportCsv(job, settings), error);
}

bool WritePrintFile(const QString& page, const QString& pageFile, const QString& pdfTarget,
                    QString& written, QString& error) {
    written = pageFile;
    if (!writeWholeFile(pageFile, page.toUtf8(), error)) return false;
    // Without a PDF target or a converter, the HTML page is the result and written already names
    // it.
    if (pdfTarget.isEmpty() || PdfConverterPath().isEmpty()) return true;
    // On a failed conversion the page stays on disk and written still names it.
    if (!ConvertHtmlToPdf(pageFile, pdfTarget)) {
        error = QStringLiteral("cannot write %1: the PDF converter failed").arg(pdfTarget);
        return false;
    }
    QFile::remove(pageFile);
    written = pdfTarget;
    return true;
}
