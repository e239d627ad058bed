/*
 * Checks that LineColors splits a line into spans of colour, bold and italic from three inputs:
 * the line text, a hand-built TVRow and a LineColorContext. The helpers set only the row fields a
 * case needs and supply a context that knows two units and two variables, so each colour follows
 * from those inputs without running the classifier. Each test marks positions in the text and
 * compares the span found there.
 */
#include "core/output/line_colors.h"

#include <gtest/gtest.h>

namespace {

// The look of the character at a position, or a plain look when no span
// covers it.
LineSpan lookAt(const QVector<LineSpan>& spans, int at) {
    // Returns the first span whose half-open range start..start+length holds the position. A
    // position that no span covers reads as plain, not bold and not italic.
    for (const LineSpan& span : spans)
        if (at >= span.start && at < span.start + span.length) return span;
    return {at, 0, SyntaxColor::PlainText, false, false};
}

LineColorContext context() {
    LineColorContext c;
    // Only 'kg' and 'EUR' count as units, and only 'rate' and 'x' count as variables, so names
    // such as 'sqrt' or 'y' show how unknown words are coloured.
    c.isUnitOrCurrency = [](const QString& w) { return w == "kg" || w == "EUR"; };
    c.isVariable = [](const QString& w) { return w == "rate" || w == "x"; };
    return c;
}

TVRow calculation(TVInputKind kind, TVResultKind result, const QString& title = {},
                  const QString& comment = {}) {
    TVRow row;
    row.I_Kind = kind;
    row.R_Kind = result;
    row.I_Title = title;
    row.I_Comment = comment;
    return row;
}

// Expected colour of each marked character: the marks line up under the text.
void expectColors(const QString& line, const QVector<LineSpan>& spans,
                  const std::vector<std::pair<int, SyntaxColor>>& expected) {
    for (const auto& [at, color] : expected)
        EXPECT_EQ(int(lookAt(spans, at).color), int(color))
            << "character " << at << " '" << line.mid(at, 1).toStdString() << "' of "
            << line.toStdString();
}

TEST(LineColors, DeclarationColoursNameOperatorsNumbersAndKnownVariables) {
    // The indexes are 'x' at 0, '=' at 2, '2' at 4, '*' at 6, 'rate' at 8..11 and the tab at 12.
    // Index 14 is the blank after the result's '=' and 17 is a digit of '4.00'; both take the
    // result colour.
    const QString line = "x = 2 * rate\t= 4.00    ";
    const auto spans = LineColors(line, calculation(viDeclaration, vrValue), context());
    using C = SyntaxColor;
    expectColors(line, spans,
                 {{0, C::Variable},
                  {2, C::NormalOp},
                  {4, C::PlainText},
                  {6, C::NormalOp},
                  {8, C::Variable},
                  {11, C::Variable},
                  {14, C::ResValue},
                  {17, C::ResValue}});
    EXPECT_FALSE(lookAt(spans, 17).bold);
}

TEST(LineColors, UnitsAfterNumbersReferencesAndUnknownNames) {
    using C = SyntaxColor;
    const QString units = "12kg + 3";
    expectColors(units, LineColors(units, calculation(viExpression, vrValue), context()),
                 {{0, C::PlainText},
                  {1, C::PlainText},
                  {2, C::ExprUnit},
                  {3, C::ExprUnit},
                  {5, C::NormalOp},
                  {7, C::PlainText}});
    // '~1' and '~~2' are coloured as variables, digits included. 'sqrt' at 15 and 'kg' at 25 stand
    // before '(' and take SmartOp, so a unit name used as a call loses its unit colour.
    const QString refs = "~1 * 2 + ~~2 + sqrt(x) + kg(1)";
    expectColors(refs, LineColors(refs, calculation(viExpression, vrValue), context()),
                 {{0, C::Variable},
                  {1, C::Variable},
                  {5, C::PlainText},
                  {9, C::Variable},
                  {11, C::Variable},
                  {15, C::SmartOp},
                  {19, C::NormalOp},
                  {20, C::Variable},
                  {25, C::SmartOp}});
}

TEST(LineColors, QuotedTextTitleAndComment) {
    using C = SyntaxColor;
    // The title 'Rent:' covers 0..4 with its colon, and the quoted 'a:b' covers 6..10 with both
    // quotes. '0x1F' at 14..17 stays plain, and the comment from 19 is italic.
    const QString line = "Rent: 'a:b' + 0x1F // note";
    const auto spans =
        LineColors(line, calculation(viExpression, vrValue, "Rent:", "// note"), context());
    expectColors(line, spans,
                 {{0, C::Title},
                  {4, C::Title},
                  {6, C::String},
                  {10, C::String},
                  {12, C::NormalOp},
                  {14, C::PlainText},
                  {16, C::PlainText},
                  {19, C::Comment},
                  {25, C::Comment}});
    EXPECT_TRUE(lookAt(spans, 20).italic);
    EXPECT_FALSE(lookAt(spans, 0).italic);
}

TEST(LineColors, TotalsAndTheResultBelowASeparatorAreBold) {
    // In this line index 5 is the blank inside the result; a total is bold in both its word and
    // its result.
    const QString total = "sum\t= 7.00    ";
    const auto totalSpans = LineColors(total, calculation(viExpression, vrTotalValue), context());
    EXPECT_EQ(lookAt(totalSpans, 0).color, SyntaxColor::FuncId);
    EXPECT_TRUE(lookAt(totalSpans, 0).bold);
    EXPECT_TRUE(lookAt(totalSpans, 5).bold);

    // Below a separator, only the result of an ordinary line turns bold: index 7 is the blank
    // after '=', and index 0 is the '2'.
    LineColorContext belowSeparator = context();
    belowSeparator.previousIsSeparator = true;
    const QString line = "2 + 3\t= 5.00    ";
    const auto spans = LineColors(line, calculation(viExpression, vrValue), belowSeparator);
    EXPECT_TRUE(lookAt(spans, 7).bold);
    EXPECT_FALSE(lookAt(spans, 0).bold);

    // Turning totalsBold off removes the bold from a total's result, even below a separator.
    belowSeparator.totalsBold = false;
    EXPECT_FALSE(
        lookAt(LineColors(total, calculation(viExpression, vrTotalValue), belowSeparator), 5).bold);
}

TEST(LineColors, ErrorsGroupsSeparatorsAndComments) {
    // Index 3 lies inside the error result, and 'y' is not a known variable, so it reads as
    // SmartOp.
    TVRow error = calculation(viExpression, vrError);
    error.R_Text = "!DEF: y";
    const auto errorSpans = LineColors("y\t= !DEF: y", error, context());
    EXPECT_EQ(lookAt(errorSpans, 3).color, SyntaxColor::ResError);
    EXPECT_EQ(lookAt(errorSpans, 0).color, SyntaxColor::SmartOp);

    TVRow group;
    group.I_Kind = viGroup;
    LineColorContext afterGroup = context();
    // A group line is bold unless previousIsGroup says the line before it was a group too.
    EXPECT_TRUE(lookAt(LineColors("# Costs", group, context()), 2).bold);
    afterGroup.previousIsGroup = true;
    EXPECT_FALSE(lookAt(LineColors("# Food", group, afterGroup), 2).bold);

    TVRow separator;
    separator.I_Kind = viComment;
    separator.R_Value = 1;
    // Four U+2550 characters with R_Value 1 form a separator, which takes the group colour and
    // stays upright, unlike the italic comment below.
    const auto sepSpans = LineColors(QString(4, QChar(0x2550)), separator, context());
    EXPECT_EQ(lookAt(sepSpans, 1).color, SyntaxColor::Group);
    EXPECT_FALSE(lookAt(sepSpans, 1).italic);

    TVRow comment;
    comment.I_Kind = viComment;
    EXPECT_EQ(lookAt(LineColors("// hi", comment, context()), 3).color, SyntaxColor::Comment);
    EXPECT_TRUE(lookAt(LineColors("// hi", comment, context()), 3).italic);
    EXPECT_TRUE(LineColors("", TVRow{}, context()).isEmpty());
}

TEST(LineColors, CommandsConfigsAndFunctionDeclarations) {
    using C = SyntaxColor;
    TVRow use;
    use.I_Kind = viCommand;
    use.I_Variable = "use";
    use.R_Kind = vrError;
    use.R_Text = "!FND";
    // Only 'Use' at 0..2 takes the command colour, even though I_Variable is lowercase. The text
    // from 3 is NormalOp, and 17 is the '!' of the error.
    const QString useLine = "Use rates.vxlx\t= !FND";
    expectColors(
        useLine, LineColors(useLine, use, context()),
        {{0, C::Command}, {2, C::Command}, {3, C::NormalOp}, {5, C::NormalOp}, {17, C::ResError}});

    TVRow config;
    config.I_Kind = viConfig;
    const QString cfg = "cfg.ref-date = 2024-01-01";
    // The key through index 11 takes the config colour, while the '=' at 13 and the date digits,
    // such as the one at 20, are NormalOp.
    expectColors(cfg, LineColors(cfg, config, context()),
                 {{0, C::Config}, {11, C::Config}, {13, C::NormalOp}, {20, C::NormalOp}});

    const QString fn = "area(w, h) = w * h";
    // The function name is a variable, and the brackets and '=' are NormalOp. The parameter 'w' at
    // 13 takes SmartOp because the context does not know it.
    expectColors(fn, LineColors(fn, calculation(viFncDecl, vrEmpty), context()),
                 {{0, C::Variable},
                  {4, C::NormalOp},
                  {9, C::NormalOp},
                  {11, C::NormalOp},
                  {13, C::SmartOp},
                  {15, C::NormalOp}});
}

} // namespace
