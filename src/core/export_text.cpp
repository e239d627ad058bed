// The plain formats of an export: aligned text and tab-separated values.
#include "core/sheet_export.h"

#include <QFileInfo>
#include <QRegularExpression>

// The suffix is lowercased, so "PDF" counts. A missing or unknown extension gives Csv.
TExportFormat ExportFormatOf(const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"html") return TExportFormat::Html;
    if (extension == u"pdf") return TExportFormat::Pdf;
    if (extension == u"rtf") return TExportFormat::Rtf;
    if (extension == u"txt") return TExportFormat::Txt;
    if (extension == u"xlsx") return TExportFormat::Xlsx;
    return TExportFormat::Csv;
}

// Only sheets that are not hidden count; two or more make a multi-sheet job.
bool isMultiSheet(const std::vector<const TVOutputSheet*>& sheets) {
    int visible = 0;
    for (const TVOutputSheet* sheet : sheets)
        if (!sheet->hidden) ++visible;
    return visible >= 2;
}

namespace {

// "Export all" puts each sheet under its name, after a line break when
// something was written before.
void appendSheetHeader(QString& text, const TVExportJob& job, const TVOutputSheet& sheet,
                       const QString& lineBreak) {
    if (!job.allSheets) return;
    if (!text.isEmpty()) text += lineBreak;
    // For a sheet named "Budget" this adds "Budget", a tab and two line breaks, after one more
    // break if text was already written.
    text +=
        CsvSafeLine(sheet.name, QStringLiteral("\t")) + QLatin1Char('\t') + lineBreak + lineBreak;
}

QString csvSafeCell(const QString& cell) {
    qsizetype first = 0;
    // Leading spaces are skipped, so " =1" is still caught. A cell whose first other character is
    // = + - @, tab or carriage return gets a leading apostrophe, unless the whole cell is a plain
    // number such as "-1 234,5".
    while (first < cell.size() && cell[first] == u' ')
        ++first;
    if (first == cell.size() || !QStringView(u"=+-@\t\r").contains(cell[first])) return cell;
    static const QRegularExpression plainNumber(
        QStringLiteral("^ *[+-]?[0-9][0-9 .,'\\x{00A0}\\x{202F}]*$"));
    if (plainNumber.match(cell).hasMatch()) return cell;
    return QLatin1Char('\'') + cell;
}

} // namespace

QByteArray ExportTxt(const TVExportJob& job, const TVOutputSettings& settings) {
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const TVOutputSheet* sheet : job.sheets) {
        appendSheetHeader(text, job, *sheet, crlf);
        // Every result starts in the column after the longest input.
        qsizetype width = 0;
        // indexOf gives -1 for lines without a result, so width starts at 0 and ends as the
        // largest marker position.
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

QString CsvSafeLine(const QString& line, const QString& separator) {
    QStringList cells = line.split(separator);
    for (QString& cell : cells)
        cell = csvSafeCell(cell);
    // Cells are split on separator but always joined with a tab, so the result marker becomes a
    // column break.
    return cells.join(QLatin1Char('\t'));
}

QByteArray ExportCsv(const TVExportJob& job, const TVOutputSettings& settings) {
    // The editor's lines are joined by line feeds, as its text is.
    const QString lf = QStringLiteral("\n");
    // The marker is the result character followed by the result indicator, and splitting removes
    // both.
    const QString marker = QString(settings.resultChar) + settings.resultInd;
    QString text;
    for (const TVOutputSheet* sheet : job.sheets) {
        appendSheetHeader(text, job, *sheet, lf);
        QStringList lines;
        for (const QString& line : sheet->lines)
            lines.append(CsvSafeLine(line, marker));
        text += lines.join(lf);
    }
    // The bytes EF BB BF are the UTF-8 byte order mark, placed before the text.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
