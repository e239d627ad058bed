#pragma once

#include "core/calc/row.h"
#include "core/output/line_colors.h"
#include "core/output/sheet_output.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <utility>
#include <vector>

// One sheet as the editor shows it after its calculation.
struct CalculatedSheet {
    QString name;
    bool hidden = false;
    QStringList lines;                // inputs with their results
    std::vector<TVRow> rows;          // one per line; empty for a sheet that is not calculated
    QVector<QVector<LineSpan>> looks; // the editor's colours of each line, when kept
    // The lines (index, rates) converted with rates of another day than the
    // one asked for.
    std::vector<std::pair<int, TVRatesUse>> otherDayRates;
};

struct CalculatedDocument {
    std::vector<CalculatedSheet> sheets;
    QString total; // the status-bar total of the active sheet
    TVRatesUse totalRates;
};

// Each line as the editor shows it, after a "[name]" line per sheet when
// there are several.
void writeCalculatedText(const CalculatedDocument& doc, QTextStream& out);
// A note per line (and for the total) converted with another day's rates:
// "vexal-calc: line 3: rates of 2026-09-29; none available for 2025-01-01".
void writeRatesNotes(const CalculatedDocument& doc, QTextStream& err);
// {"sheets": [{"name", "hidden", "lines": [{"line", "input", "kind",
// "resultKind", "value", "unit", "text"[, "ratesDate", "ratesSource"]}]}],
// "total"[, "totalRatesDate", "totalRatesSource"]}; the rates fields only
// where an amount was converted.
void writeCalculatedJson(const CalculatedDocument& doc, QTextStream& out);
// The CSV export (CsvRecords) after a byte-order mark; several sheets each
// under its name.
void writeCalculatedCsv(const CalculatedDocument& doc, QTextStream& out);
// The sheets as the export writers take them.
std::vector<TVOutputSheet> outputSheets(const CalculatedDocument& doc);
