/*
 * Turns a calculated document into the sheets the writers take, and the writers' settings into one
 * value. CalculateOutputSheets recalculates every sheet through a TVCapturingEditor, which has no
 * window and keeps the rows and coloured runs each calculation gives, then packs them with the
 * sheet's name, hidden flag and lines into a TVOutputSheet. TVOutputSettings::fromOptions copies
 * the process-wide AppOptions into a value, so the writers need not read the globals.
 * ReadCharFormat, htmlEscape, outputBaseName and resultTextOf are small helpers shared by the
 * writers.
 */
#include "core/output/sheet_output.h"

#include "core/calc/document.h"
#include "core/calc/recalc_document.h"
#include "core/calc/row_list.h"
#include "core/lang/lang_consts.h"

#include <QFileInfo>
#include <memory>

TVOutputSettings::TVOutputSettings() {
    // Entry 0 stays empty because total kinds count from 1, so the loop fills each of 1..18 with
    // its language text.
    for (size_t i = 1; i < totalTexts.size(); ++i)
        totalTexts[i] = LangTotalText(int(i));
}

TVOutputSettings TVOutputSettings::fromOptions(const TAppSkin& skin) {
    TVOutputSettings settings;
    settings.resultChar = AppOptions.ResultChar;
    settings.resultInd = AppOptions.ResultInd;
    settings.alignRight = AppOptions.ResultTabAlignRight;
    settings.totalsBold = AppOptions.TotalsBold;
    // An empty language code falls back to "en", so the writers always get a code to put in the
    // page.
    settings.langCode = AppOptions.LangCode.isEmpty() ? QStringLiteral("en") : AppOptions.LangCode;
    settings.decimalSeparator = AppOptions.RegionalSettings.DecimalSeparator;
    settings.thousandSeparator = AppOptions.RegionalSettings.ThousandSeparator;
    settings.dateFormat = AppOptions.RegionalSettings.ShortDateFormat;
    settings.fontName = AppOptions.FontName;
    settings.fontSize = AppOptions.FontSize;
    settings.skin = skin;
    return settings;
}

QString TVCharFormat::colorText() const {
    return colorToWebColor(color);
}

QString TVCharFormat::styleClass() const {
    // Both classes are joined by a space so that one class attribute can carry them.
    if (bold && italic) return QStringLiteral("fb fi");
    if (bold) return QStringLiteral("fb");
    if (italic) return QStringLiteral("fi");
    return {};
}

TVCharFormat ReadCharFormat(const TVOutputSheet& sheet, int line, int column,
                            const TAppSkin& skin) {
    TVCharFormat format{skin.plainText, false, false};
    // A line past the end of looks, for example in a sheet calculated without a document to colour
    // by, gets the default look instead of an out-of-range read.
    if (line < 0 || line >= int(sheet.looks.size())) return format;
    for (const LineSpan& span : sheet.looks[line]) {
        // Runs are half-open and the first covering run wins: a run with start 4 and length 3
        // covers columns 4, 5 and 6, and column 7 falls outside it.
        if (column >= span.start && column < span.start + span.length)
            return {skinColor(skin, span.color), span.bold, span.italic};
    }
    return format;
}

QString htmlEscape(const QString& text) {
    QString result;
    // About an eighth more room is reserved for the entities. This is only a capacity hint, so
    // longer results are still correct.
    result.reserve(text.size() + text.size() / 8);
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'&':
            result += QLatin1String("&amp;");
            break;
        case u'<':
            result += QLatin1String("&lt;");
            break;
        case u'>':
            result += QLatin1String("&gt;");
            break;
        case u'"':
            result += QLatin1String("&quot;");
            break;
        default:
            result += ch;
        }
    }
    return result;
}

QString outputBaseName(const QString& fileName, const QString& proposedName,
                       const QString& fallback) {
    // fileName is tried first, then proposedName. A name whose base is empty, such as a bare
    // folder path, is skipped. "report.tar.gz" gives "report.tar", since only the last suffix is
    // cut.
    for (const QString& name : {fileName, proposedName}) {
        const QString base = QFileInfo(name).completeBaseName();
        if (!name.isEmpty() && !base.isEmpty()) return base;
    }
    return fallback;
}

QString resultTextOf(const QString& line, int tab, const QString& resultInd) {
    // tab is the index of the result character. For "2+3\t= 5" with tab 3, this gives "= 5", and
    // the next line strips "= " to leave "5".
    QString result = line.mid(tab + 1);
    if (!resultInd.isEmpty() && result.startsWith(resultInd)) result.remove(0, resultInd.size());
    return result;
}

TVCapturingEditor::TVCapturingEditor(const QStringList& lines, bool keepRows,
                                     TVDocument* lookDocument, int sheetIndex)
    : TextLinesEditor(lines), FKeepRows(keepRows || lookDocument), FLookDocument(lookDocument),
      FSheetIndex(sheetIndex) {
}

void TVCapturingEditor::rowsCalculated(const TVRowList& rows) {
    FRows.clear();
    // Both lists are cleared on each call, so a repeated calculation does not pile up entries. The
    // other-day rates are gathered before the keepRows check, so they are filled even when rows
    // are not kept.
    FOtherDayRates.clear();
    for (int i = 0; i < rows.count(); ++i)
        if (rows.row(i).R_Rates.otherDay()) FOtherDayRates.emplace_back(i, rows.row(i).R_Rates);
    if (!FKeepRows) return;
    FRows.reserve(size_t(rows.count()));
    for (int i = 0; i < rows.count(); ++i)
        FRows.push_back(rows.row(i));
    if (!FLookDocument) return;
    // The words are those the sheet sees when it is the one shown.
    const int active = FLookDocument->ActiveSheetIndex();
    // The sheet is made the active one only while it is coloured, and the earlier active sheet is
    // restored afterwards, so the document's shown sheet does not change.
    FLookDocument->SetActiveSheetIndex(FSheetIndex);
    // The colouring reads TotalsBold and ResultChar from AppOptions, not from a TVOutputSettings.
    FLooks = SheetLineColors(FLookDocument, lines(), FRows, AppOptions.TotalsBold,
                             AppOptions.ResultChar);
    FLookDocument->SetActiveSheetIndex(active);
}

std::vector<TVOutputSheet> CalculateOutputSheets(TVDocument& doc) {
    // There is one slot per sheet. A slot stays null when RecalcEachSheet never asks for that
    // index, and that sheet then keeps its stored lines with no rows or looks.
    std::vector<std::unique_ptr<TVCapturingEditor>> editors(size_t(doc.SheetsCount()));
    RecalcEachSheet(&doc, [&](int i) {
        editors[size_t(i)] =
            std::make_unique<TVCapturingEditor>(doc.GetSheet(i)->lines(), true, &doc, i);
        return editors[size_t(i)].get();
    });
    std::vector<TVOutputSheet> sheets;
    for (int i = 0; i < doc.SheetsCount(); ++i) {
        TVSheet& sheet = *doc.GetSheet(i);
        TVOutputSheet shown{doc.sheetName(i), sheet.HiddenFlag, sheet.lines(), {}, {}};
        if (TVCapturingEditor* editor = editors[size_t(i)].get()) {
            shown.lines = editor->lines();
            // Rows and looks are moved out of the editors, which are destroyed when the function
            // returns.
            shown.rows = std::move(editor->rows());
            shown.looks = std::move(editor->looks());
        }
        sheets.push_back(std::move(shown));
    }
    return sheets;
}
