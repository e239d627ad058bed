// The plain formats of an export: aligned text, and comma-separated values
// that a spreadsheet reads as numbers.
#include "core/base/text_lines.h"
#include "core/output/sheet_export.h"
#include "core/settings/result_format.h"
#include "engine/date_arithmetic.h"
#include "engine/number_text.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

TExportFormat ExportFormatOf(const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"html") return TExportFormat::Html;
    if (extension == u"pdf") return TExportFormat::Pdf;
    if (extension == u"rtf") return TExportFormat::Rtf;
    if (extension == u"txt") return TExportFormat::Txt;
    if (extension == u"xlsx") return TExportFormat::Xlsx;
    return TExportFormat::Csv;
}

bool isMultiSheet(const std::vector<const TVOutputSheet*>& sheets) {
    int visible = 0;
    for (const TVOutputSheet* sheet : sheets)
        if (!sheet->hidden) ++visible;
    return visible >= 2;
}

namespace {

QString csvSafeCell(const QString& cell) {
    qsizetype first = 0;
    while (first < cell.size() && cell[first] == u' ')
        ++first;
    if (first == cell.size() || !QStringView(u"=+-@\t\r").contains(cell[first])) return cell;
    static const QRegularExpression plainNumber(
        QStringLiteral("^ *[+-]?[0-9][0-9 .,'\\x{00A0}\\x{202F}]*$"));
    if (plainNumber.match(cell).hasMatch()) return cell;
    return QLatin1Char('\'') + cell;
}

// "Export all" puts each sheet of a text file under its name, after a line
// break when something was written before.
void appendSheetHeader(QString& text, const TVExportJob& job, const TVOutputSheet& sheet,
                       const QString& lineBreak) {
    if (!job.allSheets) return;
    if (!text.isEmpty()) text += lineBreak;
    text += csvSafeCell(sheet.name) + QLatin1Char('\t') + lineBreak + lineBreak;
}

} // namespace

QByteArray ExportTxt(const TVExportJob& job, const TVOutputSettings& settings) {
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const TVOutputSheet* sheet : job.sheets) {
        appendSheetHeader(text, job, *sheet, crlf);
        // Every result starts in the column after the longest input.
        qsizetype width = 0;
        for (const QString& line : sheet->lines)
            width = std::max(width, line.indexOf(settings.resultChar));
        for (const QString& line : sheet->lines) {
            const qsizetype tab = line.indexOf(settings.resultChar);
            if (tab < 0) {
                text += line;
            } else {
                text += QStringView(line).left(tab);
                text += QString(width - tab, QLatin1Char(' '));
                text += QLatin1Char(' ');
                text += QStringView(line).mid(tab + 1);
            }
            text += crlf;
        }
    }
    return text.toUtf8();
}

namespace {

// A result shown as a percentage ("12.5%", "1 250%"): the number as the
// file writes numbers, still followed by "%", which a spreadsheet reads as
// a percentage. Empty when the text is no such number.
QString csvPercent(const QString& shown, const TVOutputSettings& settings, QChar decimal) {
    QString number;
    for (const QChar ch : QStringView(shown).chopped(1)) {
        if (ch == settings.decimalSeparator)
            number += decimal;
        else if (ch != settings.thousandSeparator && !ch.isSpace() && ch != u'\'')
            number += ch;
    }
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    return plain.match(number).hasMatch() ? number + QLatin1Char('%') : QString();
}

// The result and unit cells of a line that shows a result: a number as
// the file writes numbers with its unit apart, a date as yyyy-mm-dd, any
// other result (a text, an error) as it is shown.
void appendResultCells(QStringList& cells, const QString& shown, const TVRow* row,
                       const TVOutputSettings& settings, QChar decimal) {
    const bool number = row && (row->R_Kind == vrValue || row->R_Kind == vrTotalValue) &&
                        std::isfinite(row->R_Value);
    if (number && row->R_Unit == kDateUnit) {
        const QDate date = ResultDate(row->R_Value);
        if (date.isValid()) {
            cells << date.toString(Qt::ISODate) << QString();
            return;
        }
    } else if (number && shown.endsWith(QLatin1Char('%'))) {
        const QString percent = csvPercent(shown, settings, decimal);
        if (!percent.isEmpty()) {
            cells << percent << QString();
            return;
        }
    } else if (number) {
        QString text = formatNumber(row->R_Value);
        text.replace(QLatin1Char('.'), decimal);
        cells << text << row->R_Unit;
        return;
    }
    cells << csvSafeCell(shown) << QString();
}

// A cell as RFC 4180 writes it: in double quotes, its own doubled, when it
// holds the separator, a quote or a line break.
QString csvField(const QString& cell, QChar separator) {
    if (!cell.contains(separator) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\r')) && !cell.contains(QLatin1Char('\n')))
        return cell;
    return QLatin1Char('"') + QString(cell).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString csvRecord(const QStringList& cells, QChar separator) {
    QStringList quoted;
    for (const QString& cell : cells)
        quoted << csvField(cell, separator);
    return quoted.join(separator);
}

} // namespace

QStringList CsvRecords(const TVExportJob& job, const TVOutputSettings& settings) {
    const bool decimalComma = settings.decimalSeparator == u',';
    const QChar separator = QLatin1Char(decimalComma ? ';' : ',');
    const QChar decimal = QLatin1Char(decimalComma ? ',' : '.');
    const QStringList empty = {QString(), QString(), QString()};
    QStringList records;
    for (const TVOutputSheet* sheet : job.sheets) {
        if (job.allSheets) {
            // Each sheet under its name, the sheets apart by an empty row.
            if (!records.isEmpty()) records << csvRecord(empty, separator);
            records << csvRecord({csvSafeCell(sheet->name), QString(), QString()}, separator)
                    << csvRecord(empty, separator);
        }
        for (int i = 0; i < int(sheet->lines.size()); ++i) {
            const QString& line = sheet->lines[i];
            const qsizetype tab = line.indexOf(settings.resultChar);
            QStringList cells = {csvSafeCell(lineInput(line, settings.resultChar))};
            if (tab < 0) {
                cells << QString() << QString();
            } else {
                const TVRow* row =
                    size_t(i) < sheet->rows.size() ? &sheet->rows[size_t(i)] : nullptr;
                const QString shown = resultTextOf(line, int(tab), settings.resultInd).trimmed();
                appendResultCells(cells, shown, row, settings, decimal);
            }
            records << csvRecord(cells, separator);
        }
    }
    return records;
}

QByteArray ExportCsv(const TVExportJob& job, const TVOutputSettings& settings) {
    QString text;
    for (const QString& record : CsvRecords(job, settings))
        text += record + QLatin1String("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
