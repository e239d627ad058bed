// The result text written after a line, and the layout of the results column.
#include "core/base/text_lines_editor.h"
#include "core/calc/line_result.h"
#include "core/calc/results_column.h"
#include "core/calc/row_list.h"
#include "core/settings/app_options.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

// Resets AppOptions to its defaults before each test, so alignment, indicator and rounding start
// from the same values.
class ResultText : public testing::Test {
protected:
    void SetUp() override { AppOptions = TAppOptions{}; }
};

TEST_F(ResultText, PercentModesAndUnitPadding) {
    struct Case {
        double value;
        const char* unit;
        PercentMode percent;
        bool alignRight;
        const char* expected;
    };
    // With right alignment, a space plus the unit is padded to four characters: "" gives four
    // spaces, "m" gives " m  " and "km/h" overflows uncut. Hundredths multiply by 100: 0.2 shows
    // "20%" without decimals, but 0.125 shows "12.50%".
    const Case cases[] = {
        {5, "", PercentMode::None, true, "\t= 5.00    "},
        {5, "m", PercentMode::None, true, "\t= 5.00 m  "},
        {5, "EUR", PercentMode::None, true, "\t= 5.00 EUR"},
        {5, "km/h", PercentMode::None, true, "\t= 5.00 km/h"},
        {5, "", PercentMode::None, false, "\t= 5.00"},
        {5, "m", PercentMode::None, false, "\t= 5.00 m"},
        {0.2, "", PercentMode::Hundredths, false, "\t= 20%"},
        {0.125, "", PercentMode::Hundredths, false, "\t= 12.50%"},
        {15, "", PercentMode::AsIs, false, "\t= 15%"},
        {-2.5, "", PercentMode::AsIs, false, "\t= -2.50%"},
    };
    for (const Case& c : cases) {
        AppOptions.ResultTabAlignRight = c.alignRight;
        // Streaming the value and unit labels whichever case fails.
        EXPECT_EQ(numberResultText(c.value, c.unit, c.percent), QString(c.expected))
            << c.value << " " << c.unit;
    }
}

TEST_F(ResultText, IndicatorAndRoundingComeFromTheOptions) {
    AppOptions.ResultInd = QStringLiteral("→ ");
    AppOptions.RoundingKind = rkIntegers;
    AppOptions.ResultTabAlignRight = false;
    EXPECT_EQ(numberResultText(2.5, "", PercentMode::None), QStringLiteral("\t→ 3"));
    EXPECT_EQ(textResultText("!DEF: x"), QStringLiteral("\t→ !DEF: x"));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // Halves land on the even neighbour, so 0.5 and -0.5 both give 0, while 2.51 is above the half
    // and gives 3.
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(2.51), 3);
    EXPECT_EQ(roundHalfEven(-0.5), 0);
    EXPECT_EQ(roundHalfEven(-1.5), -2);
}

// A calculated sheet: lines with their results and the matching rows.
class ResultsColumn : public testing::Test {
protected:
    void SetUp() override { AppOptions = TAppOptions{}; }

    // Keeps lines and rows parallel, one row per line in order, and stores the result text with
    // each row.
    void addLine(const QString& input, TVInputKind kind, const QString& result = {},
                 const QString& unit = {}, double value = 0) {
        auto row = std::make_unique<TVRow>();
        row->I_Kind = kind;
        row->R_Unit = unit;
        row->R_Value = value;
        lines << input + result;
        rows.append(result, std::move(row));
    }

    QStringList lines;
    TVRowList rows;
    TextLinesEditor editor;
};

TEST_F(ResultsColumn, RightAlignedResultsEndInOneColumn) {
    addLine("a = 2", viDeclaration, numberResultText(2, "", PercentMode::None));
    addLine("b = 1000 km", viDeclaration, numberResultText(1000, "km", PercentMode::None), "km");
    addLine("", viEmpty);
    addLine("c", viExpression, textResultText("!DEF: c"));
    // Right-aligned numbers pad to the widest result, "1000.00", so "2.00" gains three spaces. The
    // text result "!DEF: c" is padded to the full eleven-character width, unit column included.
    layoutResultsColumn(editor, lines, rows, "b = 1000 km");
    EXPECT_EQ(lines, QStringList({"a = 2\t=    2.00    ", "b = 1000 km\t= 1000.00 km ", "",
                                  "c\t=     !DEF: c"}));
}

TEST_F(ResultsColumn, TabStopFollowsTheWidestInputOnce) {
    addLine("x", viExpression, numberResultText(1, "", PercentMode::None));
    // The tab stop comes out as the input's 120 points plus 32, giving 152.
    const QString widest(20, u'x'); // 160 pixels: 120 points
    layoutResultsColumn(editor, lines, rows, widest);
    EXPECT_EQ(editor.tabStops(), QList<int>({152}));
    EXPECT_EQ(editor.firstLineIndent(), 6);
    // A second layout with the same widest input leaves the tab stops alone, so only one change is
    // counted.
    layoutResultsColumn(editor, lines, rows, widest);
    EXPECT_EQ(editor.tabStopChanges(), 1);

    // A narrower or empty widest input falls back to ResultTabMinSize.
    layoutResultsColumn(editor, lines, rows, "x");
    EXPECT_EQ(editor.tabStops(), QList<int>({AppOptions.ResultTabMinSize}));
    layoutResultsColumn(editor, lines, rows, QString());
    EXPECT_EQ(editor.tabStops(), QList<int>({AppOptions.ResultTabMinSize}));
}

TEST_F(ResultsColumn, SeparatorsSpanInputsAndResults) {
    // Comment rows with R_Value 1 are separators and are widened. 5 + 15 + 4 gives 24 characters,
    // and "— " with its trailing space becomes 24 em dashes too. The separator below the
    // 42-character group title grows to 42, while the plain comment with value 0 stays as typed.
    AppOptions.ResultTabAlignRight = false;
    addLine("═", viComment, {}, {}, 1);
    addLine("x = 12345", viDeclaration, numberResultText(12345, "EUR", PercentMode::None), "EUR");
    addLine("— ", viComment, {}, {}, 1);
    addLine("# a group title longer than the separators", viGroup);
    addLine("—", viComment, {}, {}, 1);
    addLine("' a comment", viComment);
    // Tab stop 64 points: (64 - 32) / 6 gives 5 characters of input; the result
    // "\t= 12345.00 EUR" 15 and the unit ln(6) + 2, rounded, 4.
    layoutResultsColumn(editor, lines, rows, "x");
    EXPECT_EQ(lines[0], QString(24, QChar(0x2550)));
    EXPECT_EQ(lines[2], QString(24, QChar(0x2014)));
    EXPECT_EQ(lines[4], QString(42, QChar(0x2014)));
    EXPECT_EQ(lines[5], "' a comment");
}

} // namespace
