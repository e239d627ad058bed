// The wildcard masks behind LIKE.
#include "engine/engine_errors.h"
#include "engine/mask.h"
#include "engine/support_engine.h"

#include <gtest/gtest.h>

namespace {

// One mask, one text, and whether the mask matches the whole text.
struct MaskCase {
    const char16_t* mask;
    const char16_t* text;
    bool matches;
};

class Masks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Masks, Match) {
    const MaskCase& c = GetParam();
    // MaskMatches takes the text first and the mask second.
    EXPECT_EQ(MaskMatches(QString::fromUtf16(c.text), QString::fromUtf16(c.mask)), c.matches)
        << QString::fromUtf16(c.mask) << " on " << QString::fromUtf16(c.text);
}

// The cases show that a mask must cover the whole text and that case matters. '?' needs exactly
// one character, '*' may match nothing, and '[!...]' negates a set. A reversed range such as [c-a]
// matches nothing.
const MaskCase kMaskCases[] = {
    {u"a*c", u"abc", true},
    {u"a*c", u"ac", true},
    {u"a*c", u"abd", false},
    {u"*", u"", true},
    {u"*", u"anything", true},
    {u"", u"", true},
    {u"", u"a", false},
    {u"abc", u"ABC", false},
    {u"a?c", u"abc", true},
    {u"a?c", u"ac", false},
    {u"ab?", u"ab", false},
    {u"[!0-9]*", u"x1", true},
    {u"[!0-9]*", u"1x", false},
    {u"[a-c]x", u"bx", true},
    {u"[a-c]x", u"dx", false},
    {u"[c-a]", u"b", false},
    {u"[xyz]", u"y", true},
    {u"*a*b*c", u"xxaxxbxxc", true},
    {u"*ab", u"aab", true},
    {u"*ab", u"abab", true},
    {u"*ab", u"aba", false},
    {u"a**b", u"ab", true},
    {u"*?", u"", true},
    {u"[!a]", u"\u20AC", true},
    {u"[\u00E4]", u"\u00E4", true},
    {u"[\u20AC]", u"\u20AC", false},
    {u"*x*", u"abc", false},
};

INSTANTIATE_TEST_SUITE_P(Table, Masks, ::testing::ValuesIn(kMaskCases));

TEST(MaskErrors, InvalidMasksNameThePosition) {
    const struct {
        const char* mask;
        const char* message;
    } cases[] = {
        {"[]", "'[]' is an invalid mask at (2)"},
        {"a[bc", "'a[bc' is an invalid mask at (5)"},
        {"[-a]", "'[-a]' is an invalid mask at (2)"},
        {"[a-", "'[a-' is an invalid mask at (4)"},
    };
    for (const auto& c : cases) {
        try {
            // Building a TMask checks the mask. A bad one throws EMaskException naming the mask
            // and a 1-based position; for 'a[bc' and '[a-' that position is one past the last
            // character.
            TMask m(QString::fromUtf8(c.mask));
            ADD_FAILURE() << c.mask;
        } catch (const EMaskException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

// Thirty stars are accepted and a thirty-first makes the constructor throw.
TEST(MaskErrors, AtMostThirtyStars) {
    QString ok, tooMany;
    for (int i = 0; i < 30; ++i)
        ok += "*a";
    tooMany = ok + "*a";
    EXPECT_TRUE(TMask(ok).Matches(QString(30, 'a')));
    EXPECT_THROW(TMask{tooMany}, EMaskException);
}

TEST(MaskSpeed, LongTextsFinish) {
    QString text(200000, 'a');
    // 200000 characters against five stars must finish in reasonable time, both when the match
    // fails and when it succeeds.
    EXPECT_FALSE(MaskMatches(text, "*a*a*a*a*b"));
    EXPECT_TRUE(MaskMatches(text + "b", "*a*a*a*a*b"));
}

} // namespace
