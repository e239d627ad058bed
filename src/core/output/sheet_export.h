#pragma once

#include "core/output/sheet_output.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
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
// The rows of a CSV file, one per line: its text, its result and the unit
// of a number. Numbers are written as a spreadsheet of the user's locale
// reads them, without grouping: with a decimal point the fields are
// separated by ",", with a decimal comma by ";" and the decimals by ",". A
// date is written as yyyy-mm-dd, a percentage with its "%", any other
// result as it is shown. A cell that a spreadsheet would run as a formula
// (starting with =, +, -, @, a tab or a carriage return, and no plain
// number such as "-2.50") gets a leading "'" and stays text. "Export all"
// puts each sheet under its name.
QStringList CsvRecords(const TVExportJob& job, const TVOutputSettings& settings);
// The records, each ended by CR LF; UTF-8 with byte-order mark.
QByteArray ExportCsv(const TVExportJob& job, const TVOutputSettings& settings);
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
