// Sheets calculated the way the window shows them: lines classified,
// evaluated through the document and written back with their results.
#include "core/base/text_lines_editor.h"
#include "core/calc/calc_today.h"
#include "core/calc/document.h"
#include "core/calc/line_dependencies.h"
#include "core/calc/recalc_document.h"
#include "core/calc/row_list.h"
#include "core/calc/sheet_calculation.h"
#include "core/money/exchange_rates.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/host.h"
#include "engine/ini_file.h"
#include "engine/work_budget.h"
#include "qt_print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The editor of the shown sheet, keeping the rows of its last calculation.
class SheetEditor : public TextLinesEditor {
public:
    using TextLinesEditor::TextLinesEditor;
    void rowsCalculated(const TVRowList& rows) override {
        calculated.clear();
        for (int i = 0; i < rows.count(); ++i)
            calculated.push_back(rows.row(i));
    }
    std::vector<TVRow> calculated;
};

// The data folder of the build with its units and currencies, loaded once;
// each test starts from the default options with fixed separators.
class SheetCalculation : public testing::Test {
protected:
    static void SetUpTestSuite() {
        QTemporaryDir settings;
        loadReadOnlyAppOptions(VEXAL_BIN_DIR "/vexal-calc", settings.filePath("vexal.ini"),
                               IniFile());
        loaded = AppOptions;
    }
    void SetUp() override {
        AppOptions = loaded;
        AppOptions.RegionalSettings.DecimalSeparator = u'.';
        AppOptions.RegionalSettings.ThousandSeparator = u' ';
        AppOptions.ResultTabAlignRight = false;
        setCalcToday(QDate(2024, 3, 6));
        setRatesToday(QDate(2024, 3, 6));
        setRatesOffline(true);
    }
    void TearDown() override {
        setCalcToday(QDate());
        setRatesToday(QDate());
    }

    // Calculates lines as the shown sheet of the document's sheet `index`.
    QStringList show(const QStringList& lines, int index = 0, EditorState caret = {}) {
        while (doc.SheetsCount() <= index)
            doc.AddSheet();
        editor.setLines(lines);
        editor.restoreState(caret);
        doc.Cache().Clear();
        RecalcDocument(&doc, &editor, rmAllSheetsToCurrent, index);
        return editor.lines();
    }
    const TVRow& row(int i) const { return editor.calculated.at(size_t(i)); }

    static inline TAppOptions loaded;
    TVDocument doc;
    SheetEditor editor;
};

TEST_F(SheetCalculation, DeclarationsExpressionsAndTheirResults) {
    const QStringList shown = show({
        "x = 5",
        "&y = 2",
        "x * y",
        "z =",
        "f(a, b) = a * b",
        "f(2, 3) + x",
        "5 = 5",
        "Rent: 800",
        "Costs: // per year",
        "4 * (2",
    });
    EXPECT_EQ(shown[0], "x = 5\t= 5.00");
    EXPECT_EQ(shown[1], "&y = 2");
    EXPECT_EQ(shown[2], "x * y\t= 10.00");
    EXPECT_EQ(row(3).I_Kind, viDeclaration);
    EXPECT_EQ(shown[4], "f(a, b) = a * b");
    EXPECT_EQ(shown[5], "f(2, 3) + x\t= 11.00");
    EXPECT_EQ(row(6).I_Kind, viExpression);
    EXPECT_EQ(row(6).R_Value, 1);
    EXPECT_EQ(shown[7], "Rent: 800\t= 800.00");
    EXPECT_EQ(row(7).I_Title, "Rent:");
    EXPECT_EQ(shown[8], "Costs: // per year");
    EXPECT_EQ(row(8).I_Kind, viTitle);
    EXPECT_EQ(shown[9], "4 * (2\t= !EXP )");
    EXPECT_EQ(row(9).R_Kind, vrError);
    EXPECT_EQ(row(9).R_Text, "!EXP )");
}

TEST_F(SheetCalculation, OldResultsAndTextAfterATabAreRemoved) {
    const QStringList shown = show({"2 + 3\t= 99 km", "7  \tjunk", "\t= 1"});
    EXPECT_EQ(shown, QStringList({"2 + 3\t= 5.00", "7\t= 7.00", ""}));
}

TEST_F(SheetCalculation, ErrorsAndTextResultsShowTheirText) {
    const QStringList shown = show({"nope + 1", "t = 'a' @ 'b'", "1 2"});
    EXPECT_EQ(shown[0], "nope + 1\t= !DEF: nope");
    EXPECT_EQ(row(0).R_Kind, vrError);
    EXPECT_EQ(row(0).R_Text, "!DEF: nope");
    EXPECT_EQ(shown[1], "t = 'a' @ 'b'\t= ab");
    EXPECT_EQ(row(1).R_Kind, vrEmpty);
    EXPECT_EQ(row(1).R_Text, "ab");
    EXPECT_TRUE(shown[2].startsWith("1 2\t= !ERR: "));
    EXPECT_EQ(row(2).R_Kind, vrError);
}

TEST_F(SheetCalculation, PercentResults) {
    const QStringList shown = show({
        "20%",
        "tax = 12.5%",
        "200 * tax",
        "15 // growth in %",
        "10% + 5",
        "0.5 * 2 // not a percentage",
    });
    EXPECT_EQ(shown[0], "20%\t= 20%");
    EXPECT_EQ(shown[1], "tax = 12.5%\t= 12.50%");
    EXPECT_EQ(shown[2], "200 * tax\t= 25.00");
    EXPECT_EQ(shown[3], "15 // growth in %\t= 15%");
    EXPECT_EQ(shown[4], "10% + 5\t= 5.10");
    EXPECT_EQ(shown[5], "0.5 * 2 // not a percentage\t= 1.00");
}

TEST_F(SheetCalculation, TotalsAndLineReferences) {
    const QStringList shown = show({"10", "20", "  SubTotal  ", "5", "total", "~1 + ~~1"});
    EXPECT_EQ(row(2).I_Kind, viExpression);
    EXPECT_EQ(row(2).R_Kind, vrTotalValue);
    EXPECT_EQ(shown[2], "  SubTotal  \t= 30.00");
    EXPECT_EQ(shown[4], "total\t= 35.00");
    EXPECT_EQ(shown[5], "~1 + ~~1\t= 45.00");
    // The status bar adds every value line: 10, 20, 5 and 45.
    EXPECT_EQ(doc.CurrentTotal(), "80.00");
}

TEST_F(SheetCalculation, StatusBarTotal) {
    show({"1 EUR", "2 EUR"});
    EXPECT_EQ(doc.CurrentTotal(), "3.00 EUR");
    doc.SetShowTotal(tiCount);
    show({"1 EUR", "2 EUR", "'x'"});
    EXPECT_EQ(doc.CurrentTotal(), "2.00");
    show({"1 EUR", "2 EUR", "x"}); // a word alone is a heading: passed over
    EXPECT_EQ(doc.CurrentTotal(), "2.00");
    show({"1 EUR", "2 EUR", "x * 2"}); // "!DEF: x" in a calculation is an error
    EXPECT_EQ(doc.CurrentTotal(), "!ERR: Line 3 has an error");
    doc.SetShowTotal(tiNone);
    show({"1"});
    EXPECT_EQ(doc.CurrentTotal(), "");
    doc.SetShowTotal(tiTotal);
    show({"2", "1 EUR"});
    EXPECT_EQ(doc.CurrentTotal(), "!ERR: Units mismatch");
}

// Words alone that do not calculate are a heading: no result, no error,
// and a block for the subtotals below it as a "#" line makes one.
TEST_F(SheetCalculation, HeadingsInPlainWordsStartBlocks) {
    const QStringList shown =
        show({"Groceries for the week", "12 EUR", "8 EUR", "", "3 EUR", "subtotal",
              "Trip to Prague", "100 EUR", "subtotal", "rent = 1 / 0", "rent", "nope + 1"});
    EXPECT_EQ(shown[0], "Groceries for the week");
    EXPECT_EQ(row(0).I_Kind, viGroup);
    EXPECT_EQ(row(0).R_Kind, vrEmpty);
    // The block reaches up to the heading, across the empty line.
    EXPECT_EQ(shown[5], "subtotal\t= 23.00 EUR");
    EXPECT_EQ(shown[6], "Trip to Prague");
    EXPECT_EQ(shown[8], "subtotal\t= 100.00 EUR");
    // A declared name that fails, and a word with operators, stay errors.
    EXPECT_EQ(row(10).R_Kind, vrError);
    EXPECT_EQ(shown[11], "nope + 1\t= !DEF: nope");
}

TEST_F(SheetCalculation, SeparatorsAreTypedAndWidened) {
    AppOptions.ResultTabAlignRight = true;
    const QStringList shown = show({"--", "1234", "=", "", "---"}, 0, {2, 1, 0, 0});
    for (int i : {0, 2, 4}) {
        EXPECT_EQ(row(i).I_Kind, viComment) << i;
        EXPECT_EQ(row(i).R_Value, 1) << i;
    }
    // Tab stop 64 points leaves 5 characters of input, and the result
    // "\t= 1 234.00    " takes 15.
    EXPECT_EQ(shown[0], QString(20, QChar(0x2014)));
    EXPECT_EQ(shown[2], QString(20, QChar(0x2550)));
    EXPECT_EQ(shown[4], QString(20, QChar(0x2014)));
}

TEST_F(SheetCalculation, RightAlignedResultsLineUp) {
    AppOptions.ResultTabAlignRight = true;
    const QStringList shown = show({"2", "1000 EUR", "x = 3 // %"});
    EXPECT_EQ(shown, QStringList({"2\t=     2.00    ", "1000 EUR\t= 1 000.00 EUR",
                                  "x = 3 // %\t=       3%    "}));
    // The widest input, 10 characters of 8 pixels, is 60 points.
    EXPECT_EQ(editor.tabStops(), QList<int>({92}));
}

TEST_F(SheetCalculation, OperatorSpacingKeepsTheCaretInPlace) {
    AppOptions.AutoSrcFormat = true;
    const QStringList shown = show({"a=1", "a>=1+2", "date('2024-01-02')-1"}, 0, {1, 6, 0, 0});
    EXPECT_EQ(shown[0], "a = 1\t= 1.00");
    EXPECT_EQ(shown[1], "a >= 1 + 2\t= 0.00");
    EXPECT_EQ(shown[2].left(20), "date('2024-01-02')-1");
    EXPECT_EQ(editor.state().CaretLine, 1);
    EXPECT_EQ(editor.state().CaretColumn, 10);
}

TEST_F(SheetCalculation, UseAndConfigurationLines) {
    AppOptions.FolderLibrary = QStringLiteral("/no/such/library/");
    QStringList shown = show({"use no-such-file", "nope * 2"});
    EXPECT_EQ(shown[0], "use no-such-file\t= !FND");
    EXPECT_EQ(row(0).R_Kind, vrError);
    EXPECT_EQ(shown[1], "nope * 2\t= !DEF: nope");

    AppOptions._CodeComplVisible = true;
    shown = show({"use no-such-file"});
    EXPECT_EQ(shown[0], "use no-such-file");
    EXPECT_EQ(row(0).R_Kind, vrEmpty);
}

TEST_F(SheetCalculation, ConfigurationLinesMoveTheReferenceDate) {
    doc.SetRefDate(encodeDate(QDate(2023, 1, 1)));
    doc.AddSheet();
    doc.GetSheet(0)->setLines({"refDateYear()", "cfg.ref-date=2021-06-30", "refDateYear()"});
    const QStringList shown = show({"refDateYear()"}, 1);
    EXPECT_EQ(shown[0], "refDateYear()\t= 2 021.00");
    EXPECT_EQ(row(0).I_Kind, viExpression);

    // The first sheet starts again from the document's reference date.
    const QStringList first = show({"refDateYear()", "cfg.today=x", "refDateYear()"}, 0);
    EXPECT_EQ(first[0], "refDateYear()\t= 2 023.00");
    EXPECT_EQ(first[1], "cfg.today=x");
    EXPECT_EQ(first[2], "refDateYear()\t= 2 023.00");
}

TEST_F(SheetCalculation, SheetsSeeTheSheetsBeforeThemOnly) {
    doc.AddSheet();
    doc.AddSheet();
    doc.GetSheet(0)->setLines({"a = 1", "bad + 1"});
    doc.GetSheet(2)->setLines({"c = 3"});
    const QStringList shown = show({"a + 1", "c * 2"}, 1);
    EXPECT_EQ(shown[0], "a + 1\t= 2.00");
    EXPECT_EQ(shown[1], "c * 2\t= !DEF: c");
    // Sheets before the shown one lose their results but get none written.
    EXPECT_EQ(doc.GetSheet(0)->lines(), QStringList({"a = 1", "bad + 1"}));
}

TEST_F(SheetCalculation, OnlyTheRangeOfTheModeIsCalculated) {
    doc.AddSheet();
    doc.GetSheet(0)->setLines({"a = 1"});
    show({"a"}, 1);
    EXPECT_EQ(doc.GetSheet(0)->Cache.Count(), 1);
    doc.GetSheet(0)->setLines({"b = 1"});
    editor.setLines({"b * 2"});
    RecalcDocument(&doc, &editor, rmCurrentSheet, 1);
    // The first sheet was not recalculated: it still declares a, not b.
    EXPECT_EQ(editor.lines()[0], "b * 2\t= !DEF: b");

    doc.GetSheet(0)->PlainText = true;
    doc.GetSheet(0)->setLines({"x = 1\tstays"});
    show({"1"}, 1);
    EXPECT_EQ(doc.GetSheet(0)->lines(), QStringList({"x = 1\tstays"}));
}

TEST_F(SheetCalculation, SheetHeadersAreCollected) {
    show({"[Costs]", "1", "[ Notes ]"});
    EXPECT_EQ(SheetHeaderNames, QStringList({"Costs", " Notes "}));
    EXPECT_EQ(row(0).I_Kind, viSheet);
}

TEST_F(SheetCalculation, OtherSheetsKeepTheirErrors) {
    TVSheet sheet;
    const QStringList lines{"1", "'text'", "total", "2 / 0", "total", "nope * 2"};
    sheet.setLines(lines);
    TVRowList rows;
    QString widest;
    int column = 0, line = 0;
    CalculateSheet(&doc, 0, sheet, rows, false, false, false, widest, column, line);
    ASSERT_EQ(rows.count(), 6);
    EXPECT_EQ(rows.row(1).R_Kind, vrEmpty); // a text result is passed over
    EXPECT_EQ(rows.row(2).R_Value, 1);
    EXPECT_EQ(rows.row(3).R_Kind, vrError);
    EXPECT_EQ(rows.row(4).R_Kind, vrError);
    EXPECT_EQ(rows.row(4).R_Text, "!ERR: Line 4 has an error");
    EXPECT_EQ(rows.row(5).R_Kind, vrError);
    EXPECT_EQ(rows.row(5).R_Text, "!DEF: nope");
    EXPECT_EQ(sheet.lines(), lines);
}

// A failed line is never read as 0: references to it are its error, totals
// over it name it, and the status bar shows "?" with that text as its hint.
TEST_F(SheetCalculation, ErrorsCarryThroughTotalsAndReferences) {
    const QStringList shown =
        show({"Rent: 800", "fee = 1 / 0", "20", "subtotal", "", "~2 * 2", "~~5 + 1", "~3 + 1"});
    EXPECT_EQ(shown[3], "subtotal\t= !ERR: Line 2 has an error");
    EXPECT_EQ(shown[5], "~2 * 2\t= !ERR: Division by zero");
    EXPECT_EQ(shown[6], "~~5 + 1\t= !ERR: Division by zero");
    EXPECT_EQ(shown[7], "~3 + 1\t= 21.00");
    EXPECT_EQ(doc.CurrentTotal(), "!ERR: Line 2 has an error");
    show({"1", "2 / 0", "", "4"});
    EXPECT_EQ(doc.CurrentTotal(), "!ERR: Line 2 has an error");
}

// A declaration that could never be used is refused where it is written.
TEST_F(SheetCalculation, TakenNamesAreRefusedOnTheirLine) {
    const QStringList shown = show({"sum(a, b) = a * b", "var = 3", "sum(2, 3)", "tip(x) = x"});
    EXPECT_EQ(shown[0], "sum(a, b) = a * b\t= !ERR: sum is a built-in function");
    EXPECT_EQ(shown[1], "var = 3\t= !ERR: var is a reserved word");
    EXPECT_EQ(shown[2], "sum(2, 3)\t= 5.00");
    EXPECT_EQ(shown[3], "tip(x) = x");
}

// Lines no one types: each ends in its error and the lines after it are
// calculated as usual.
TEST_F(SheetCalculation, HostileLinesEndInTheirErrors) {
    const QString deep = QString(100000, u'(') + "1" + QString(100000, u')');
    const QStringList shown =
        show({"x = " + deep, "x", QString(100000, u'('), QString("a = 1") + QChar(0) + " + 2",
              QString(3, QChar(0)), "1 + 2"});
    ASSERT_EQ(shown.size(), 6);
    EXPECT_TRUE(shown[0].endsWith("\t= !ERR: Syntax error"));
    EXPECT_EQ(shown[1], "x\t= !DEF: x");
    EXPECT_TRUE(shown[2].endsWith("\t= !ERR: Syntax error"));
    EXPECT_TRUE(shown[3].endsWith("\t= !ILG"));
    EXPECT_EQ(shown[5], "1 + 2\t= 3.00");
}

// A conversion ending in "on" and a day takes that day's rates, the day
// typed or written in words, and says so as under a reference date; "on"
// elsewhere is a name like any other.
TEST_F(SheetCalculation, AConversionOnADayTakesThatDaysRates) {
    AppOptions.UseCurrencies = true;
    setRatesToday(QDate(2025, 1, 15));
    const QStringList shown = show({"100 USD in EUR on 2024-03-06", "100 USD in EUR on 31 Dec 2024",
                                    "100 USD in EUR", "on = 5", "on + 1"});
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(row(0).R_Rates.Asked, "2024-03-06");
    EXPECT_EQ(row(0).R_Rates.Date, "2024-03-06");
    EXPECT_EQ(row(1).R_Rates.Asked, "2024-12-31");
    EXPECT_EQ(row(1).R_Rates.Date, "2024-12-31");
    EXPECT_EQ(row(1).R_Unit, "EUR");
    EXPECT_NE(row(0).R_Value, row(1).R_Value);
    EXPECT_NE(row(2).R_Rates.Asked, "2024-12-31");
    EXPECT_EQ(shown[4], "on + 1\t= 6.00");
}

// A document of endless loops gets one budget for the whole run, not one
// per line: the line that spends it and every line after show that the
// calculation stopped, and the next run has a budget of its own.
TEST_F(SheetCalculation, ARunOfEndlessLoopsStopsOnceItsTimeIsUp) {
    AppOptions.CalcTimeLimit = 1;
    QStringList lines{"1 + 1"};
    for (int i = 0; i < 100; ++i)
        lines << "loop(1, 1)";
    lines << "f(x) = f(x - 1) + f(x - 2)"
          << "f(40)"
          << "2 + 2";
    for (int run = 0; run < 2; ++run) {
        const QStringList shown = show(lines);
        ASSERT_EQ(shown.size(), lines.size());
        EXPECT_EQ(shown[0], "1 + 1\t= 2.00");
        for (qsizetype i = 1; i <= 100; ++i)
            EXPECT_EQ(shown[i], "loop(1, 1)\t= " + kCalculationStoppedText) << i;
        EXPECT_EQ(shown[102], "f(40)\t= " + kCalculationStoppedText);
        EXPECT_EQ(shown[103], "2 + 2\t= " + kCalculationStoppedText);
    }
    EXPECT_EQ(show({"3 + 3"}), QStringList({"3 + 3\t= 6.00"}));
}

// While a long run lets the window process its events the user may type:
// the run stops and the editor keeps the user's text, not the results of
// the text it started from.
TEST_F(SheetCalculation, TextTypedDuringARunIsKept) {
    struct TypingHost : HostInterface {
        SheetEditor* editor = nullptr;
        void processEvents() override {
            if (editor->lines().size() == 2) {
                editor->setLines({"loop(1, 1)", "1 + 2", "typed"});
                WorkBudgetRun::requestStop();
            }
        }
    } typing;
    typing.editor = &editor;
    setHost(&typing);
    AppOptions.CalcTimeLimit = 60;
    editor.setLines({"loop(1, 1)", "1 + 2"});
    doc.Cache().Clear();
    EXPECT_TRUE(RecalcDocument(&doc, &editor, rmAllSheetsToCurrent, 0).Interrupted);
    setHost(nullptr);
    EXPECT_EQ(editor.lines(), QStringList({"loop(1, 1)", "1 + 2", "typed"}));
    EXPECT_TRUE(WorkBudgetRun::stopRequested());
}

TEST_F(SheetCalculation, ADocumentOfAnOptionsSectionAloneCalculatesToNothing) {
    doc.loadFromBytes("[~]");
    ASSERT_EQ(doc.SheetsCount(), 1);
    EXPECT_TRUE(show(doc.GetSheet(0)->lines()).isEmpty());
    EXPECT_TRUE(editor.calculated.empty());
}

// Which lines each line takes its value from: the latest declaration of a
// name (a function's parameters are no names of the sheet), the lines its
// references name, the value lines of a total's block (a failed line too;
// a subtotal stops at a blank line until a group line appears, then at group
// lines; a grand total adds no other total), and nothing from a comment or
// a name declared below.
TEST_F(SheetCalculation, LinesKnowTheLinesTheyUseAndThoseThatUseThem) {
    show({
        "a = 2",          // 0
        "b = a * 3",      // 1
        "a = 10",         // 2
        "a + b // not c", // 3
        "~1 + ~~2",       // 4
        "",               // 5
        "f(a) = a + b",   // 6
        "f(1) + later",   // 7
        "later = 1",      // 8
        "subtotal",       // 9
        "# group",        // 10
        "4",              // 11
        "",               // 12
        "5",              // 13
        "subtotal in %",  // 14
        "total",          // 15
    });
    const LineDependencies deps(editor.calculated);
    const std::vector<std::pair<int, std::vector<int>>> inputs = {
        {0, {}},
        {1, {0}},
        {2, {}},
        {3, {1, 2}},
        {4, {0, 2}},
        {6, {1}},
        {7, {6}},
        {9, {7, 8}},
        {11, {}},
        {14, {11, 13}},
        {15, {0, 1, 2, 3, 4, 7, 8, 11, 13}},
    };
    for (const auto& [line, want] : inputs)
        EXPECT_EQ(deps.inputsOf(line), want) << "inputs of line " << line + 1;
    EXPECT_EQ(deps.dependentsOf(1), (std::vector<int>{3, 6, 15}));
    EXPECT_EQ(deps.dependentsOf(6), (std::vector<int>{7}));
    EXPECT_TRUE(deps.inputsOf(99).empty());
}

} // namespace
