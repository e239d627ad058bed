// User constants, the standard constants and the engine's language texts.
#include "engine/engine_errors.h"
#include "engine/engine_messages.h"
#include "engine/support_engine.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The standard table holds exactly 30 entries and none is case-sensitive. So TRUE resolves in any
// spelling, and the three spellings summed give 3.
TEST(StandardConstants, ThirtyCaseInsensitiveWords) {
    TFormulaEngine e;
    const auto& t = e.ConstTable();
    ASSERT_EQ(t.size(), 30u);
    EXPECT_EQ(t[0].name, "FALSE");
    EXPECT_EQ(t[3].value, QString(QChar(0xD9)));
    EXPECT_EQ(t[29].name, "UNTIL");
    for (const TConstItem& c : t)
        EXPECT_FALSE(c.caseSensitive) << c.name;
    EXPECT_EQ(evaluate(e, "true + True + TRUE"), "3");
}

// x and X collide because an entry added without the fourth argument matches in any case. With the
// third argument true, the call throws for a taken name and adds nothing for a free one.
TEST(UserConstantTable, AddingTwiceFailsAndCheckOnlyAddsNothing) {
    TFormulaEngine e;
    e.AddUserConstant("x", "1");
    try {
        e.AddUserConstant("X", "2");
        ADD_FAILURE();
    } catch (const FormulaException& ex) {
        EXPECT_EQ(ex.message(), "Constant \"X\" already defined");
    }
    EXPECT_THROW(e.AddUserConstant("x", "2", true), FormulaException);
    e.AddUserConstant("fresh", "3", true); // only a check
    EXPECT_EQ(evaluate(e, "fresh"), "error: Unknown identifier 'fresh'");
    e.AddUserConstant("x", "4", false, true);   // a case-sensitive "x" is another entry,
    EXPECT_EQ(evaluate(e, "x * 10 + X"), "41"); // and matches x exactly before the older "X"
}

// Modify changes the value of an existing entry, here the standard IF, so IF( runs as CONDITION.
// An unknown name adds no entry, so the count stays at 30.
TEST(UserConstantTable, ModifyReplacesTheValue) {
    TFormulaEngine e;
    e.ModifyUserConstant("if", "CONDITION");
    EXPECT_EQ(evaluate(e, "IF(1, 2, 3)"), "2");
    e.ModifyUserConstant("unknown", "1"); // ignored
    EXPECT_EQ(e.ConstTable().size(), 30u);
}

// Loaded messages are shared by all engines, so TearDown resets them before the next test. The
// QFile in write closes when it goes out of scope, so LoadLang reads the full text.
class Language : public ::testing::Test {
protected:
    void TearDown() override { resetEngineMessages(); }
    QString write(const QByteArray& text) {
        QString path = dir.filePath("test.lng");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QTemporaryDir dir;
};

// Only the [FormulaEngine] section counts, and key lookups ignore case. An empty value falls back
// to the caller's default. A later load of an empty section restores the English texts.
TEST_F(Language, LoadLangReadsItsSectionOnly) {
    TFormulaEngine e;
    int loaded = 0;
    e.setOnLoadLang([&] { ++loaded; });
    e.LoadLang(
        write("\xEF\xBB\xBF[Other]\ncSyntaxError=nope\n[FormulaEngine]\ncSyntaxError=Syntaxfehler\n"
              "cUnknownIdentifier=\ncExtra=Zusatz\n"));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(evaluate(e, "1 +"), "error: Syntaxfehler");
    EXPECT_EQ(evaluate(e, "foo"),
              "error: Unknown identifier 'foo'"); // empty value keeps the English text
    EXPECT_EQ(e.GetLocalString("cextra", "d"), "Zusatz");
    EXPECT_EQ(e.GetLocalString("cUnknownIdentifier", "d"), "d");
    EXPECT_EQ(e.GetLocalString("missing", "d"), "d");
    TFormulaEngine other; // messages are shared by every engine
    EXPECT_EQ(evaluate(other, "1 +"), "error: Syntaxfehler");
    e.LoadLang(write("[FormulaEngine]\n"));
    EXPECT_EQ(evaluate(e, "1 +"), "error: Syntax error");
}

// A missing file changes nothing, so errors keep their English wording.
TEST_F(Language, MissingFileKeepsEnglish) {
    TFormulaEngine e;
    e.LoadLang(dir.filePath("none.lng"));
    EXPECT_EQ(evaluate(e, "(1"), "error: \")\" expected");
    e.SetLocalString("cNoSuchKey", "x"); // ignored
    EXPECT_EQ(errorMessage(ER_NOTENOUGH), "Not enough parameters");
}

} // namespace
