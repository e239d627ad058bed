// The spreadsheet export: the lines as rows of a workbook, totals as
// formulas, so the sheet still adds up when a number is changed in it.
#include "core/export_file.h"
#include "core/keywords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

constexpr int maxSheetNameLength = 31;
constexpr int maxFormulaArguments = 255;

// Worksheet names are at most 31 characters, without []:*?/\ and unique
// regardless of case.
QString worksheetName(const QString& name, int index, QSet<QString>& taken) {
    QString clean;
    for (QChar ch : name)
        clean += QStringLiteral("[]:*?/\\").contains(ch) || ch < u' ' ? QLatin1Char('_') : ch;
    clean = clean.trimmed().left(maxSheetNameLength);
    if (clean.isEmpty() || clean.startsWith(QLatin1Char('\'')))
        clean = QStringLiteral("Sheet%1").arg(index + 1);
    QString unique = clean;
    for (int n = 2; taken.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = clean.left(maxSheetNameLength - int(suffix.size())) + suffix;
    }
    taken.insert(unique.toLower());
    return unique;
}

// The document's rounding as a number format: its decimal places, or the
// number shown in thousands, millions or billions.
QString numberFormat() {
    const TRoundingKind kind = AppOptions.RoundingKind;
    if (kind >= rkDecimal1 && kind <= rkDecimal6)
        return QStringLiteral("#,##0.") + QString(int(kind), QLatin1Char('0'));
    if (kind == rkNoRounding) return QStringLiteral("General");
    const int scale = kind == rkThousands ? 1 : kind == rkMillions ? 2 : kind == rkBillions ? 3 : 0;
    return QStringLiteral("#,##0") + QString(scale, QLatin1Char(','));
}

const char* spreadsheetFunction(TTotalIdent kind) {
    switch (kind) {
    case tiTotal:
    case tiSum:
    case tiSubTotal:
    case tiSubSum:
        return "SUM";
    case tiAverage:
    case tiMean:
    case tiSubAverage:
    case tiSubMean:
        return "AVERAGE";
    case tiCount:
    case tiSubCount:
        return "COUNT";
    case tiMedian:
    case tiSubMedian:
        return "MEDIAN";
    case tiMinimum:
    case tiSubMinimum:
        return "MIN";
    case tiMaximum:
    case tiSubMaximum:
        return "MAX";
    case tiProduct:
    case tiSubProduct:
        return "PRODUCT";
    default:
        return nullptr;
    }
}

bool isValueRow(const TVRow& row) {
    return (row.I_Kind == viDeclaration || row.I_Kind == viExpression || row.I_Kind == viFncDecl) &&
           row.R_Kind == vrValue;
}

// The formula of a total line over the value rows it totals, found as the
// calculation finds them; empty when the line does more than the plain
// aggregate (a conversion, arithmetic after the keyword, mixed units), so
// the stored value stands alone.
QString totalFormula(const std::vector<TVRow>& rows, int line) {
    const TVRow& total = rows[size_t(line)];
    const QString expr = total.I_Expr.trimmed();
    if (expr.contains(QLatin1Char(' '))) return {};
    const TTotalIdent kind = StrToTotalIdent(expr);
    const char* function = spreadsheetFunction(kind);
    if (!function) return {};
    const bool sub = IsSubTotalExpr(expr);
    bool grouped = false;
    for (int i = 0; i < line; ++i)
        grouped = grouped || rows[size_t(i)].I_Kind == viGroup;
    grouped = sub && grouped;
    const bool unitless = kind == tiCount || kind == tiSubCount;
    QList<int> cells; // worksheet rows, 0-based, bottom up
    for (int i = line - 1; i >= 0; --i) {
        const TVRow& row = rows[size_t(i)];
        if (row.I_Kind == viEmpty && sub && !grouped) break;
        if (row.I_Kind == viGroup && sub) break;
        if (!isValueRow(row)) continue;
        if (!unitless && row.R_Unit != total.R_Unit) return {};
        cells.prepend(i);
    }
    if (cells.isEmpty()) return {};
    QStringList ranges;
    for (int k = 0; k < int(cells.size());) {
        int end = k;
        while (end + 1 < int(cells.size()) && cells[end + 1] == cells[end] + 1)
            ++end;
        ranges << (end == k ? QStringLiteral("B%1").arg(cells[k] + 1)
                            : QStringLiteral("B%1:B%2").arg(cells[k] + 1).arg(cells[end] + 1));
        k = end + 1;
    }
    if (ranges.size() > maxFormulaArguments) return {};
    return QStringLiteral("=%1(%2)").arg(QLatin1String(function), ranges.join(QLatin1Char(',')));
}

void writeSheet(lxw_worksheet* worksheet, const TVOutputSheet& sheet,
                const TVOutputSettings& settings, lxw_format* number, lxw_format* bold) {
    int widest = 10;
    for (int line = 0; line < int(sheet.lines.size()); ++line) {
        const QString& text = sheet.lines[line];
        const qsizetype tab = text.indexOf(settings.resultChar);
        const QString input = tab < 0 ? text : text.left(tab);
        widest = std::max(widest, int(std::min<qsizetype>(input.size(), 60)));
        const lxw_row_t r = lxw_row_t(line);
        if (!input.isEmpty())
            worksheet_write_string(worksheet, r, 0, input.toUtf8().constData(), nullptr);
        if (line >= int(sheet.rows.size()) || tab < 0) continue;
        const TVRow& row = sheet.rows[size_t(line)];
        if (row.R_Kind == vrValue || row.R_Kind == vrTotalValue) {
            const QString formula =
                row.R_Kind == vrTotalValue ? totalFormula(sheet.rows, line) : QString();
            if (formula.isEmpty())
                worksheet_write_number(worksheet, r, 1, row.R_Value, number);
            else
                worksheet_write_formula_num(worksheet, r, 1, formula.toUtf8().constData(), bold,
                                            row.R_Value);
            if (!row.R_Unit.isEmpty())
                worksheet_write_string(worksheet, r, 2, row.R_Unit.toUtf8().constData(), nullptr);
        } else {
            const QString result = resultTextOf(text, int(tab), settings.resultInd).trimmed();
            if (!result.isEmpty())
                worksheet_write_string(worksheet, r, 1, result.toUtf8().constData(), nullptr);
        }
    }
    worksheet_set_column(worksheet, 0, 0, widest + 2, nullptr);
    worksheet_set_column(worksheet, 1, 1, 16, nullptr);
}

} // namespace

bool ExportXlsx(const QString& target, const TVExportJob& job, const TVOutputSettings& settings,
                QString& error) {
    // Written into a private folder beside the target first, so a failure
    // leaves an existing file and nothing planted beside it is written
    // through.
    const QTemporaryDir side(sideFolderTemplate(target));
    const QString partial = side.filePath(QStringLiteral("workbook.xlsx"));
    lxw_workbook* workbook =
        side.isValid() ? workbook_new(QFile::encodeName(partial).constData()) : nullptr;
    if (!workbook) {
        error = QStringLiteral("cannot write %1").arg(target);
        return false;
    }
    lxw_format* number = workbook_add_format(workbook);
    format_set_num_format(number, numberFormat().toUtf8().constData());
    lxw_format* bold = workbook_add_format(workbook);
    format_set_num_format(bold, numberFormat().toUtf8().constData());
    format_set_bold(bold);
    QSet<QString> taken;
    for (int i = 0; i < int(job.sheets.size()); ++i) {
        const QString name = worksheetName(job.sheets[size_t(i)]->name, i, taken);
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.toUtf8().constData());
        if (worksheet) writeSheet(worksheet, *job.sheets[size_t(i)], settings, number, bold);
    }
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        error = QStringLiteral("cannot write %1: %2")
                    .arg(target, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    // rename() replaces the file or a link at the target's name, never what
    // a link points to.
    if (std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        error = QStringLiteral("cannot write %1").arg(target);
        return false;
    }
    return true;
}
