#pragma once

#include "core/base/text_lines_editor.h"
#include "core/calc/row.h"
#include "core/output/line_colors.h"
#include "core/settings/app_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One sheet as the editor shows it after its calculation: the lines with
// their results, the coloured runs of each line and the rows they came from.
struct TVOutputSheet {
    QString name;
    bool hidden = false;
    QStringList lines;
    QVector<QVector<LineSpan>> looks; // per line; no runs is the editor's default look
    std::vector<TVRow> rows;          // per line; empty for a plain-text sheet
};

// What the writers take from the settings: the results column, the font,
// the colours, and the display texts of the total keywords.
struct TVOutputSettings {
    QChar resultChar = QChar('\t');
    QString resultInd = QStringLiteral("= ");
    bool alignRight = true;
    bool totalsBold = true;
    QString langCode = QStringLiteral("en");
    // The user's number and date forms, as results show them.
    QChar decimalSeparator = QChar('.');
    QChar thousandSeparator;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString fontName = QStringLiteral("Consolas");
    int fontSize = 11;
    TAppSkin skin;
    // Indexed by the total kind 1..18 (entry 0 unused).
    std::array<QString, 19> totalTexts;

    TVOutputSettings();
    // The current settings, with the colours of the given skin.
    static TVOutputSettings fromOptions(const TAppSkin& skin);
};

// The look of one character as the editor draws it.
struct TVCharFormat {
    TColor color = 0;
    bool bold = false;
    bool italic = false;
    // "#RRGGBB".
    QString colorText() const;
    // "fb fi", "fb", "fi" or empty.
    QString styleClass() const;
    bool operator==(const TVCharFormat&) const = default;
};

// The look of the character at column of line, in the colours of skin: the
// run that covers it, else the editor's default text (plainText, normal).
TVCharFormat ReadCharFormat(const TVOutputSheet& sheet, int line, int column, const TAppSkin& skin);

// "&", "<", ">" and the double quote as HTML entities.
QString htmlEscape(const QString& text);

// A document's base name for the files made from it: the file name without
// folder and extension, else the proposed name, else the fallback.
QString outputBaseName(const QString& fileName, const QString& proposedName,
                       const QString& fallback);

// What follows the result tab of a line, without the result indicator.
QString resultTextOf(const QString& line, int tab, const QString& resultInd);

class TVDocument;

// An editor without a window that keeps what a calculation of its sheet
// gives: the rows, and with a document to colour by, the runs of every line
// as the window colours the sheet it has just calculated and shows.
class TVCapturingEditor : public TextLinesEditor {
public:
    TVCapturingEditor(const QStringList& lines, bool keepRows, TVDocument* lookDocument,
                      int sheetIndex);
    void rowsCalculated(const TVRowList& rows) override;
    std::vector<TVRow>& rows() { return FRows; }
    QVector<QVector<LineSpan>>& looks() { return FLooks; }
    // The lines (index, rates) converted with rates of another day than the
    // one asked for; gathered whether or not the rows are kept.
    std::vector<std::pair<int, TVRatesUse>>& otherDayRates() { return FOtherDayRates; }

private:
    std::vector<std::pair<int, TVRatesUse>> FOtherDayRates;
    bool FKeepRows;
    TVDocument* FLookDocument;
    int FSheetIndex;
    std::vector<TVRow> FRows;
    QVector<QVector<LineSpan>> FLooks;
};

// Every sheet of the document calculated in turn, as the window shows it.
std::vector<TVOutputSheet> CalculateOutputSheets(TVDocument& doc);
