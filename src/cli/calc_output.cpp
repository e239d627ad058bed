/*
 * Writes a calculated document as plain text, JSON or CSV, plus notes on standard error for
 * converted amounts that used another day's rates. The JSON is built by hand: writeCalculatedJson
 * writes the outer object and the total, writeSheetJson writes each sheet, and appendLineJson
 * writes each line from its text and its row, with enum values written as names. CSV goes through
 * the export code, which takes the sheets as the TVOutputSheet values made by outputSheets. Text
 * lines and note lines pass through shownText before they reach a stream.
 */
#include "cli/calc_output.h"

#include "cli/json_text.h"
#include "cli/shown_text.h"
#include "core/output/sheet_export.h"
#include "core/settings/app_options.h"

#include <array>

namespace {

// Position i names the kind whose value is i, so this order has to follow the enum's values.
const std::array<const char*, 11> inputKindNames = {
    "viEmpty", "viSheet",       "viGroup",      "viComment", "viCommand", "viConfig",
    "viTitle", "viDeclaration", "viExpression", "viFncDecl", "viChart",
};
const std::array<const char*, 4> resultKindNames = {"vrEmpty", "vrError", "vrValue",
                                                    "vrTotalValue"};

template <size_t N>
void appendEnumName(QString& out, const std::array<const char*, N>& names, size_t value) {
    // A value past the end, e.g. 12 with 11 names, is written as the JSON string "12" instead of
    // reading past the array.
    if (value >= N) {
        appendJsonString(out, QString::number(value));
        return;
    }
    out += u'"';
    out += QLatin1String(names[value]);
    out += u'"';
}

// The text before the first result character of the settings, or the whole line when it has none.
QStringView inputPart(const QString& line) {
    const qsizetype at = line.indexOf(AppOptions.ResultChar);
    return at < 0 ? QStringView(line) : QStringView(line).left(at);
}

// ", \"<prefix>Date\": ..., \"<prefix>Source\": ..." for converted amounts.
void appendRatesJson(QString& out, const TVRatesUse& rates, QLatin1String prefix) {
    // Nothing is added when no rates were used, so the date and source fields appear only on
    // converted amounts; the prefix "rates" gives "ratesDate" and "ratesSource".
    if (rates.isEmpty()) return;
    out += QLatin1String(", \"");
    out += prefix;
    out += QLatin1String("Date\": ");
    appendJsonString(out, rates.Date);
    out += QLatin1String(", \"");
    out += prefix;
    out += QLatin1String("Source\": ");
    appendJsonString(out, ratesSourceName(rates.Source));
}

void appendLineJson(QString& out, const QString& line, const TVRow* row) {
    // A line without a row, because rows were not kept or are fewer than the lines, is written
    // with an empty row's default values; the static empty row is built only once.
    static const TVRow empty;
    const TVRow& r = row ? *row : empty;
    out += QLatin1String("{\"line\": ");
    appendJsonString(out, line);
    out += QLatin1String(", \"input\": ");
    appendJsonString(out, inputPart(line));
    out += QLatin1String(", \"kind\": ");
    appendEnumName(out, inputKindNames, r.I_Kind);
    out += QLatin1String(", \"resultKind\": ");
    appendEnumName(out, resultKindNames, r.R_Kind);
    out += QLatin1String(", \"value\": ");
    appendJsonNumber(out, r.R_Value);
    out += QLatin1String(", \"unit\": ");
    appendJsonString(out, r.R_Unit);
    out += QLatin1String(", \"text\": ");
    appendJsonString(out, r.R_Text);
    appendRatesJson(out, r.R_Rates, QLatin1String("rates"));
    out += u'}';
}

// The lines are written into a buffer handed to the stream a large piece at
// a time.
void writeSheetJson(const CalculatedSheet& sheet, QTextStream& out) {
    // The buffer is handed to the stream and emptied each time it reaches 65536 characters, so
    // memory stays bounded however many lines a sheet has; the extra 4096 reserved leave room for
    // the line that crosses the threshold.
    constexpr qsizetype flushSize = qsizetype(1) << 16;
    QString json;
    json.reserve(flushSize + 4096);
    json += QLatin1String("    {\"name\": ");
    appendJsonString(json, sheet.name);
    json += QLatin1String(", \"hidden\": ");
    json += jsonBool(sheet.hidden);
    json += QLatin1String(", \"lines\": [");
    for (qsizetype i = 0; i < sheet.lines.size(); ++i) {
        // rows may be empty or shorter than lines, so each index is checked before it is used.
        const TVRow* row = size_t(i) < sheet.rows.size() ? &sheet.rows[size_t(i)] : nullptr;
        // No comma comes before the first line, and each line starts on its own indented row.
        json += QLatin1String(i ? ",\n      " : "\n      ");
        appendLineJson(json, sheet.lines[i], row);
        if (json.size() >= flushSize) {
            out << json;
            json.resize(0);
        }
    }
    // An empty sheet closes as "lines": []} on the same row.
    json += QLatin1String(sheet.lines.isEmpty() ? "]}" : "\n    ]}");
    out << json;
}

} // namespace

void writeCalculatedText(const CalculatedDocument& doc, QTextStream& out) {
    // A "[name]" heading is written only with two or more sheets, so a single sheet prints as its
    // bare lines.
    const bool named = doc.sheets.size() > 1;
    for (const CalculatedSheet& sheet : doc.sheets) {
        if (named) out << '[' << shownText(sheet.name) << "]\n";
        for (const QString& line : sheet.lines)
            out << shownText(line) << '\n';
    }
}

void writeRatesNotes(const CalculatedDocument& doc, QTextStream& err) {
    const bool named = doc.sheets.size() > 1;
    for (const CalculatedSheet& sheet : doc.sheets) {
        for (const auto& [index, rates] : sheet.otherDayRates) {
            err << "vexal-calc: ";
            if (named) err << '[' << shownText(sheet.name) << "] ";
            err << "line " << index + 1 << ": " << ratesUseNote(rates) << '\n';
        }
    }
    // The total gets a note only when its rates are of another day than the one asked for.
    if (doc.totalRates.otherDay())
        err << "vexal-calc: total: " << ratesUseNote(doc.totalRates) << '\n';
}

void writeCalculatedJson(const CalculatedDocument& doc, QTextStream& out) {
    out << "{\n  \"sheets\": [\n";
    for (size_t i = 0; i < doc.sheets.size(); ++i) {
        writeSheetJson(doc.sheets[i], out);
        // A comma follows every sheet except the last.
        out << (i + 1 < doc.sheets.size() ? ",\n" : "\n");
    }
    QString total = QStringLiteral("  ],\n  \"total\": ");
    appendJsonString(total, doc.total);
    appendRatesJson(total, doc.totalRates, QLatin1String("totalRates"));
    out << total << "\n}\n";
}

std::vector<TVOutputSheet> outputSheets(const CalculatedDocument& doc) {
    std::vector<TVOutputSheet> sheets;
    for (const CalculatedSheet& sheet : doc.sheets)
        sheets.push_back({sheet.name, sheet.hidden, sheet.lines, sheet.looks, sheet.rows});
    return sheets;
}

void writeCalculatedCsv(const CalculatedDocument& doc, QTextStream& out) {
    const std::vector<TVOutputSheet> sheets = outputSheets(doc);
    TVExportJob job;
    for (const TVOutputSheet& sheet : sheets)
        job.sheets.push_back(&sheet);
    job.allSheets = sheets.size() > 1;
    // A byte-order mark comes first, and each record then ends with CR LF.
    out << QChar(0xFEFF);
    for (const QString& record : CsvRecords(job, TVOutputSettings::fromOptions(AppOptions.Skin)))
        out << shownText(record) << "\r\n";
}
