// Text built-ins: the copy rule, trimming, full case mapping, positions and
// the texts of characters.
#include "engine/support_engine.h"

#include <gtest/gtest.h>

namespace {

// One row: name is the test name, expr is evaluated, and expected is the exact text returned.
struct BuiltinsTextCase {
    const char* name;
    const char* expr;
    const char* expected; // UTF-8
};

class TextBuiltins : public ::testing::TestWithParam<BuiltinsTextCase> {};

// Shared body of every text case. The expression is printed on failure.
TEST_P(TextBuiltins, Compute) {
    const BuiltinsTextCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected)) << c.expr;
}

// CHR takes its code modulo 65536, so 65601 gives 65 ('A') and -1 gives 65535. LENGTH counts
// UTF-16 code units, so the four-byte UTF-8 character counts 2. Full case mapping can lengthen a
// text, from 6 characters to the 7 of 'STRASSE'. Literals are split after a hex escape because a
// following hex letter such as 'e' or 'B' would otherwise join the escape. MIDSTR counts from 1,
// and it clamps an index below 1, a count past the end, and huge counts or indexes.
const BuiltinsTextCase kBuiltinsTextCases[] = {
    {"ConcatInWrittenOrder", "CONCAT('a', 1, 'b')", "a1b"},
    {"CountNonEmpty", "COUNT(1, '', 'x')", "2"},
    {"CharacterOfCode", "CHR(65)", "A"},
    {"CharacterCodeTruncated", "CHR(66.9)", "B"},
    {"CharacterCodeModulo", "CHR(65601)", "A"},
    {"CharacterOfNegativeCode", "CODE(CHR(-1))", "65535"},
    {"Length", "LENGTH('abc')", "3"},
    {"LengthOfNumber", "LENGTH(12.5)", "4"},
    {"LengthCountsCodeUnits", "LENGTH('\xF0\x9F\x98\x80')", "2"},
    {"TrimBlanksAndControls", "TRIM(CHR(9) @ ' a b ' @ CHR(10))", "a b"},
    {"TrimLeavesNoBreakSpace", "LENGTH(TRIM(CHR(160) @ 'a'))", "2"},
    {"TrimLeft", "TRIMLEFT('  a  ') @ '|'", "a  |"},
    {"TrimRight", "TRIMRIGHT('  a  ') @ '|'", "  a|"},
    {"UpperCaseFullMapping",
     "UPPERCASE('stra\xC3\x9F"
     "e')",
     "STRASSE"},
    {"LowerCase",
     "LOWERCASE('\xC3\x84"
     "B')",
     "\xC3\xA4"
     "b"},
    {"MidStr", "MIDSTR('abcdef', 2, 3)", "bcd"},
    {"MidStrIndexBelowOne", "MIDSTR('abcdef', 0, 2)", "ab"},
    {"MidStrNeverPastTheEnd", "MIDSTR('abcdef', 5, 10)", "ef"},
    {"MidStrIndexPastTheEnd", "MIDSTR('abc', 4, 1)", ""},
    {"MidStrCountZero", "MIDSTR('abc', 1, 0)", ""},
    {"MidStrHugeCount", "MIDSTR('abc', 2, 1E300)", "bc"},
    {"MidStrHugeNegativeIndex", "MIDSTR('abc', -1E300, 2)", "ab"},
    {"LeftStrLongerThanText", "LEFTSTR('abc', 5)", "abc"},
    {"LeftStrNegativeCount", "LEFTSTR('abc', -1)", ""},
    {"RightStr", "RIGHTSTR('abc', 2)", "bc"},
    {"RightStrLongerThanText", "RIGHTSTR('abc', 5)", "abc"},
    {"RightStrCountZero", "RIGHTSTR('abc', 0)", ""},
    {"Pos", "POS('b', 'abc')", "2"},
    {"PosAbsent", "POS('x', 'abc')", "0"},
    {"PosCaseMatters", "POS('B', 'abc')", "0"},
    {"PosOfEmptyText", "POS('', 'abc')", "0"},
    {"PosOfNumber", "POS(5, '12345')", "5"},
    {"Code", "CODE('A')", "65"},
    {"CodeOfNumber", "CODE(5)", "53"},
    {"CodeOfEmptyText", "CODE('')", "0"},
    {"StringOfFirstCharacter", "STRINGOFCHAR('ab', 3)", "aaa"},
    {"StringOfSpacesByDefault", "STRINGOFCHAR(, 3)", "   "},
    {"StringOfNothing", "STRINGOFCHAR('x', 0)", ""},
    {"StringOfEmptyText", "STRINGOFCHAR('', 3)", ""},
    {"StringTooLong", "STRINGOFCHAR('x', 1E12)", "error: Text too long"},
};
INSTANTIATE_TEST_SUITE_P(Builtins, TextBuiltins, ::testing::ValuesIn(kBuiltinsTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextBuiltinsWithoutCase, PosIgnoresCaseKeepingPositions) {
    TFormulaEngine e;
    // With case-insensitive strings, POS matches across case.
    e.setCaseSensitiveString(false);
    EXPECT_EQ(evaluate(e, "POS('B', 'abc')"), "2");
    // Positions refer to the text as written: 'x' is the 7th of its 7 characters, even though the
    // uppercase form would be 8 long.
    EXPECT_EQ(evaluate(e, QString::fromUtf8("POS('X', 'stra\xC3\x9F"
                                            "ex')")),
              "7");
}

} // namespace
