// Writing exported files and printed pages, and the PDF converter.
#include "core/output/export_file.h"

#include "core/money/curl_runner.h"
#include "core/settings/app_options.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr qint64 maxConversionMilliseconds = 120 * 1000;
}

QString PdfConverterPath() {
    const QString own = AppOptions.FolderExtras + QStringLiteral("wkhtmltopdf/wkhtmltopdf");
    if (!AppOptions.FolderExtras.isEmpty() && QFileInfo(own).isExecutable()) return own;
    return QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
}

QString sideFolderTemplate(const QString& target) {
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() +
                                       QStringLiteral("-XXXXXX"));
}

namespace {

// A folder only this user can enter, made anew beside a target (so that a
// finished file moves onto the target within one file system): files made
// on the way there are created in it, where nothing can be planted, and go
// with it.
QTemporaryDir sideFolderOf(const QString& target) {
    return QTemporaryDir(sideFolderTemplate(target));
}

// Puts a finished file in the target's place. rename() replaces the file or
// a link at the target's name, never what a link points to.
bool moveOnto(const QString& finished, const QString& target) {
    return std::rename(QFile::encodeName(finished).constData(),
                       QFile::encodeName(target).constData()) == 0;
}

} // namespace

bool ConvertHtmlToPdf(const QString& htmlFile, const QString& pdfFile) {
    const QString program = PdfConverterPath();
    if (program.isEmpty()) return false;
    const QTemporaryDir side = sideFolderOf(pdfFile);
    if (!side.isValid()) return false;
    // Absolute paths, so no file name can be read as an option; the page is
    // ours and needs no scripts. The converter writes into the side folder;
    // an existing PDF is replaced only by a good new one.
    const QString input = QFileInfo(htmlFile).absoluteFilePath();
    const QString output = side.filePath(QStringLiteral("page.pdf"));
    // A converter that hangs is stopped rather than waited for forever.
    QElapsedTimer running;
    running.start();
    const auto inTime = [&running] { return running.elapsed() < maxConversionMilliseconds; };
    int exitCode = -1;
    if (!RunAndWait(
            program, exitCode,
            {QStringLiteral("--quiet"), QStringLiteral("--disable-javascript"), input, output},
            QString(), inTime) ||
        exitCode < 0)
        return false;
    // The converter may end with a warning code after writing a good file.
    return QFileInfo(output).size() > 0 && moveOnto(output, pdfFile);
}

QString freeSideFileName(const QString& target, const QString& suffix) {
    const QFileInfo info(target);
    const QString base = info.dir().filePath(info.completeBaseName());
    QString name = base + suffix;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QStringLiteral(" (%1)").arg(n) + suffix;
    return name;
}

bool writeWholeFile(const QString& fileName, const QByteArray& bytes, QString& error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

namespace {

// The page goes through a private temporary folder to the converter.
bool writePdf(const QByteArray& html, const QString& target, QString& written, QString& error) {
    if (PdfConverterPath().isEmpty()) {
        // Without a converter the page itself is the result, under a name
        // of its own: an existing file is never overwritten for it.
        written = freeSideFileName(target, QStringLiteral(".html"));
        return writeWholeFile(written, html, error);
    }
    const QTemporaryDir pageFolder;
    const QString page = pageFolder.filePath(QStringLiteral("page.html"));
    if (!pageFolder.isValid() || !writeWholeFile(page, html, error)) return false;
    if (!ConvertHtmlToPdf(page, target)) {
        error = QStringLiteral("cannot write %1: the PDF converter failed").arg(target);
        return false;
    }
    written = target;
    return true;
}

} // namespace

bool WriteExportFile(const QString& target, const TVExportJob& job,
                     const TVOutputSettings& settings, QString& written, QString& error) {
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
    case TExportFormat::Csv:
        break;
    }
    return writeWholeFile(target, ExportCsv(job, settings), error);
}

bool WritePrintFile(const QString& page, const QString& pageFile, const QString& pdfTarget,
                    QString& written, QString& error) {
    if (!pdfTarget.isEmpty() && !PdfConverterPath().isEmpty()) {
        return writePdf(page.toUtf8(), pdfTarget, written, error);
    }
    written = pageFile;
    return writeWholeFile(pageFile, page.toUtf8(), error);
}
