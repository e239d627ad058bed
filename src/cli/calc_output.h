#pragma once

#include "core/line_colors.h"
#include "core/row.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

// One sheet as the editor shows it after its calculation.
struct CalculatedSheet {
    QString name;
    bool hidden = false;
    QStringList lines;                // inputs with their results
    std::vector<TVRow> rows;          // one per line; empty for a sheet that is not calculated
    QVector<QVector<LineSpan>> looks; // the editor's colours of each line, when kept
};

struct CalculatedDocument {
    std::vector<CalculatedSheet> sheets;
    QString total; // the status-bar total of the active sheet
};

// Each line as the editor shows it, after a "[name]" line per sheet when
// there are several.
void writeCalculatedText(const CalculatedDocument& doc, QTextStream& out);
// {"sheets": [{"name", "hidden", "lines": [{"line", "input", "kind",
// "resultKind", "value", "unit", "text"}]}], "total"}.
void writeCalculatedJson(const CalculatedDocument& doc, QTextStream& out);
// The CSV export: a byte-order mark, then each line with its result after a
// tab; several sheets each under its name.
void writeCalculatedCsv(const CalculatedDocument& doc, QTextStream& out);
