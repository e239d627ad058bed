// The HTML export: a table of the lines in the colours the editor gives them.
#include "core/output/sheet_export.h"

namespace {

// A line whose first character is this one is drawn as two thin rules in the group colour, and one
// starting with singleSeparator as a single rule. In both cases the rest of that line's text is
// not written.
const QChar doubleSeparator(0x2550);
const QChar singleSeparator(0x2014);

// An empty class yields no attribute at all, so the tag carries only its inline style.
QString classAttribute(const QString& styleClass) {
    return styleClass.isEmpty() ? QString() : QStringLiteral("class=\"%1\"").arg(styleClass);
}

// Opens the page up to an open tbody of a three-column table: input, result indicator and result.
// The language, title and font name are escaped before they go into attributes and CSS. td.alr,
// which the result cell uses, aligns left or right by alignRight. ExportHtml closes the table and
// the page.
QString pageHead(const TVExportJob& job, const TVOutputSettings& settings) {
    return QStringLiteral("<!DOCTYPE html><html lang=\"") + htmlEscape(settings.langCode) +
           QStringLiteral("\"><head><title>") + htmlEscape(job.title) +
           QStringLiteral("</title><meta charset=\"utf-8\"><style>body {font-family:\"") +
           htmlEscape(settings.fontName) +
           // The editor's font may be one this computer lacks: a monospace
           // face of the system then keeps the columns.
           QStringLiteral("\", ui-monospace, \"DejaVu Sans Mono\", \"Liberation Mono\", "
                          "monospace; font-size:") +
           QString::number(settings.fontSize) +
           QStringLiteral("pt} table {border-collapse:collapse;} td {padding:.18rem} "
                          "td.alr {text-align: ") +
           (settings.alignRight ? QStringLiteral("right") : QStringLiteral("left")) +
           QStringLiteral("} .fb {font-weight:bold;} .fi {font-style:italic;} </style></head>"
                          "<body><table><col /><col /><col /><tbody>");
}

// The runs of equal look of [0, end) of a line.
void appendRuns(QString& html, const TVOutputSheet& sheet, int line, int end,
                const TAppSkin& skin) {
    const QString& text = sheet.lines[line];
    int start = 0;
    // Each pass reads the format at start and extends next while the following characters read the
    // same, so every span is a maximal run. For "a+1", where a, + and 1 each look different, three
    // spans come out; for "abc" in one look, one span.
    while (start < end) {
        const TVCharFormat format = ReadCharFormat(sheet, line, start, skin);
        int next = start + 1;
        while (next < end && ReadCharFormat(sheet, line, next, skin) == format)
            ++next;
        html += QStringLiteral("<span style=\"color: ") + format.colorText() +
                QStringLiteral("\" ") + classAttribute(format.styleClass()) + QLatin1Char('>') +
                htmlEscape(text.mid(start, next - start)) + QStringLiteral("</span>");
        start = next;
    }
}

void appendLine(QString& html, const TVOutputSheet& sheet, int line,
                const TVOutputSettings& settings) {
    const QString& text = sheet.lines[line];
    const QString groupColor = colorToWebColor(settings.skin.group);
    html += QStringLiteral("<tr>");
    // An empty line still gets a row holding a non-breaking space, so it keeps its height in the
    // table.
    if (text.isEmpty()) {
        html += QStringLiteral("<td colspan=\"3\">&nbsp;</td>");
    } else if (text.front() == doubleSeparator) {
        html += QStringLiteral("<tr><td colspan=\"3\" style=\"height:0.2em;border-bottom:1px "
                               "solid ") +
                groupColor +
                QStringLiteral("\"></td></tr><tr><td colspan=\"3\" style=\"height:2px;"
                               "padding-top:0; padding-bottom:0; border-bottom:1px solid ") +
                groupColor +
                QStringLiteral("\"></td></tr><tr><td colspan=\"3\" "
                               "style=\"height:0.2em;\"></td></tr>");
    } else if (text.front() == singleSeparator) {
        html += QStringLiteral("<tr><td colspan=\"3\" style=\"height:0.2em;border-bottom:1px "
                               "solid ") +
                groupColor +
                QStringLiteral("\"></td></tr><tr><td colspan=\"3\" "
                               "style=\"height:0.2em;\"></td></tr>");
    } else {
        // Without the result character, the input cell spans all three columns and its runs cover
        // the whole line. With it, the runs cover only [0, tab) and two more cells follow.
        const int tab = int(text.indexOf(settings.resultChar));
        html += tab >= 0 ? QStringLiteral("<td>") : QStringLiteral("<td colspan=\"3\">");
        appendRuns(html, sheet, line, tab >= 0 ? tab : int(text.size()), settings.skin);
        html += QStringLiteral("</td>");
        if (tab >= 0) {
            // The look of the character two past the result character stands for the whole result:
            // the indicator cell and the result cell both take its colour and class.
            const TVCharFormat format = ReadCharFormat(sheet, line, tab + 2, settings.skin);
            const QString styleClass = format.styleClass();
            html += QStringLiteral("<td ") + classAttribute(styleClass) +
                    QStringLiteral(" style=\"color:") + format.colorText() + QStringLiteral("\">") +
                    htmlEscape(settings.resultInd) + QStringLiteral("</td><td class=\"alr ") +
                    styleClass + QStringLiteral("\" style=\"color:") + format.colorText() +
                    QStringLiteral("\">") +
                    htmlEscape(resultTextOf(text, tab, settings.resultInd)) +
                    QStringLiteral("</td>");
        }
    }
    html += QStringLiteral("</tr>");
}

} // namespace

QByteArray ExportHtml(const TVExportJob& job, const TVOutputSettings& settings) {
    const QString spacer = QStringLiteral("<tr><td colspan=\"3\">&nbsp;</td></tr>");
    const QString titleColor = colorToWebColor(settings.skin.activeSheet);
    QString html = pageHead(job, settings);
    bool first = true;
    for (const TVOutputSheet* sheet : job.sheets) {
        // With several sheets, each one gets a bordered title row in the active-sheet colour and a
        // spacer row after it, plus one before it unless it comes first. first turns false after
        // the first sheet either way.
        if (job.multiSheet) {
            if (!first) html += spacer;
            html += QStringLiteral("<tr><td colspan=\"3\" style=\"font-weight:600;border:1px "
                                   "solid ") +
                    titleColor + QStringLiteral(";color:") + titleColor + QStringLiteral("\">") +
                    htmlEscape(sheet->name) + QStringLiteral("</td></tr>") + spacer;
        }
        first = false;
        for (int line = 0; line < int(sheet->lines.size()); ++line)
            appendLine(html, *sheet, line, settings);
    }
    html += QStringLiteral("</tbody></table></body></html>");
    // Encoded as UTF-8 to match the charset that the page head declares.
    return html.toUtf8();
}
