// The names the document's own completion offers, with their values as the
// sheet shows them.
#include "core/base/text_lines.h"
#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/calc/line_classifier.h"
#include "core/calc/line_result.h"
#include "core/calc/used_files.h"
#include "core/library/completion_list.h"
#include "core/settings/app_options.h"

#include <QSet>

namespace {

// A result as a line shows it, without the result separator, the indicator
// and the blanks that line the column up.
QString valueOfResultText(const QString& result) {
    QString text = result;
    const qsizetype at = text.indexOf(AppOptions.ResultChar);
    if (at >= 0) text = text.mid(at + 1);
    const QString indicator = AppOptions.ResultInd.trimmed();
    text = text.trimmed();
    if (!indicator.isEmpty() && text.startsWith(indicator)) text = text.mid(indicator.size());
    return text.trimmed();
}

// A value the sheet holds but no line shows (a silent declaration, or one
// of a used file), formatted as a line would show it.
QString valueAsShown(double value, QString unit, const QString& text) {
    if (!text.isEmpty()) return valueOfResultText(textResultText(text));
    PercentMode percent = PercentMode::None;
    if (unit == u"%") {
        percent = PercentMode::Hundredths;
        unit.clear();
    }
    return valueOfResultText(numberResultText(value, unit, percent));
}

// A name's value where no line shows it: evaluated for the sheet, as a
// line naming it would be.
QString evaluatedValue(TVDocument& doc, int sheetIndex, const QString& name) {
    QString unit;
    QString text;
    const double value = doc.EvaluateRow(sheetIndex, QString(), name, unit, text, false,
                                         doc.PeriodStart(), 0, nullptr);
    return valueAsShown(value, unit, text);
}

// A line's analysis, its result taken off.
TVRow rowOf(const QString& shownLine) {
    TVRow row;
    classifyLine(lineInput(shownLine, AppOptions.ResultChar), false, row);
    return row;
}

// The used files the sheet reads: those of its own "use" lines and of the
// hidden sheets', which serve every sheet.
QSet<QString> usedFilesOf(const TVDocument& doc, int sheetIndex, const QStringList& shownLines) {
    QSet<QString> files;
    const auto take = [&files](const QString& line) {
        const TVRow row = rowOf(line);
        if (row.I_Kind == viCommand && !row.I_Expr.isEmpty()) files.insert(UsedFileId(row.I_Expr));
    };
    for (const QString& line : shownLines)
        take(line);
    for (int i = 0; i < doc.SheetsCount(); ++i)
        if (i != sheetIndex && doc.GetSheet(i)->HiddenFlag)
            for (const QString& line : doc.GetSheet(i)->lines())
                take(line);
    return files;
}

// The functions declared on the visible sheets other than this one: they
// belong to those sheets.
QSet<QString> functionsOfOtherSheets(const TVDocument& doc, int sheetIndex) {
    QSet<QString> names;
    for (int i = 0; i < doc.SheetsCount(); ++i) {
        const TVSheet* sheet = doc.GetSheet(i);
        if (i == sheetIndex || sheet->HiddenFlag || sheet->PlainText) continue;
        for (const QString& line : sheet->lines()) {
            const TVRow row = rowOf(line);
            if (row.I_Kind == viFncDecl)
                names.insert(row.I_Variable.section(u'(', 0, 0).trimmed().toLower());
        }
    }
    return names;
}

} // namespace

std::vector<TLocalName> localCompletionNames(TVDocument& doc, int sheetIndex,
                                             const QStringList& shownLines) {
    std::vector<TLocalName> names;
    QSet<QString> seen;
    QSet<QString> ownFunctions;
    // The last declaration of a name is the one in force below it.
    QHash<QString, qsizetype> lineOf;
    for (const QString& line : shownLines) {
        const TVRow row = rowOf(line);
        if (row.I_Kind == viFncDecl)
            ownFunctions.insert(row.I_Variable.section(u'(', 0, 0).trimmed().toLower());
        if (row.I_Kind != viDeclaration) continue;
        const qsizetype result = line.indexOf(AppOptions.ResultChar);
        const QString value = result >= 0 ? valueOfResultText(line.mid(result))
                                          : evaluatedValue(doc, sheetIndex, row.I_Variable);
        if (const auto at = lineOf.constFind(row.I_Variable); at != lineOf.constEnd()) {
            names[size_t(*at)].value = value;
            continue;
        }
        lineOf.insert(row.I_Variable, qsizetype(names.size()));
        seen.insert(row.I_Variable);
        names.push_back({row.I_Variable, value});
    }

    const QSet<QString> files = usedFilesOf(doc, sheetIndex, shownLines);
    const TVCache& used = doc.Cache();
    for (int i = 0; i < used.Count(); ++i) {
        const TVCacheItem& item = *used.Items(i);
        if (!files.contains(item.Source) || seen.contains(item.ID)) continue;
        seen.insert(item.ID);
        names.push_back({item.ID, evaluatedValue(doc, sheetIndex, item.ID)});
    }

    const QSet<QString> others = functionsOfOtherSheets(doc, sheetIndex);
    QSet<QString> functions;
    for (const QString& declared : UserFunctions) {
        const QString name = declared.section(u'=', 0, 0);
        const QString key = name.toLower();
        if (functions.contains(key) || (others.contains(key) && !ownFunctions.contains(key)))
            continue;
        functions.insert(key);
        names.push_back({name + QStringLiteral("()"), QString()});
    }
    return names;
}
