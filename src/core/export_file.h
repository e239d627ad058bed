#pragma once

#include "core/sheet_export.h"

#include <QByteArray>
#include <QString>

// The HTML-to-PDF converter: extras/wkhtmltopdf/wkhtmltopdf beside the
// program when it is there, else "wkhtmltopdf" found on PATH; empty when
// there is none.
QString PdfConverterPath();
// Converts a page into a PDF file, waiting for the converter while the host
// keeps processing its events. True when the PDF exists afterwards.
bool ConvertHtmlToPdf(const QString& htmlFile, const QString& pdfFile);

// Writes bytes into a file as a whole: the file is replaced only when all of
// it was written. False with a one-line reason.
bool writeWholeFile(const QString& fileName, const QByteArray& bytes, QString& error);

// Writes the sheets of the job into target in the format of its extension.
// A PDF is made from the HTML through the converter; without one the HTML
// is written under target's name with ".html" instead. written is the file
// made. False with a one-line reason when nothing could be written.
bool WriteExportFile(const QString& target, const TVExportJob& job,
                     const TVOutputSettings& settings, QString& written, QString& error);

// Writes a printed page (the template filled with the rows) into target: an
// HTML page, or a PDF when pdfTarget is given and the converter made it
// (the page is then deleted). written is the file to open.
bool WritePrintFile(const QString& page, const QString& pageFile, const QString& pdfTarget,
                    QString& written, QString& error);

// A spreadsheet of the sheets: one worksheet each, a line's text in the
// first column, its result as a number (or an error as text) and its unit
// in the next two, and every total line as a formula over the cells it
// totals with its computed value stored.
bool ExportXlsx(const QString& target, const TVExportJob& job, const TVOutputSettings& settings,
                QString& error);
