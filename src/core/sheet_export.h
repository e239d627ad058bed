#pragma once

#include "core/sheet_output.h"

#include <QByteArray>
#include <QString>
#include <vector>

enum class TExportFormat { Html, Pdf, Rtf, Txt, Csv, Xlsx };

// The format of a file name's extension, in any case: .html, .pdf, .rtf,
// .txt, .xlsx, and CSV for any other.
TExportFormat ExportFormatOf(const QString& fileName);

// The sheets of one export. "Export all" writes every sheet (hidden ones
// too) each under its name in TXT and CSV; HTML shows sheet titles only when
// the export is multi-sheet.
struct TVExportJob {
    std::vector<const TVOutputSheet*> sheets;
    bool allSheets = false;  // "Export all"
    bool multiSheet = false; // two or more visible sheets
    QString title;           // the HTML page title: the file's name without extension
};

// Whether sheets are multi-sheet for an export: at least two visible.
bool isMultiSheet(const std::vector<const TVOutputSheet*>& sheets);

// Results in one column, lines ended by CR LF; UTF-8 without byte-order mark.
QByteArray ExportTxt(const TVExportJob& job, const TVOutputSettings& settings);
// Each line's text, a tab and its result; UTF-8 with byte-order mark.
QByteArray ExportCsv(const TVExportJob& job, const TVOutputSettings& settings);
// A line of a CSV file: the parts between separators become cells joined
// by tabs. A spreadsheet opening the file runs a cell that starts with =, +,
// -, @, a tab or a carriage return as a formula, so such a cell gets a
// leading "'" and stays text, unless it is a plain number such as "-2.50".
QString CsvSafeLine(const QString& line, const QString& separator);
// A complete RTF document with the colours, bold and italic of the lines;
// the sheets of "Export all" joined into one document.
QByteArray ExportRtf(const TVExportJob& job, const TVOutputSettings& settings);
// One RTF document of a sheet, with a generator group after the tables.
QString sheetRtf(const TVOutputSheet& sheet, const TVOutputSettings& settings);
// Joins the RTF documents of several sheets into one.
QString joinRtfDocuments(const QStringList& documents);
// A page with a table of the lines in their colours; UTF-8 without
// byte-order mark.
QByteArray ExportHtml(const TVExportJob& job, const TVOutputSettings& settings);
