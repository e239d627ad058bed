// The printed page: the lines simplified for reading, each piece of text
// marked with the class of its role.
#include "core/output/print_page.h"

#include "core/base/keywords.h"
#include "engine/file_utils.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A line whose first character is doubleSeparator prints as three double-underline rows; a line
// starting with singleSeparator prints as two underline rows.
const QChar doubleSeparator(0x2550);
const QChar singleSeparator(0x2014);
// Kinds 1 to lastTotalKind are searched, so index 0 of TotalIdentNames is never matched. Kinds up
// to lastGrandTotalKind count as grand totals and the higher ones as subtotals.
constexpr int lastTotalKind = 18;
constexpr int lastGrandTotalKind = 9;

// The total keywords as whole words in any case, so a name such as
// "accounts" is not taken for "count".
const QRegularExpression& totalPattern(int kind) {
    // The patterns are built once, on the first call, one for each name in TotalIdentNames and in
    // the same order, so a kind is used directly as an index.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> list;
        for (const QString& name : TotalIdentNames)
            list.emplace_back(QStringLiteral("(?<![A-Za-z0-9_])%1(?![A-Za-z0-9_])")
                                  .arg(QRegularExpression::escape(name)),
                              QRegularExpression::CaseInsensitiveOption);
        return list;
    }();
    return patterns[size_t(kind)];
}

// The total kind named in the text, tried from the last to the first; 0 for none.
int totalKindIn(const QString& text) {
    // Because the search runs downward, the highest-numbered kind wins when a text names several.
    for (int kind = lastTotalKind; kind >= 1; --kind)
        if (text.contains(totalPattern(kind))) return kind;
    return 0;
}

QString replaceTotalKeyword(QString text, const TVOutputSettings& settings) {
    const int kind = totalKindIn(text);
    // Every whole-word match of that one kind is replaced by the caption at the same index of
    // totalTexts. Other total words in the text stay as they are.
    if (kind > 0) text.replace(totalPattern(kind), settings.totalTexts[size_t(kind)]);
    return text;
}

// "row-total" or "row-subtotal" for a total line, from its text part: what
// follows a title, without a comment.
QString rowClassOf(const QString& textPart) {
    // For "Net: total", indexOf gives 3 and mid(4) keeps " total". Without a colon, indexOf gives
    // -1 and mid(0) keeps the whole text.
    QString text = textPart.mid(textPart.indexOf(QLatin1Char(':')) + 1);
    const qsizetype comment = text.indexOf(QLatin1String("//"));
    if (comment >= 0) text.truncate(comment);
    const int kind = totalKindIn(text.trimmed().toLower());
    if (kind == 0) return {};
    return kind <= lastGrandTotalKind ? QStringLiteral("row-total")
                                      : QStringLiteral("row-subtotal");
}

bool isBlankLine(const QString& trimmed) {
    // Lines opening with these marks or with "cfg." or "use " print as an empty blank cell, with
    // none of their text.
    for (const char* start : {"&", "'", "//", "/*"})
        if (trimmed.startsWith(QLatin1String(start))) return true;
    const QString head = trimmed.left(4);
    return head == u"cfg." || head == u"use ";
}

bool isFunctionDeclaration(const QString& trimmed) {
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    const qsizetype paren = trimmed.indexOf(QLatin1Char('('));
    // For "f(x) = x*2", paren is 1 and eq is 5, so the head "f(x)" goes to IsFunctionHead. A line
    // with "=" at position 0 or "(" only after the "=" is not a declaration.
    return eq > 0 && paren >= 0 && paren < eq && IsFunctionHead(trimmed.left(eq).trimmed());
}

struct PrintRun {
    QString cls;
    QString text;
};

// Each character before end is classed by its own char format through printClassOf. Neighbouring
// characters of the same class join one run, so "ab+" with classes variable, variable, operator
// gives two runs.
QVector<PrintRun> printRuns(const TVOutputSheet& sheet, int line, int end,
                            const TVOutputSettings& settings) {
    const QString& text = sheet.lines[line];
    QVector<PrintRun> runs;
    for (int i = 0; i < end; ++i) {
        const QString cls =
            printClassOf(ReadCharFormat(sheet, line, i, settings.skin), text, settings);
        if (runs.isEmpty() || runs.last().cls != cls) runs.append({cls, QString()});
        runs.last().text += text[i];
    }
    return runs;
}

QString span(const QString& cls, const QString& text) {
    return QStringLiteral("<span class=\"") + cls + QStringLiteral("\">") + htmlEscape(text) +
           QStringLiteral("</span>");
}

// The spans of a text part: a title alone, a declaration's variable alone,
// no trailing comment, a group's text without its "#".
QString textSpans(const QVector<PrintRun>& runs, bool totalRow, const TVOutputSettings& settings) {
    QString html;
    for (int k = 0; k < int(runs.size()); ++k) {
        const PrintRun& run = runs[k];
        const bool last = k + 1 == int(runs.size());
        if (run.cls == u"row-title") {
            // A title run loses its last character, and nothing after the title is printed.
            html += span(run.cls, run.text.chopped(1));
            break;
        }
        // A comment run is dropped only when it is the last run; comments between other runs are
        // printed.
        if (last && run.cls == u"comment") break;
        if (last && (run.cls == u"group" || run.cls == u"group-info")) {
            // A final group run loses its first character and surrounding spaces.
            html += span(run.cls, run.text.mid(1).trimmed());
            break;
        }
        html += span(run.cls, totalRow ? replaceTotalKeyword(run.text, settings) : run.text);
        // In a declaration such as "a = 5", printing stops after the variable run "a" when the
        // next run is an operator starting with "=".
        if (run.cls == u"variable" && !last && runs[k + 1].cls == u"operator" &&
            runs[k + 1].text.startsWith(QLatin1Char('=')))
            break;
    }
    return html;
}

QString resultClassOf(const QString& result, const TVCharFormat& format, const QString& line) {
    // For example, a bold result "12" on a line containing "sub" gets "subtotal". A plain "!err"
    // gets "error". A plain value gets an empty class after the trim.
    QString cls = result.startsWith(QLatin1Char('!')) ? QStringLiteral("error") : QString();
    if (format.bold)
        cls += line.contains(QLatin1String("sub")) ? QStringLiteral(" subtotal")
                                                   : QStringLiteral(" total");
    return cls.trimmed();
}

QString lineCells(const TVOutputSheet& sheet, int line, const TVOutputSettings& settings) {
    const QString& text = sheet.lines[line];
    const QString trimmed = text.trimmed();
    const QString blank = QStringLiteral("<td colspan=\"2\" class=\"blank\"></td>");
    // An all-space line gives one two-column cell holding a non-breaking space, while marked lines
    // give an empty blank cell.
    if (trimmed.isEmpty()) return QStringLiteral("<td colspan=\"2\" class=\"empty\">&nbsp;</td>");
    if (isBlankLine(trimmed)) return blank;
    if (text.front() == doubleSeparator)
        return QStringLiteral("<tr><td colspan=\"2\" class=\"underline-double-before\"></td></tr>"
                              "<tr><td colspan=\"2\" class=\"underline-double\"></td></tr>"
                              "<tr><td colspan=\"2\" class=\"underline-double-after\"></td></tr>");
    if (text.front() == singleSeparator)
        return QStringLiteral("<tr><td colspan=\"2\" class=\"underline\"></td></tr>"
                              "<tr><td colspan=\"2\" class=\"underline-after\"></td></tr>");
    // The result character splits the line into its text part and its result. When it is missing,
    // tab is -1 and the whole line is text.
    const int tab = int(text.indexOf(settings.resultChar));
    // A function declaration without a result prints as a blank cell.
    if (tab < 0 && isFunctionDeclaration(trimmed)) return blank;
    QString html;
    QString rowClass;
    if (tab >= 0) {
        rowClass = rowClassOf(text.left(tab));
        html = QStringLiteral("<td class=\"row") +
               (rowClass.isEmpty() ? QString() : QLatin1Char(' ') + rowClass) +
               QStringLiteral("\">");
    } else {
        QString cls = QStringLiteral("row-no-result");
        if (text.startsWith(QLatin1Char('#'))) {
            // A group line right below another line starting with "#" is classed as group info,
            // not as a new group.
            const bool afterGroup = line > 0 && sheet.lines[line - 1].startsWith(QLatin1Char('#'));
            cls = afterGroup ? QStringLiteral("row-group-info") : QStringLiteral("row-group");
        }
        html = QStringLiteral("<td colspan=\"2\" class=\"") + cls + QStringLiteral("\">");
    }
    // Only the text before the result character is turned into runs.
    const auto runs = printRuns(sheet, line, tab >= 0 ? tab : int(text.size()), settings);
    html += textSpans(runs, !rowClass.isEmpty(), settings) + QStringLiteral("</td>");
    if (tab >= 0) {
        const QString result = resultTextOf(text, tab, settings.resultInd).trimmed();
        // The result's look is read two characters past the result character.
        const TVCharFormat format = ReadCharFormat(sheet, line, tab + 2, settings.skin);
        QString cls =
            settings.alignRight ? QStringLiteral("align-right") : QStringLiteral("align-left");
        if (!rowClass.isEmpty()) cls += QLatin1Char(' ') + rowClass;
        // For example, a right-aligned grand total row with a bold result gives "align-right
        // row-total total".
        cls += QLatin1Char(' ') + resultClassOf(result, format, text);
        html += QStringLiteral("<td class=\"result ") + cls.trimmed() + QStringLiteral("\">") +
                htmlEscape(result) + QStringLiteral("</td>");
    }
    return html;
}

} // namespace

QString printClassOf(const TVCharFormat& format, const QString& line,
                     const TVOutputSettings& settings) {
    const bool group = line.startsWith(QLatin1Char('#'));
    // Italic wins over bold, so an italic bold run is still "comment". Bold runs are split by
    // group line, the totalsBold setting and "sub" in the line.
    if (format.italic) return QStringLiteral("comment");
    if (format.bold) {
        if (group) return QStringLiteral("group");
        if (!settings.totalsBold) return QStringLiteral("text-bold");
        return line.contains(QLatin1String("sub")) ? QStringLiteral("subtotal")
                                                   : QStringLiteral("total");
    }
    if (group) return QStringLiteral("group-info");
    const TAppSkin& skin = settings.skin;
    // The first entry with an equal colour wins, so when two roles share a skin colour the earlier
    // class is used. A colour matching no entry gives an empty class.
    const std::pair<TColor, const char*> classes[] = {
        {skin.plainText, "number"},    {skin.sheet, "sheet-title"}, {skin.group, "group-info"},
        {skin.comment, "comment"},     {skin.command, "command"},   {skin.config, "config"},
        {skin.normalOp, "operator"},   {skin.title, "row-title"},   {skin.variable, "variable"},
        {skin.funcId, "function"},     {skin.exprUnit, "unit"},     {skin.smartOp, "operator-2"},
        {skin.appFont, "text-normal"}, {skin.resError, "error"},    {skin.resValue, "value"}};
    for (const auto& [color, cls] : classes)
        if (format.color == color) return QString::fromLatin1(cls);
    return {};
}

QString PrintRows(const std::vector<const TVOutputSheet*>& sheets, bool multiSheet,
                  const TVOutputSettings& settings) {
    QString rows;
    bool first = true;
    for (const TVOutputSheet* sheet : sheets) {
        // With several sheets, each sheet after the first gets a spacer row, then every sheet gets
        // a row with its escaped name and a row after it.
        if (multiSheet) {
            if (!first)
                rows +=
                    QStringLiteral("<tr><td colspan=\"2\" class=\"sheet-before\">&nbsp;</td></tr>");
            rows += QStringLiteral("<tr><td colspan=\"2\" class=\"sheet\">") +
                    htmlEscape(sheet->name) +
                    QStringLiteral("</td></tr><tr><td colspan=\"2\" "
                                   "class=\"sheet-after\">&nbsp;</td></tr>");
        }
        first = false;
        // Each line becomes its own table row, ending with CR LF.
        for (int line = 0; line < int(sheet->lines.size()); ++line)
            rows += QStringLiteral("<tr>") + lineCells(*sheet, line, settings) +
                    QStringLiteral("</tr>\r\n");
    }
    return rows;
}

QString pageColorProperties(const TPrintColors& colors) {
    // Each pair becomes a CSS custom property named after the class it colours, so the template
    // can refer to, for example, var(--comment).
    const std::pair<const char*, TColor> properties[] = {{"paper", colors.paper},
                                                         {"text", colors.plainText},
                                                         {"sheet", colors.sheet},
                                                         {"sheet-line", colors.sheetLine},
                                                         {"group-title", colors.groupTitle},
                                                         {"group-info", colors.groupInfo},
                                                         {"separator", colors.group},
                                                         {"comment", colors.comment},
                                                         {"command", colors.command},
                                                         {"config", colors.config},
                                                         {"operator", colors.normalOp},
                                                         {"operator-2", colors.smartOp},
                                                         {"variable", colors.variable},
                                                         {"function", colors.funcId},
                                                         {"unit", colors.exprUnit},
                                                         {"error", colors.resError}};
    QString css;
    for (const auto& [name, color] : properties)
        css += QStringLiteral("--%1: %2; ").arg(QLatin1String(name), colorToWebColor(color));
    css += QStringLiteral("--sheet-line-width: %1px; --font: %2;")
               .arg(colors.sheetLineWidth)
               .arg(colors.font);
    return css;
}

QString PrintPage(const QString& pageTemplate, const QString& title, const QString& rows,
                  const TVOutputSettings& settings, const TPrintColors& colors) {
    // With no template the rows are returned bare, without title, language or colours.
    if (pageTemplate.isEmpty()) return rows;
    // The template is cut at its {content} marks first, so that braces in
    // the title or the document stay text.
    QStringList parts = pageTemplate.split(QStringLiteral("{content}"));
    for (QString& part : parts) {
        part.replace(QLatin1String("{colors}"), pageColorProperties(colors));
        part.replace(QLatin1String("{lang}"), htmlEscape(settings.langCode));
        part.replace(QLatin1String("{title}"), htmlEscape(title));
    }
    // The rows go in at every {content} mark: a template with two marks shows them twice, and one
    // with no mark shows none.
    return parts.join(rows);
}

QString ReadPrintTemplate(const QString& skinsFolder, const QString& printSkin) {
    QString text;
    const QString own = skinsFolder + printSkin + QStringLiteral(".html");
    // The print skin's own template is used only when its name is non-empty, holds no "/", and the
    // file exists and reads. The folder is joined directly to the name, so it must end with a
    // separator.
    if (!printSkin.isEmpty() && !printSkin.contains(QLatin1Char('/')) && QFile::exists(own) &&
        ReadTextFile(own, text, true))
        return text;
    text.clear();
    // Otherwise the Light.html template of the same folder is read.
    ReadTextFile(skinsFolder + QStringLiteral("Light.html"), text, true);
    return text;
}
