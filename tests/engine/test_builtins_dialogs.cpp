// INPUT and MSG ask the user through the host; without a window they answer
// at once.
#include "engine/host.h"
#include "engine/support_engine.h"

#include <gtest/gtest.h>

namespace {

// A host that answers as a user would and remembers what it was shown.
struct AnsweringHost : HostInterface {
    // Holds the arguments of the most recent dialog. Each call replaces them, so a test can check
    // only the last one.
    QStringList shown;
    bool confirm = true;
    // What messageBox hands back, which MSG returns as its result.
    int button = 6;

    QString inputBox(const QString& caption, const QString& prompt, const QString& value,
                     bool& ok) override {
        shown = {caption, prompt, value};
        ok = confirm;
        // The prefix shows the answer came from this host. On cancel the engine still yields an
        // empty result, as CancelledInputIsEmpty checks.
        return QStringLiteral("typed ") + value;
    }
    int messageBox(const QString& text, const QString& caption, int buttons) override {
        shown = {text, caption, QString::number(buttons)};
        return button;
    }
};

class DialogBuiltins : public ::testing::Test {
protected:
    void SetUp() override { setHost(&user); }
    // Clears the host so tests that run later, such as those without a host, do not reach this
    // fixture's member after it is gone.
    void TearDown() override { setHost(nullptr); }
    AnsweringHost user;
};

TEST_F(DialogBuiltins, InputShowsItsTextsAndReturnsTheAnswer) {
    EXPECT_EQ(evaluate("INPUT('Rent', 'Amount:', 800)"), "typed 800");
    EXPECT_EQ(user.shown, QStringList({"Rent", "Amount:", "800"}));
    // With no arguments INPUT asks with caption 'Input value', prompt 'Value:' and an empty value.
    // Appending '|' makes the empty part visible.
    EXPECT_EQ(evaluate("INPUT() @ '|'"), "typed |");
    EXPECT_EQ(user.shown, QStringList({"Input value", "Value:", ""}));
}

TEST_F(DialogBuiltins, CancelledInputIsEmpty) {
    user.confirm = false;
    EXPECT_EQ(evaluate("INPUT('a', 'b', 'c') @ '|'"), "|");
}

TEST_F(DialogBuiltins, MsgReturnsTheButtonPressed) {
    EXPECT_EQ(evaluate("MSG('Sure?', 'Question', 4 + 32)"), "6");
    EXPECT_EQ(user.shown, QStringList({"Sure?", "Question", "36"}));
    EXPECT_EQ(evaluate("MSG('Done')"), "6");
    // MSG with one argument defaults its caption to 'Message' and its buttons to 0.
    EXPECT_EQ(user.shown, QStringList({"Done", "Message", "0"}));
}

TEST(DialogBuiltinsWithoutHost, AnswerAtOnce) {
    // With no host, INPUT answers empty and MSG answers 0.
    EXPECT_EQ(evaluate("INPUT('a', 'b', 'c') @ '|'"), "|");
    EXPECT_EQ(evaluate("MSG('text', 'caption', 1)"), "0");
}

} // namespace
