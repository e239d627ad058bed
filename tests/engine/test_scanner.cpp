// What the scanner reads: comments, strings, numbers, names, constants and
// operators, seen through the results of whole expressions.
#include "engine/support_engine.h"

#include <gtest/gtest.h>

namespace {

// Name becomes the generated test name and the failure message; expr and expected are UTF-16
// literals read with QString::fromUtf16, so the characters outside ASCII in some rows reach the
// engine as written.
struct ScannerCase {
    const char* name;
    const char16_t* expr;
    const char16_t* expected;
};

class Scanner : public ::testing::TestWithParam<ScannerCase> {};

// Each row runs through the one-argument evaluate, which uses an engine with no switches set;
// expected holds either the printed value or the failure text, which carries a prefix such as
// "error:".
TEST_P(Scanner, Reads) {
    const ScannerCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf16(c.expr)), QString::fromUtf16(c.expected)) << c.name;
}

// Worked rows: #65601 gives A because the code is taken modulo 65536 (65601 - 65536 = 65);
// 0xFFFFFFFF is read as a 32-bit signed value and prints -1, while 0x100000000 needs a 33rd bit
// and fails; 12.5% * 8 is 0.125 * 8 = 1; 8 SHL 2 is 2 and 8 SHR 2 is 32, the opposite of the
// names; 6 && 3 || 8 is (6 and 3 = 2) or 8 = 10 bitwise; !! 0 is the bitwise NOT of 0, -1.
const ScannerCase kScannerCases[] = {
    // comments
    {"BraceComment", u"{note} 1 + {more} 2", u"3"},
    {"CommentThenClosingBracesAndBlanks", u"{a}}} 1", u"1"},
    {"TwoCommentsInARow", u"{a}{b} 1", u"error: Illegal character '{'"},
    {"LineComment", u"1 + // rest\n 2", u"3"},
    {"LineCommentsInARow", u"// one\n// two\n5", u"5"},
    {"LineCommentAtEnd", u"7 // no line end", u"7"},
    {"UnterminatedComment", u"8 {never closed", u"8"},
    {"CommentOnly", u"{nothing}", u"error: Syntax error"},
    {"LoneClosingBrace", u"1 }", u"error: Illegal character '}'"},
    // strings
    {"SingleQuoted", u"'abc'", u"abc"},
    {"DoubleQuoted", u"\"abc\"", u"abc"},
    {"DoubledQuote", u"'it''s'", u"it's"},
    {"OtherQuoteInside", u"\"it's\"", u"it's"},
    {"EmptyString", u"''", u""},
    {"TwoQuotesAfterOpeningCloseAnEmptyPiece", u"'''a'", u"a"},
    {"CharacterCodes", u"'a'#66'c'", u"aBc"},
    {"CharacterCodeModulo", u"#65601", u"A"},
    {"HashWithoutDigits", u"'a'#", u"error: Syntax error"},
    {"UnterminatedString", u"'abc", u"error: Syntax error"},
    {"StringsJoinOnlyWithoutBlanks", u"'a' 'b'", u"error: Syntax error"},
    // numbers
    {"Decimal", u"1.25", u"1.25"},
    {"Exponent", u"1E3", u"1000"},
    {"NegativeExponent", u"25e-1", u"2.5"},
    {"ExponentWithoutDigits", u"1E", u"error: Syntax error"},
    {"Percent", u"50%", u"0.5"},
    {"PercentOfDecimal", u"12.5% * 8", u"1"},
    {"LeadingPointNeedsSwitch", u".5", u"error: Syntax error"},
    {"ExponentOverflow", u"1E999", u"error: Syntax error"},
    {"Underflow", u"1E-999", u"0"},
    {"LongMantissa", u"123456789012345678901234567890", u"1.23456789012346E29"},
    {"HexDollar", u"$1F", u"31"},
    {"HexZeroX", u"0x1F", u"31"},
    {"HexAllOnesIsMinusOne", u"0xFFFFFFFF", u"-1"},
    {"HexLeadingZeros", u"$0FFFFFFFF", u"-1"},
    {"HexTooLarge", u"0x100000000", u"error: Syntax error"},
    {"HexLowerCase", u"0xff", u"255"},
    {"Binary", u"0b1011", u"11"},
    {"Octal", u"0o755", u"493"},
    {"BinaryDigitOutsideTheBase", u"0b102", u"error: Syntax error"},
    {"OctalDigitOutsideTheBase", u"0o8", u"error: Syntax error"},
    {"BinaryWithUnderscores", u"0b1111_0000", u"240"},
    {"UnderscoresGroupDigits", u"1_000_000 + 1", u"1000001"},
    {"UnderscoreWithoutDigitAfterIsAName", u"1_ + 1", u"error: Unknown identifier '_'"},
    {"DollarLetterIsIndirectName", u"$FF", u"error: Variable FF does not exists"},
    // names and keywords
    {"UnknownIdentifier", u"foo + 1", u"error: Unknown identifier 'foo'"},
    {"FunctionNamesIgnoreCase", u"mAx(1, 4)", u"4"},
    {"Pi", u"pi", u"3.14159265358979"},
    {"StandardConstantWord", u"TRUE AND NOT FALSE", u"1"},
    {"ModWord", u"7 mod 4", u"3"},
    {"ShlIsRightShift", u"8 SHL 2", u"2"},
    {"ShrIsLeftShift", u"8 SHR 2", u"32"},
    {"BlockKeywords", u"BEGIN 1; 2 END", u"2"},
    {"IfBlockWithoutElse", u"IF 0 THEN 5 ENDIF", u"0"},
    {"IfBlockWithElse", u"IF 1 THEN 5 ELSE 6 ENDD", u"5"},
    // operators
    {"MinusMinusIsAPair", u"5 - -3", u"error: Syntax error"},
    {"PlusPlusIsAPair", u"5 + +3", u"error: Syntax error"},
    {"PairAcrossBlanks", u"5 - - 3", u"error: Syntax error"},
    {"BracketedNegative", u"5 - (-3)", u"8"},
    {"UnaryAfterBinary", u"5 + -3", u"2"},
    {"UnaryAfterMultiply", u"2 * -3", u"-6"},
    {"LeadingPlus", u"+4", u"4"},
    {"BitwisePairs", u"6 && 3 || 8", u"10"},
    {"BitwiseNotPair", u"!! 0", u"-1"},
    {"ColonAlone", u"1 : 2", u"error: Syntax error"},
    {"MaskMatchTwoEquals", u"'bat' == 'b*'", u"1"},
    {"EqualityIsNotAMask", u"'bat' = 'b*'", u"0"},
    {"NotEqual", u"1 <> 2", u"1"},
    {"ShiftsWrittenTogether", u"1 << 4 >> 2", u"4"},
    {"SemicolonSeparatesArguments", u"MAX(1; 9; 3)", u"9"},
    {"SemicolonBeforeClosingDropped", u"MAX(1; 9;)", u"9"},
    {"TightOperators", u"6 \u00DA 2 \u00D8 3", u"4"},
    {"ModSign", u"7 \u00D9 4", u"3"},
    {"PercentAlone", u"%", u"error: Illegal character '%'"},
    {"MultiplicationSign", u"5 \u00D7 3", u"15"},
    {"DivisionSign", u"10 \u00F7 4 \u00D7 2", u"5"},
};

// The lambda names each generated test after the row's name, so row names must be unique and hold
// only letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Rules, Scanner, ::testing::ValuesIn(kScannerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The leading-point row in the table fails with a default engine; this switch lets a number start
// at the point.
TEST(ScannerSwitches, NoLeadingZeroAllowsPointFirst) {
    TFormulaEngine e;
    e.setNoLeadingZero(true);
    EXPECT_EQ(evaluate(e, ".5 + 1"), "1.5");
}

// Numbers as results show them: grouped in threes, after a currency sign.
// "USD" and "EUR" stand for the host's currency constants here.
struct WrittenCase {
    // One character, or an empty string for no separator, which the loop turns into a null QChar.
    const char* separator;
    const char16_t* expr;
    const char16_t* expected;
};

// With a blank separator the first group has at most three digits and each later group exactly
// three, so "1 00", "1000 000" and "1 0000" fail. Inside a call's brackets a comma still separates
// arguments, so MAX(1,000) is MAX(1, 000) = 1, and "." as separator leaves 1.000 a decimal.
TEST(ScannerSwitches, NumbersAsWritten) {
    const WrittenCase cases[] = {
        {" ", u"1 000 + 1", u"1001"},
        {" ", u"1 000 000.5 * 2", u"2000001"},
        {" ", u"1\u00A0000 + 1", u"1001"},
        {" ", u"MAX(1 000, 2)", u"1000"},
        {" ", u"1 00 + 1", u"error: Syntax error"},
        {" ", u"1000 000", u"error: Syntax error"},
        {" ", u"1 0000", u"error: Syntax error"},
        {",", u"1,000 + 1", u"1001"},
        {",", u"1,000,000 / 1,000", u"1000"},
        {",", u"MAX(1,000)", u"1"},
        {",", u"MAX(1, 2)", u"2"},
        {",", u"'(' @ 1,000", u"(1000"},
        {"", u"1 000", u"error: Syntax error"},
        {".", u"1.000 + 1", u"2"},
        {" ", u"$20", u"40"},
        {" ", u"$20.5 + \u20AC1 000", u"3041"},
        {" ", u"-$1", u"-2"},
        {" ", u"$1F", u"31"},
        {" ", u"$FF", u"error: Variable FF does not exists"},
        {" ", u"\u00A31", u"error: Illegal character '\u00A3'"},
    };
    for (const WrittenCase& c : cases) {
        TFormulaEngine e;
        e.setThousandsSeparator(*c.separator ? QChar(*c.separator) : QChar());
        e.setCurrencySigns({{QChar(u'$'), "USD"}, {QChar(0x20AC), "EUR"}});
        // A currency amount reads as if its constant followed it: $20 is 20*2 = 40, and $20.5 + €1
        // 000 is 41 + 3000 = 3041. $1F and $FF read as in the default engine, and £, with no
        // entry, is illegal.
        e.AddUserConstant("USD", "*2", false, true);
        e.AddUserConstant("EUR", "*3", false, true);
        const QString expr = QString::fromUtf16(c.expr);
        EXPECT_EQ(evaluate(e, expr), QString::fromUtf16(c.expected)) << expr;
    }
}

// Error positions count characters of the text as written: the ? is at column 18 here and column 5
// in the plain engine, so both positions differ by 18 - 5 = 13.
TEST(ScannerSwitches, ErrorsAfterRewrittenNumbersPointIntoTheWrittenText) {
    TFormulaEngine e;
    e.setThousandsSeparator(QChar(u' '));
    e.setCurrencySigns({{QChar(u'$'), "USD"}});
    e.AddUserConstant("USD", "*2", false, true);
    TFormulaEngine plain;
    EXPECT_FALSE(plain.Test("1 + ?"));          // the "?" in column 5
    EXPECT_FALSE(e.Test("$1 000 + 1 000 + ?")); // in column 18
    EXPECT_EQ(e.ErrPos(), plain.ErrPos() + 13);
    EXPECT_EQ(e.ErrStrPos(), plain.ErrStrPos() + 13);
}

// Unquoted unknown names become texts, so abc @ 1 joins to abc1; with external variables the name
// goes to the GetVarValue callback, and with none set the run fails.
TEST(ScannerSwitches, UnknownNamesAsTextsOrExternals) {
    TFormulaEngine e;
    e.setUnQuotedString(true);
    EXPECT_EQ(evaluate(e, "abc @ 1"), "abc1");
    TFormulaEngine ext;
    ext.setExternGetVar(true);
    EXPECT_EQ(evaluate(ext, "rent + 1"), "error: GetVarValue not set!");
}

// Appending € to the characters allowed in names lets it be a constant name, so 3 * € is 3 * 2 =
// 6.
TEST(ScannerSwitches, VarNameLiteralsWidenIdentifiers) {
    TFormulaEngine e;
    e.setVarNameLiterals(e.VarNameLiterals() + QString::fromUtf8("€"));
    e.AddUserConstant(QString::fromUtf8("€"), "2", false, true);
    EXPECT_EQ(evaluate(e, QString::fromUtf8("3 * €")), "6");
}

// Constants are replaced before names are looked up: "min" added with last argument true matches
// only that spelling, so 2 min is 2*60 = 120 while MIN and Min stay calls. "rate", added with
// false, matches RATE, and x takes the value passed to ComputeStr: 4 * 2 + 1 = 9.
TEST(Constants, ReplacedBeforeFunctionsAndVariables) {
    TFormulaEngine e;
    e.AddUserConstant("min", "*60", false, true); // a unit name
    EXPECT_EQ(evaluate(e, "2 min"), "120");
    EXPECT_EQ(evaluate(e, "MIN(1, 2)"), "1");
    EXPECT_EQ(evaluate(e, "Min(1, 2)"), "1");
    e.AddUserConstant("rate", "x * 2", false, false);
    EXPECT_EQ(
        e.ComputeStr("RATE + 1", 1, {"x"}, std::vector<TCalcItem>{TCalcItem::number(4)}.data()),
        "9");
}

// By default the constant replaces min in min( and the call breaks; with the switch, a name
// directly before ( stays a call, so 123 = 3 + 2*60. two names no function, so two(1) becomes 2(1)
// and fails.
TEST(Constants, CallsBeforeConstantsKeepsAFunctionNameBeforeParenthesisACall) {
    TFormulaEngine e;
    e.AddUserConstant("min", "*60", false, true);
    e.AddUserConstant("two", "2", false, true);
    EXPECT_EQ(evaluate(e, "min(4, 3)"), "error: Syntax error");
    e.setCallsBeforeConstants(true);
    EXPECT_EQ(evaluate(e, "min(4, 3) + 2 min"), "123");
    EXPECT_EQ(evaluate(e, "min (4, 3)"), "error: Syntax error"); // only directly before "("
    e.ModifyUserConstant("if", "CONDITION");
    EXPECT_EQ(evaluate(e, "IF(two, 5, 6)"), "5"); // no function IF: the constant still applies
    EXPECT_EQ(evaluate(e, "two(1)"), "error: Syntax error");
}

// Km matches both entries and the first one added, the exact one, gives 1000; km and KM only match
// the upper-cased entry, giving 5.
TEST(Constants, FirstDefinedWinsBetweenExactAndFoldedMatch) {
    TFormulaEngine e;
    e.AddUserConstant("Km", "1000", false, true);
    e.AddUserConstant("KM", "5", false, false); // stored upper-cased: a different entry
    EXPECT_EQ(evaluate(e, "Km"), "1000");
    EXPECT_EQ(evaluate(e, "km"), "5");
    EXPECT_EQ(evaluate(e, "KM"), "5");
}

// Replacement is textual and repeats on the inserted text: A + A becomes 3 * 2 + 1 + 3 * 2 + 1 =
// 14. A name is not replaced again inside its own replacement, directly (SELF) or through another
// constant (PING, PONG), so the leftover name fails.
TEST(Constants, ReplacementsNestButNeverRecurse) {
    TFormulaEngine e;
    e.AddUserConstant("A", "B + 1");
    e.AddUserConstant("B", "C * 2");
    e.AddUserConstant("C", "3");
    EXPECT_EQ(evaluate(e, "A + A"), "14");
    e.AddUserConstant("SELF", "SELF + 1");
    EXPECT_EQ(evaluate(e, "SELF"), "error: Syntax error");
    e.AddUserConstant("PING", "PONG");
    e.AddUserConstant("PONG", "(PING)");
    EXPECT_EQ(evaluate(e, "1 + PING"), "error: Syntax error");
    // The same constant may be used again after its replacement ends.
    e.AddUserConstant("TWO", "(1+1)");
    // The brackets matter because insertion is textual: (1+1) * (1+1) is 4, while 1+1 * 1+1 would
    // be 3.
    EXPECT_EQ(evaluate(e, "TWO * TWO"), "4");
}

} // namespace
