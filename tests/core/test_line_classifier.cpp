// What each line of a sheet is, before anything is evaluated.
#include "core/calc/line_classifier.h"
#include "core/settings/app_options.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the line given to classifyLine and what the row must hold afterwards. An
// empty string expects that field to be empty, and the name only labels the case.
struct ClassCase {
    const char* name;
    const char* line;
    TVInputKind kind;
    TVResultKind result;
    const char* title;
    const char* variable;
    const char* expr;
    const char* comment;
};

// Lets gtest print a failing parameter as its case name instead of the raw bytes of the struct.
void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.name;
}

class LineKinds : public testing::TestWithParam<ClassCase> {
protected:
    // Classification reads the global AppOptions, as the emoticon test shows, so every case starts
    // from the defaults.
    void SetUp() override { AppOptions = TAppOptions{}; }
};

TEST_P(LineKinds, AreRecognised) {
    const ClassCase& c = GetParam();
    TVRow row;
    // None of these lines is a separator, so the text returned for storing must equal the input.
    const QString stored = classifyLine(QString::fromUtf8(c.line), false, row);
    EXPECT_EQ(stored, QString::fromUtf8(c.line));
    EXPECT_EQ(row.I_Kind, c.kind);
    EXPECT_EQ(row.R_Kind, c.result);
    EXPECT_EQ(row.I_Title, QString::fromUtf8(c.title));
    EXPECT_EQ(row.I_Variable, QString::fromUtf8(c.variable));
    EXPECT_EQ(row.I_Expr, QString::fromUtf8(c.expr));
    EXPECT_EQ(row.I_Comment, QString::fromUtf8(c.comment));
}

// The head before '=' must be one name, optionally after '&' (which silences the result), or a
// name with a balanced bracket list, so '5 = 5', 'a b = 3' and 'f(a = 2' stay comparisons. A title
// ends at a colon outside quotes, and '//' starts a comment that is cut off the expression.
const ClassCase kindCases[] = {
    {"Empty", "   ", viEmpty, vrEmpty, "", "", "", ""},
    {"SheetHeader", " [Costs] ", viSheet, vrEmpty, "", "", "", ""},
    {"ApostropheComment", "' a note", viComment, vrEmpty, "", "", "", ""},
    {"SemicolonComment", "; x = 1", viComment, vrEmpty, "", "", "", ""},
    {"SlashComment", "// 1+2", viComment, vrEmpty, "", "", "", ""},
    {"BlockComment", "/* 1+2", viComment, vrEmpty, "", "", "", ""},
    {"Group", "# Income", viGroup, vrEmpty, "", "", "", ""},
    {"Use", "USE Lib\\Rates.vxlx ", viCommand, vrEmpty, "", "use", "Lib\\Rates.vxlx", ""},
    {"UseWithoutName", "use ", viExpression, vrValue, "", "", "use", ""},
    {"Config", "CFG.ref-date = 2024-01-01", viConfig, vrEmpty, "", "ref-date", "2024-01-01", ""},
    {"ConfigWithoutValue", "cfg.ref-date", viConfig, vrEmpty, "", "", "", ""},
    {"Chart", "Pie Costs 1..3", viChart, vrEmpty, "", "pie", "Costs 1..3", ""},
    {"ChartAlone", "bar", viChart, vrEmpty, "", "bar", "", ""},
    {"TotalKeyword", "  SubTotal  ", viExpression, vrTotalValue, "", "", "SubTotal", ""},
    {"TotalWithRest", "sum in EUR", viExpression, vrTotalValue, "", "", "sum in EUR", ""},
    {"Declaration", "x = 5", viDeclaration, vrValue, "", "x", "5", ""},
    {"SilentDeclaration", "&x = 5", viDeclaration, vrEmpty, "", "x", "5", ""},
    {"SilentWithBlank", "& x = 5", viDeclaration, vrEmpty, "", "x", "5", ""},
    {"EmptyDeclaration", "x =", viDeclaration, vrValue, "", "x", "", ""},
    {"NumberHeadIsComparison", "5 = 5", viExpression, vrValue, "", "", "5 = 5", ""},
    {"TwoWordsHeadIsComparison", "a b = 3", viExpression, vrValue, "", "", "a b = 3", ""},
    {"FunctionDeclaration", "f(a, b) = a * b", viFncDecl, vrEmpty, "", "f(a, b)", "a * b", ""},
    {"UnbalancedHead", "f(a = 2", viExpression, vrValue, "", "", "f(a = 2", ""},
    {"TitleAndNumber", "Rent: 800", viExpression, vrValue, "Rent:", "", "800", ""},
    {"TitleAndDeclaration", "Rent: r = 800 // monthly", viDeclaration, vrValue, "Rent:", "r", "800",
     "// monthly"},
    {"TitleOnly", "Costs:", viTitle, vrEmpty, "Costs:", "", "", ""},
    {"TitleAndComment", "Costs: // per year", viTitle, vrEmpty, "Costs:", "", "", "// per year"},
    {"ColonInQuotedArgument", "format(x, 'hh:mm')", viExpression, vrValue, "", "",
     "format(x, 'hh:mm')", ""},
    {"ColonAfterBracketQuote", "len('a:b')", viExpression, vrValue, "", "", "len('a:b')", ""},
    {"CommaWithoutQuoteBeforeTitle", "max(1,2): 5", viExpression, vrValue, "max(1,2):", "", "5",
     ""},
    {"ColonAfterCommaAndQuote", "a,':", viExpression, vrValue, "", "", "a,':", ""},
    {"CommentOnly", "2 * 3 // six", viExpression, vrValue, "", "", "2 * 3", "// six"},
    {"TwoHyphensAndWord", "-- note", viExpression, vrValue, "", "", "-- note", ""},
};
// Each case name becomes the test name, so names must stay unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Classification, LineKinds, testing::ValuesIn(kindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Typed runs of '-' and '=' are stored as box-drawing characters, one for each typed character: '
// --=' becomes three '—' with its leading blank dropped. A lone '=' turns only when
// caretAfterFirst is true. Lines already drawn are kept, trailing blank included, and R_Value 1
// marks each as a separator.
TEST(Separators, TypedHyphensAndEqualsBecomeSeparatorCharacters) {
    struct Case {
        const char* line;
        bool caretAfterFirst;
        const char* stored;
    };
    const Case cases[] = {
        {"--", false, "——"}, {"---", false, "———"},   {" --=", false, "———"}, {"=", true, "═"},
        {"==", true, "══"},  {"——— ", false, "——— "}, {"═══", false, "═══"},
    };
    for (const Case& c : cases) {
        TVRow row;
        EXPECT_EQ(classifyLine(QString::fromUtf8(c.line), c.caretAfterFirst, row),
                  QString::fromUtf8(c.stored))
            << c.line;
        EXPECT_EQ(row.I_Kind, viComment) << c.line;
        EXPECT_EQ(row.R_Value, 1) << c.line;
    }
}

// With the caret flag false, a single '=' is an expression, and a letter in the run, as in '--x',
// also keeps the line from being a separator.
TEST(Separators, EqualsWithoutTheCaretAfterItIsAnExpression) {
    TVRow row;
    EXPECT_EQ(classifyLine("=", false, row), "=");
    EXPECT_EQ(row.I_Kind, viExpression);
    EXPECT_EQ(classifyLine("--x", false, row), "--x");
    EXPECT_EQ(row.I_Kind, viExpression);
}

// With UseEmoticons on, each emoticon becomes SYM_ followed by its decimal code point (U+263A is
// 9786, U+1F600 is 128512) in declarations and expressions alike, so a use matches its
// declaration. Letters such as 'é' are left alone.
TEST(Emoticons, DeclaredSymbolAndItsUsesMeetUnderOneIdentifier) {
    AppOptions = TAppOptions{};
    AppOptions.UseEmoticons = true;
    TVRow row;
    classifyLine(QString::fromUtf8("☺ = 3"), false, row);
    EXPECT_EQ(row.I_Kind, viDeclaration);
    EXPECT_EQ(row.I_Variable, "SYM_9786");
    classifyLine(QString::fromUtf8("😀 = 4"), false, row);
    EXPECT_EQ(row.I_Variable, "SYM_128512");
    classifyLine(QString::fromUtf8("☺ * 😀 + é"), false, row);
    EXPECT_EQ(row.I_Expr, QString::fromUtf8("SYM_9786 * SYM_128512 + é"));

    // With the option off, the symbol is not a name, so '☺ = 3' is kept verbatim as an expression.
    AppOptions.UseEmoticons = false;
    classifyLine(QString::fromUtf8("☺ = 3"), false, row);
    EXPECT_EQ(row.I_Kind, viExpression);
    EXPECT_EQ(row.I_Expr, QString::fromUtf8("☺ = 3"));
}

} // namespace
