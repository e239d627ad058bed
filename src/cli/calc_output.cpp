#include "cli/calc_output.h"

#include "cli/json_text.h"
#include "cli/shown_text.h"
#include "core/output/sheet_export.h"
#include "core/settings/app_options.h"

#include <array>

namespace {

const std::array<const char*, 11> inputKindNames = {
    "viEmpty", "viSheet",       "viGroup",      "viComment", "viCommand", "viConfig",
    "viTitle", "viDeclaration", "viExpression", "viFncDecl", "viChart",
};
const std::array<const char*, 4> resultKindNames = {"vrEmpty", "vrError", "vrValue",
                                                    "vrTotalValue"};

template <size_t N> QString enumName(const std::array<const char*, N>& names, size_t value) {
    return value < N ? QString::fromLatin1(names[value]) : QString::number(value);
}

QString inputPart(const QString& line) {
    const qsizetype at = line.indexOf(AppOptions.ResultChar);
    return at < 0 ? line : line.left(at);
}

// ", \"<prefix>Date\": ..., \"<prefix>Source\": ..." for converted amounts.
QString ratesJson(const TVRatesUse& rates, const char* prefix) {
    if (rates.isEmpty()) return {};
    return QStringLiteral(", \"%1Date\": %2, \"%1Source\": %3")
        .arg(QLatin1String(prefix), jsonString(rates.Date),
             jsonString(ratesSourceName(rates.Source)));
}

QString lineJson(const QString& line, const TVRow* row) {
    TVRow empty;
    const TVRow& r = row ? *row : empty;
    return QStringLiteral("{\"line\": %1, \"input\": %2, \"kind\": %3, \"resultKind\": %4, "
                          "\"value\": %5, \"unit\": %6, \"text\": %7%8}")
        .arg(jsonString(line), jsonString(inputPart(line)),
             jsonString(enumName(inputKindNames, r.I_Kind)),
             jsonString(enumName(resultKindNames, r.R_Kind)), jsonNumber(r.R_Value),
             jsonString(r.R_Unit), jsonString(r.R_Text), ratesJson(r.R_Rates, "rates"));
}

void writeSheetJson(const CalculatedSheet& sheet, QTextStream& out) {
    out << "    {\"name\": " << jsonString(sheet.name) << ", \"hidden\": " << jsonBool(sheet.hidden)
        << ", \"lines\": [";
    for (qsizetype i = 0; i < sheet.lines.size(); ++i) {
        const TVRow* row = size_t(i) < sheet.rows.size() ? &sheet.rows[size_t(i)] : nullptr;
        out << (i ? ",\n" : "\n") << "      " << lineJson(sheet.lines[i], row);
    }
    out << (sheet.lines.isEmpty() ? "]}" : "\n    ]}");
}

} // namespace

void writeCalculatedText(const CalculatedDocument& doc, QTextStream& out) {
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
    if (doc.totalRates.otherDay())
        err << "vexal-calc: total: " << ratesUseNote(doc.totalRates) << '\n';
}

void writeCalculatedJson(const CalculatedDocument& doc, QTextStream& out) {
    out << "{\n  \"sheets\": [\n";
    for (size_t i = 0; i < doc.sheets.size(); ++i) {
        writeSheetJson(doc.sheets[i], out);
        out << (i + 1 < doc.sheets.size() ? ",\n" : "\n");
    }
    out << "  ],\n  \"total\": " << jsonString(doc.total) << ratesJson(doc.totalRates, "totalRates")
        << "\n}\n";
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
    out << QChar(0xFEFF);
    for (const QString& record : CsvRecords(job, TVOutputSettings::fromOptions(AppOptions.Skin)))
        out << shownText(record) << "\r\n";
}
