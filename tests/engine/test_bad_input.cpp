// No text makes the compiler or the machine crash, hang or exhaust the stack.
#include "engine/engine_errors.h"
#include "engine/support_engine.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Nesting of 100000 parentheses, calls or $( forms must give a syntax error instead of exhausting
// the stack, while kMaxNesting - 1 levels still evaluate.
TEST(BadInput, DeepNestingIsASyntaxError) {
    const int n = 100000;
    TFormulaEngine e;
    EXPECT_EQ(evaluate(e, QString(n, '(') + "1" + QString(n, ')')), "error: Syntax error");
    EXPECT_EQ(evaluate(e, QString(n, '(')), "error: Syntax error");
    QString calls;
    for (int i = 0; i < n; ++i)
        calls += "MAX(";
    EXPECT_EQ(evaluate(e, calls + "1" + QString(n, ')')), "error: Syntax error");
    QString forms;
    for (int i = 0; i < n; ++i)
        forms += "$(";
    EXPECT_EQ(evaluate(e, forms), "error: Syntax error");
    // Nesting within the limit works.
    const int ok = TFormulaEngine::kMaxNesting - 1;
    EXPECT_EQ(evaluate(e, QString(ok, '(') + "1" + QString(ok, ')')), "1");
}

TEST(BadInput, LongUnaryChainsAndOperatorRuns) {
    TFormulaEngine e;
    QString nots;
    for (int i = 0; i < 100000; ++i)
        nots += "NOT ";
    // An even number of NOTs before 0 cancels out, so the result is 0.
    EXPECT_EQ(evaluate(e, nots + "0"), "0");
    // Runs of 100000 signs are rejected as syntax errors without a crash.
    EXPECT_EQ(evaluate(e, QString(100000, '-')), "error: Syntax error");
    EXPECT_EQ(evaluate(e, "1" + QString(100000, '+') + "1"), "error: Syntax error");
}

TEST(BadInput, MegabyteExpressions) {
    TFormulaEngine e;
    QString sum;
    sum.reserve(1 << 20);
    while (sum.size() < (1 << 20))
        sum += "1 + ";
    sum += "1";
    // Each "1 + " is four characters, so the loop writes 262144 ones and the final 1 makes 262145.
    EXPECT_EQ(evaluate(e, sum), QString::number((1 << 20) / 4 + 1));
    // Every identifier a constant: substitution stays linear.
    e.AddUserConstant("km", "*1000", false, true);
    QString units;
    while (units.size() < (1 << 20))
        units += "1 km + ";
    units += "0";
    // km is replaced by its text *1000. At seven characters per "1 km + ", the loop stops after
    // 149797 pieces, which sum to 149797000.
    EXPECT_EQ(evaluate(e, units), QString::number(double((1 << 20) / 7 + 1) * 1000, 'g', 15));
    // A quoted text of 1<<20 characters comes back whole.
    EXPECT_EQ(evaluate(e, "'" + QString(1 << 20, 'x') + "'").size(), 1 << 20);
}

TEST(BadInput, UnterminatedPieces) {
    TFormulaEngine e;
    EXPECT_EQ(evaluate(e, "'abc"), "error: Syntax error");
    EXPECT_EQ(evaluate(e, "\"abc''"), "error: Syntax error");
    EXPECT_EQ(evaluate(e, "1 + 'a''"), "error: Syntax error");
    EXPECT_EQ(evaluate(e, "{abc"), "error: Syntax error");
    // // starts a comment, so only 2 is evaluated.
    EXPECT_EQ(evaluate(e, "2 // abc"), "2");
    EXPECT_EQ(evaluate(e, "#"), "error: Syntax error");
    EXPECT_EQ(evaluate(e, "MAX(1,"), "error: Syntax error");
    EXPECT_EQ(evaluate(e, "$a[1,"), "error: Syntax error");
    EXPECT_EQ(evaluate(e, "CONDITION(1,"), "error: Syntax error");
}

TEST(BadInput, NulCharacters) {
    TFormulaEngine e;
    const QChar nul(u'\0');
    EXPECT_EQ(evaluate(e, QString("1 + ") + nul + "2"),
              QString("error: Illegal character '") + nul + "'");
    EXPECT_EQ(evaluate(e, QString("1") + nul), QString("error: Illegal character '") + nul + "'");
    // Outside quotes a NUL is reported as an illegal character; inside quotes it stays, giving the
    // three-character text a, NUL, b.
    EXPECT_EQ(evaluate(e, QString("'a") + nul + "b'").size(), 3); // inside a text it is a character
    EXPECT_EQ(evaluate(e, QString(nul)), QString("error: Illegal character '") + nul + "'");
}

TEST(BadInput, SelfReferringConstants) {
    TFormulaEngine e;
    // Direct, indirect and mutual self-reference all end in a syntax error instead of endless
    // substitution.
    e.AddUserConstant("again", "again", false, true);
    e.AddUserConstant("grow", "(grow + 1)", false, true);
    e.AddUserConstant("tick", "tock", false, true);
    e.AddUserConstant("tock", "1 + tick", false, true);
    for (const char* expr : {"again", "2 * grow", "tick", "tock", "$again"})
        EXPECT_EQ(evaluate(e, expr), "error: Syntax error") << expr;
    // Each level doubles the text: the growth is cut off, not followed.
    for (int i = 0; i < 40; ++i)
        e.AddUserConstant(QString("d%1").arg(i), QString("d%1 + d%1").arg(i + 1), false, true);
    e.AddUserConstant("d40", "1", false, true);
    // d30 expands through ten doublings down to d40 = 1, giving 2^10 = 1024. d0 would need 2^40
    // copies and is refused.
    EXPECT_EQ(evaluate(e, "d30"), "1024");
    EXPECT_EQ(evaluate(e, "d0"), "error: Syntax error");
}

TEST(BadInput, RandomTextNeverCrashes) {
    std::mt19937 rng(7);
    const QString alphabet =
        QString::fromUtf8("01234567899xX$#'\"{}()[],;:=<>+-*/\\^@!&|%.eE ab\n\tÚØÙ");
    TFormulaEngine e;
    e.setStoreLines(true);
    e.AddUserConstant("a", "(b", false, true);
    e.AddUserConstant("b", "1)", false, true);
    // The fixed seed makes the 3000 texts, each up to 39 characters, the same on every run. The
    // constants a and b only form balanced parentheses together.
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int len = int(rng() % 40);
        for (int i = 0; i < len; ++i)
            text += alphabet[int(rng() % alphabet.size())];
        // Any engine error is an accepted outcome; any other exception fails the test.
        try {
            e.ComputeStr(text);
        } catch (const VexalError&) {
        }
    }
    SUCCEED();
}

TEST(BadInput, RandomProgramsNeverCrash) {
    std::mt19937 rng(11);
    const int opcodes[] = {33,  38,  42,  43,  45,  47,  60,  61,  62,  64,  92,  94,
                           124, 216, 217, 218, 219, 220, 222, 223, 224, 225, 226, 227,
                           228, 229, 230, 231, 232, 233, 234, 241, 242, 244, 245, 246,
                           247, 248, 249, 250, 251, 252, 253, 254, 0,   1,   29,  65535};
    TFormulaEngine e;
    for (int round = 0; round < 3000; ++round) {
        QString program;
        const int len = int(rng() % 24);
        for (int i = 0; i < len; ++i)
            program += QChar(char16_t(opcodes[rng() % std::size(opcodes)]));
        // Programs built from a fixed list of code units go straight to the machine through
        // setCompiled, without passing through the compiler.
        e.setCompiled(program);
        try {
            e.Compute();
        } catch (const VexalError&) {
        }
    }
    SUCCEED();
}

} // namespace
