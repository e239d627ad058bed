/*
 * Finds a calculated sheet, checks the requested line against both its rows and its lines, then
 * builds LineDependencies from the rows and writes the line, its inputs and its dependents, each
 * passed through shownText.
 */
#include "cli/explain_output.h"

#include "cli/shown_text.h"
#include "core/calc/line_dependencies.h"

#include <vector>

namespace {

// Returns the first sheet that has rows and whose name matches, or the first sheet with rows when
// the name is empty; a sheet with no rows is never returned, even when its name matches.
const CalculatedSheet* sheetNamed(const CalculatedDocument& doc, const QString& name) {
    for (const CalculatedSheet& sheet : doc.sheets)
        if (!sheet.rows.empty() && (name.isEmpty() || sheet.name == name)) return &sheet;
    return nullptr;
}

void writeLines(const char* heading, const std::vector<int>& lines, const CalculatedSheet& sheet,
                QTextStream& out) {
    out << heading << '\n';
    if (lines.empty()) out << "  none\n";
    for (int index : lines)
        out << "  line " << index + 1 << ": " << shownText(sheet.lines[index]) << '\n';
}

} // namespace

bool writeLineExplanation(const CalculatedDocument& doc, const QString& sheetName, int line,
                          QTextStream& out, QString& error) {
    const CalculatedSheet* sheet = sheetNamed(doc, sheetName);
    if (!sheet) {
        error = sheetName.isEmpty() ? QStringLiteral("the document has no calculated sheet")
                                    : QStringLiteral("no sheet is named %1").arg(sheetName);
        return false;
    }
    const int index = line - 1;
    if (index < 0 || index >= int(sheet->rows.size()) || index >= sheet->lines.size()) {
        error = QStringLiteral("the sheet has no line %1").arg(line);
        return false;
    }
    const LineDependencies dependencies(sheet->rows);
    out << "line " << line << ": " << shownText(sheet->lines[index]) << '\n';
    writeLines("inputs:", dependencies.inputsOf(index), *sheet, out);
    writeLines("dependents:", dependencies.dependentsOf(index), *sheet, out);
    return true;
}
