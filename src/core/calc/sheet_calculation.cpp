#include "core/calc/sheet_calculation.h"

#include "core/base/iso_date.h"
#include "core/base/text_lines.h"
#include "core/calc/calc_formula.h"
#include "core/calc/calc_today.h"
#include "core/calc/config_lines.h"
#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/calc/line_classifier.h"
#include "core/calc/line_result.h"
#include "core/calc/operator_spacing.h"
#include "core/calc/row_list.h"
#include "core/calc/totals.h"
#include "core/settings/app_options.h"
#include "core/settings/typed_dates.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

QStringList SheetHeaderNames;

namespace {

const QString genericError = QStringLiteral("!ERR");
const QString notFoundError = QStringLiteral("!FND");

// A line's input: everything before the first result separator, without the
// blanks that stood before it.
void removeResult(QString& line) {
    if (line.contains(AppOptions.ResultChar)) line = lineInput(line, AppOptions.ResultChar);
}

// The kind of result a line's text makes, as writeResult shows it: an
// error, a text, or nothing for the generic error.
void classifyResult(TVRow& row, const QString& text) {
    if (row.R_Kind == vrEmpty || text.isEmpty()) return;
    row.R_Kind = text.startsWith(u'!') && text != genericError ? vrError : vrEmpty;
    row.R_Text = text == genericError ? QString() : text;
}

// One run of CalculateSheet: the flags and the caret it was given.
class SheetCalculation {
public:
    SheetCalculation(TVDocument& doc, int sheetIndex, TVRowList& rows, bool writeBack,
                     bool declareOnly, bool trackWidest, QString& widest, int& caretCol,
                     int caretLine)
        : FDoc(doc), FSheetIndex(sheetIndex), FRows(rows), FWriteBack(writeBack),
          FDeclareOnly(declareOnly), FTrackWidest(trackWidest), FWidest(widest),
          FCaretCol(caretCol), FCaretLine(caretLine) {}

    void calculateLine(QStringList& lines, int index);

private:
    QString useFile(const QString& raw, TVRow& row, QString& line);
    QString evaluate(TVRow& row, PercentMode& percent);
    bool isPlainWordsHeading(const TVRow& row) const;
    QString writeResult(const QString& input, TVRow& row, const QString& text, PercentMode percent,
                        QString& line);
    void trackWidest(const QString& input) {
        if (FTrackWidest && input.size() > FWidest.size()) FWidest = input;
    }

    TVDocument& FDoc;
    const int FSheetIndex;
    TVRowList& FRows;
    const bool FWriteBack, FDeclareOnly, FTrackWidest;
    QString& FWidest;
    int& FCaretCol;
    const int FCaretLine;
};

void SheetCalculation::calculateLine(QStringList& lines, int index) {
    const bool caretLine = index == FCaretLine;
    auto row = std::make_unique<TVRow>();
    const QString raw = lines[index];
    const QString classified = classifyLine(raw, caretLine && FCaretCol == 1, *row);
    if (classified != raw) lines[index] = classified;

    QString text;
    switch (row->I_Kind) {
    case viSheet: {
        const QString s = raw.trimmed();
        SheetHeaderNames.append(s.mid(1, s.size() - 2));
        break;
    }
    case viCommand:
        text = useFile(raw, *row, lines[index]);
        break;
    case viConfig:
        if (raw.contains(u'=')) ApplyConfig(&FDoc, row->I_Variable, row->I_Expr);
        break;
    case viTitle:
    case viDeclaration:
    case viExpression:
    case viFncDecl: {
        PercentMode percent = PercentMode::None;
        text = evaluate(*row, percent);
        if (!FWriteBack) {
            // Unwritten sheets keep what their lines are as well: a failed
            // line is an error to the totals and references that meet it.
            classifyResult(*row, text);
            break;
        }
        QString input = raw;
        if (AppOptions.AutoSrcFormat && !raw.contains(QLatin1String("date("), Qt::CaseInsensitive))
            input = spaceOperators(raw, *row, caretLine ? &FCaretCol : nullptr);
        text = writeResult(input, *row, text, percent, lines[index]);
        break;
    }
    default:
        break;
    }
    FRows.append(text, std::move(row));
}

// A "use" line: the declarations of the named file join the document's.
QString SheetCalculation::useFile(const QString& raw, TVRow& row, QString& line) {
    QString error;
    if (AppOptions._CodeComplVisible || FDoc.LoadUsedFile(row.I_Expr, &error)) return {};
    row.R_Kind = vrError;
    row.R_Text = error.isEmpty() ? notFoundError : QStringLiteral("!ERR: ") + error;
    if (!FWriteBack) return {};
    trackWidest(raw);
    const QString text = textResultText(row.R_Text);
    line = raw + text;
    return text;
}

// A declared variable, or a parameter of a declared function, named like a
// unit, currency or function: the reason it cannot be used, else empty.
QString nameClashOf(const TVRow& row) {
    if (row.I_Kind == viDeclaration) return declaredNameClash(row.I_Variable);
    if (row.I_Kind != viFncDecl) return {};
    const qsizetype open = row.I_Variable.indexOf(u'(');
    const qsizetype close = row.I_Variable.lastIndexOf(u')');
    if (open < 0 || close < open) return {};
    // sum(a, b) = a * b would never be called: the built-in sum answers.
    if (const QString clash = declaredFunctionNameClash(row.I_Variable.left(open));
        !clash.isEmpty())
        return clash;
    for (const QString& parameter : row.I_Variable.mid(open + 1, close - open - 1).split(u',')) {
        const QString clash = declaredNameClash(parameter);
        if (!clash.isEmpty()) return clash;
    }
    return {};
}

// Words alone that did not calculate and name nothing the user declared:
// "rent" that fails because its declaration does is an error, not a heading.
bool SheetCalculation::isPlainWordsHeading(const TVRow& row) const {
    if (row.I_Kind != viExpression || !isWordsAlone(row) || IsTotalExpr(row.I_Expr)) return false;
    static const QRegularExpression words(QStringLiteral("[A-Za-z_]\\w*"));
    for (auto it = words.globalMatch(row.I_Expr); it.hasNext();) {
        const QString word = it.next().captured();
        for (int i = 0; i < FRows.count(); ++i)
            if (std::as_const(FRows).row(i).I_Kind == viDeclaration &&
                std::as_const(FRows).row(i).I_Variable == word)
                return false; // declared above, and failed there
        PVCacheItem item = nullptr;
        for (int s = std::min(FSheetIndex, FDoc.SheetsCount() - 1); s >= 0; --s)
            if (FDoc.GetSheet(s)->Cache.FindItem(word, FDoc.PeriodStart(), 0, item)) return false;
        if (FDoc.Cache().FindItem(word, FDoc.PeriodStart(), 0, item)) return false;
    }
    return true;
}

namespace {

// "1200 CZK in EUR on 2023-11-20": a conversion that ends in "on" and a day
// (typed, or written in words) is calculated with the rates of that day, as
// under a reference date. The expression without the clause and the day, or
// false when the line ends in no such clause.
bool splitConversionDay(const QString& expr, QString& rest, TDateTime& day) {
    static const QRegularExpression clause(
        QStringLiteral("^(.*\\s(?:in|to)\\s.*\\S)\\s+on\\s+(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!expr.contains(QLatin1String(" on "), Qt::CaseInsensitive)) return false;
    const QRegularExpressionMatch m = clause.match(expr);
    if (!m.hasMatch()) return false;
    const QString date = rewriteDatesInWords(m.captured(2));
    if (date.size() != 10 || typedDateLengthAt(date, 0) != 10) return false;
    day = readIsoDate(date, 0);
    if (day == 0) return false;
    rest = m.captured(1);
    return true;
}

} // namespace

// Evaluates an analysed line; returns the text or error of the result,
// empty for a number.
QString SheetCalculation::evaluate(TVRow& row, PercentMode& percent) {
    QString text;
    TDateTime period = FDoc.PeriodStart();
    QString expr = row.I_Expr;
    if (row.R_Kind == vrValue) splitConversionDay(row.I_Expr, expr, period);
    TVRatesUse& rates = FDoc.Rates().lineUse();
    rates = {};
    // The conversions of the line note their rates as they are made.
    struct TakeRates {
        TVRatesUse& from;
        TVRow& row;
        ~TakeRates() { row.R_Rates = std::exchange(from, {}); }
    } takeRates{rates, row};
    if (const QString clash = nameClashOf(row); !clash.isEmpty()) {
        // Refused on its own line: every later use would read the unit,
        // currency or function instead.
        row.R_Kind = vrValue;
        return clash;
    }
    if (row.R_Kind == vrValue) {
        row.R_Value = FDoc.EvaluateRow(FSheetIndex, row.I_Variable, expr, row.R_Unit, text,
                                       FDeclareOnly, period, 0, &FRows);
        if (text.startsWith(u'!') && isPlainWordsHeading(row)) {
            // "Groceries for the week": a heading, which starts a block for
            // the totals below it as a "#" line does.
            row.I_Kind = viGroup;
            row.R_Kind = vrEmpty;
            row.R_Value = 0;
            row.R_Unit.clear();
            return {};
        }
        // Shown as a percentage only where the whole expression is one:
        // 15% and 15% + 5%, not 850 + 15%.
        if (row.R_Unit == u"%") {
            percent = PercentMode::Hundredths;
            row.R_Unit.clear();
        } else if (row.I_Comment.endsWith(u'%')) {
            percent = PercentMode::AsIs;
        }
    } else if (row.R_Kind == vrTotalValue) {
        row.R_Value =
            ComputeTotal(row.I_Expr, row.R_Unit, text, &FRows, period, 0, &FDoc, FSheetIndex);
        if (row.R_Unit == u"%") {
            percent = PercentMode::AsIs;
            row.R_Unit.clear();
        } else if (row.I_Expr.endsWith(u'%')) {
            percent = PercentMode::Hundredths;
        }
    } else if (row.I_Kind == viDeclaration) {
        // A silent declaration is evaluated only when a line uses it.
        QString unit;
        FDoc.EvaluateRow(FSheetIndex, row.I_Variable, row.I_Expr, unit, text, true, period, 0,
                         &FRows);
        text.clear();
    } else if (row.I_Kind == viFncDecl && FormulaPool) {
        FormulaPool->AddFunction(row.I_Variable + u'=' + row.I_Expr);
    }
    return text;
}

// Writes the result after the input: a text, an error or the formatted
// number; the generic error shows nothing. Returns the result part.
QString SheetCalculation::writeResult(const QString& input, TVRow& row, const QString& text,
                                      PercentMode percent, QString& line) {
    line = input;
    if (row.R_Kind == vrEmpty) return {};
    if (text != genericError) trackWidest(input);
    QString shown;
    if (text == genericError) {
        row.R_Kind = vrEmpty;
        row.R_Text.clear();
        return {};
    }
    if (!text.isEmpty()) {
        row.R_Kind = text.startsWith(u'!') ? vrError : vrEmpty;
        row.R_Text = text;
        shown = textResultText(text);
    } else {
        shown = numberResultText(row.R_Value, row.R_Unit, percent);
    }
    line += shown;
    return shown;
}

} // namespace

void CalculateSheet(TVDocument* ADoc, int ASheetIndex, QStringList& ALines, TVRowList& ARows,
                    bool AWriteBack, bool ADeclareOnly, bool ATrackWidest, QString& AWidestLine,
                    int& ACaretCol, int& ACaretLine) {
    if (!ADoc) return;
    const TVSheet* sheet = ADoc->GetSheet(ASheetIndex);
    if (sheet && sheet->PlainText) return;
    AWidestLine.clear();
    if (ASheetIndex == 0)
        ADoc->SetPeriodStart(ADoc->RefDate() != 0 ? ADoc->RefDate() : calcTodayDate());
    for (QString& line : ALines)
        removeResult(line);
    ARows.clear();
    SheetCalculation calculation(*ADoc, ASheetIndex, ARows, AWriteBack, ADeclareOnly, ATrackWidest,
                                 AWidestLine, ACaretCol, ACaretLine);
    for (int i = 0; i < ALines.size(); ++i)
        calculation.calculateLine(ALines, i);
}
