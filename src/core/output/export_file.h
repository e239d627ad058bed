#pragma once

#include "core/output/sheet_export.h"

#include <QByteArray>
#include <QString>

// The HTML-to-PDF converter: extras/wkhtmltopdf/wkhtmltopdf beside the
// program when it is there, else "wkhtmltopdf" found on PATH; empty when
// there is none.
QString PdfConverterPath();
// Converts a page into a PDF file, waiting for the converter while the host
// keeps processing its events. The converter writes into a private folder
// beside the PDF, which replaces an existing file only once it is made.
// True when the PDF exists afterwards.
bool ConvertHtmlToPdf(const QString& htmlFile, const QString& pdfFile);

// The template (for QTemporaryDir) of a private folder made anew beside
// target, where files on the way to it are written: in the same file
// system, so that a finished file moves onto target in one step.
QString sideFolderTemplate(const QString& target);

// A name beside target with suffix in place of its extension that names no
// file or link yet: the base name, else with " (2)", " (3)" ... added.
QString freeSideFileName(const QString& target, const QString& suffix);

// Writes bytes into a file as a whole: the file is replaced only when all of
// it was written. False with a one-line reason.
bool writeWholeFile(const QString& fileName, const QByteArray& bytes, QString& error);

// Writes the sheets of the job into target in the format of its extension.
// A PDF is made from the HTML through the converter; without one the HTML
// is written beside target under a name no file has yet
// (freeSideFileName). written is the file made. False with a one-line
// reason when nothing could be written; an existing target then stays.
bool WriteExportFile(const QString& target, const TVExportJob& job,
                     const TVOutputSettings& settings, QString& written, QString& error);

// Writes a printed page (the template filled with the rows): a PDF into
// pdfTarget when one is given and the converter is there, else the HTML
// page into pageFile. written is the file to open.
bool WritePrintFile(const QString& page, const QString& pageFile, const QString& pdfTarget,
                    QString& written, QString& error);

// A spreadsheet of the sheets: one worksheet each, a line's text in the
// first column, its result as a number (or an error as text) and its unit
// in the next two, and every total line as a formula over the cells it
// totals with its computed value stored.
bool ExportXlsx(const QString& target, const TVExportJob& job, const TVOutputSettings& settings,
                QString& error);
