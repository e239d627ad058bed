// The spreadsheet export: the lines as rows of a workbook, totals as
// formulas, so the sheet still adds up when a number is changed in it.
#include "core/base/keywords.h"
#include "core/output/export_file.h"
#include "core/settings/result_format.h"
#include "engine/date_arithmetic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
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

// The user's date format (QDate's codes) in the codes of a spreadsheet's
// number formats: the day, month and year codes in lower case, all other
// characters literal. Without a day, month or year in it, yyyy-mm-dd.
QString dateNumberFormat(const QString& qtFormat) {
    QString out;
    bool hasCode = false;
    const auto literal = [&out](QChar ch) {
        if (ch != u' ' && ch != u'-') out += QLatin1Char('\\');
        out += ch;
    };
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar ch = qtFormat[i];
        if (ch == u'd' || ch == u'M' || ch == u'y') {
            out += ch.toLower();
            hasCode = true;
        } else if (ch == u'\'') {
            // 'text' is literal text, '' a quote.
            if (i + 1 < qtFormat.size() && qtFormat[i + 1] == u'\'') {
                literal(qtFormat[++i]);
                continue;
            }
            for (++i; i < qtFormat.size() && qtFormat[i] != u'\''; ++i)
                literal(qtFormat[i]);
        } else {
            literal(ch);
        }
    }
    return hasCode ? out : QStringLiteral("yyyy-mm-dd");
}

// The first serial on which a spreadsheet's dates and this program's agree:
// the spreadsheet counts a 29 February 1900 that never was, so they agree
// from 1 March 1900 on.
constexpr double firstSharedDateSerial = 61;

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

// The cell formats of the results.
struct ResultFormats {
    lxw_format* number;
    lxw_format* total;
    lxw_format* date;
    lxw_format* percent;
};

void writeSheet(lxw_worksheet* worksheet, const TVOutputSheet& sheet,
                const TVOutputSettings& settings, const ResultFormats& formats) {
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
        const bool value = row.R_Kind == vrValue || row.R_Kind == vrTotalValue;
        if (value && row.R_Unit == kDateUnit) {
            // A date is its serial with a date format, so the spreadsheet
            // shows it as a date and can count with it; a day before the
            // serials agree is written as text.
            const QDate date = ResultDate(row.R_Value);
            if (date.isValid() && row.R_Value >= firstSharedDateSerial)
                worksheet_write_number(worksheet, r, 1, std::floor(row.R_Value), formats.date);
            else if (date.isValid())
                worksheet_write_string(worksheet, r, 1,
                                       date.toString(Qt::ISODate).toUtf8().constData(), nullptr);
        } else if (value) {
            const QString formula =
                row.R_Kind == vrTotalValue ? totalFormula(sheet.rows, line) : QString();
            // A result shown as a percentage keeps its "%" (0.05 shows 5.00%).
            const bool percent =
                resultTextOf(text, int(tab), settings.resultInd).trimmed().endsWith(u'%');
            if (formula.isEmpty())
                worksheet_write_number(worksheet, r, 1, row.R_Value,
                                       percent ? formats.percent : formats.number);
            else
                worksheet_write_formula_num(worksheet, r, 1, formula.toUtf8().constData(),
                                            formats.total, row.R_Value);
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
    const ResultFormats formats = {workbook_add_format(workbook), workbook_add_format(workbook),
                                   workbook_add_format(workbook), workbook_add_format(workbook)};
    format_set_num_format(formats.percent, (numberFormat() + u'%').toUtf8().constData());
    format_set_num_format(formats.number, numberFormat().toUtf8().constData());
    format_set_num_format(formats.total, numberFormat().toUtf8().constData());
    format_set_bold(formats.total);
    format_set_num_format(formats.date, dateNumberFormat(settings.dateFormat).toUtf8().constData());
    QSet<QString> taken;
    for (int i = 0; i < int(job.sheets.size()); ++i) {
        const QString name = worksheetName(job.sheets[size_t(i)]->name, i, taken);
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.toUtf8().constData());
        if (worksheet) writeSheet(worksheet, *job.sheets[size_t(i)], settings, formats);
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
