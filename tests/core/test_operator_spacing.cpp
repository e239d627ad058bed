// Blanks put around operators when the source is formatted automatically.
#include "core/calc/line_classifier.h"
#include "core/calc/operator_spacing.h"
#include "core/settings/app_options.h"
#include "engine/evaluate_number.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

// Classifies the line first so spaceOperators receives its title, comment and kind; a given caret
// is moved in place.
QString spaced(const QString& line, int* caret = nullptr) {
    TVRow row;
    classifyLine(line, false, row);
    return spaceOperators(line, row, caret);
}

TEST(OperatorSpacing, PutsBlanksAroundOperatorsOfTheExpression) {
    AppOptions = TAppOptions{};
    struct Case {
        const char* line;
        const char* expected;
    };
    // Two-character operators such as '<>' and ':=' stay whole, and quoted text and comments are
    // untouched. The exponent sign in '1.5e-3' and the minus in '(-1)' get no blanks, a trailing
    // '2+' is left as it is, and a comma gets a blank only after it.
    const Case cases[] = {
        {"1+2", "1 + 2"},
        {"f(a,b)", "f(a, b)"},
        {"(-1)*2", "(-1) * 2"},
        {"2*(3+4)", "2 * (3 + 4)"},
        {"a>=b", "a >= b"},
        {"a<>b", "a <> b"},
        {"a<<b", "a << b"},
        {"a>>b", "a >> b"},
        {"a<=b", "a <= b"},
        {"a==b", "a == b"},
        {"$x:=1+2", "$x := 1 + 2"},
        {"x=1+2", "x = 1 + 2"},
        {"Rent:800*2", "Rent: 800 * 2"},
        {"Rent: r=800*2", "Rent: r = 800 * 2"},
        {"concat('a+b',c)", "concat('a+b', c)"},
        {"s='x+y' @ 'z'", "s = 'x+y' @ 'z'"},
        {"t=\"a,b\"", "t = \"a,b\""},
        {"1+2 // a+b", "1 + 2 // a+b"},
        {"1.5e-3+1", "1.5e-3 + 1"},
        {"2+", "2+"},
        {"1 + 2", "1 + 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spaced(c.line), QString(c.expected)) << c.line;
}

// Formatting only adds blanks: every operator of two characters stays whole,
// so the line calculates as it did.
TEST(OperatorSpacing, NeverChangesWhatTheExpressionCalculates) {
    AppOptions = TAppOptions{};
    const char* lines[] = {"1<<2",       "256>>3", "1<>2", "2<=2",  "4>=3",
                           "'ab'=='a*'", "5-(-3)", "2*-3", "1<2=1", "1.5e-3+1"};
    for (const char* line : lines) {
        const QString text = QString::fromUtf8(line);
        // Each line is evaluated before and after spacing, and the two results must match.
        EXPECT_EQ(EvaluateNumber(spaced(text)), EvaluateNumber(text))
            << line << " -> " << spaced(text).toStdString();
    }
}

TEST(OperatorSpacing, CaretMovesWithTheBlanksInsertedBeforeIt) {
    struct Case {
        int caret;
        int moved;
    };
    // "1+2" becomes "1 + 2".
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 5}};
    for (const Case& c : cases) {
        int caret = c.caret;
        EXPECT_EQ(spaced("1+2", &caret), "1 + 2");
        EXPECT_EQ(caret, c.moved) << "caret at " << c.caret;
    }
}

} // namespace
