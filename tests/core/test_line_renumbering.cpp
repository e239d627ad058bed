// Line references that follow their lines through an edit.
#include "core/calc/line_renumbering.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

struct RenumberCase {
    const char* line;
    const char* expected;
};

void PrintTo(const RenumberCase& c, std::ostream* os) {
    *os << c.line;
}

// A sheet of 8 lines where line 2 (index 1) was deleted and a line was
// inserted above line 6: 1→1, 2 deleted, 3..5→2..4, 6..8→6..8.
const LineMoves moves = {0, -1, 1, 2, 3, 5, 6, 7};

class RenumberedReferences : public testing::TestWithParam<RenumberCase> {};

TEST_P(RenumberedReferences, FollowTheirLines) {
    const RenumberCase& c = GetParam();
    bool changed = true;
    const QString result = renumberLineReferences(c.line, moves, u'\t', &changed);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(changed, result != c.line);
}

INSTANTIATE_TEST_SUITE_P(
    AfterADeleteAndAnInsert, RenumberedReferences,
    testing::Values(
        // Absolute references move with their lines, several on a line.
        RenumberCase{"~3 + ~4", "~2 + ~3"}, RenumberCase{"x = ~6*2", "x = ~6*2"},
        RenumberCase{"sum(~5; ~8) in EUR", "sum(~4; ~8) in EUR"},
        // A deleted target is marked with its old number.
        RenumberCase{"~2 * 3", "~!2 * 3"}, RenumberCase{"~1+~2", "~1+~!2"},
        // Distances, deleted marks, numbers past the sheet and bare "~"
        // stay as written.
        RenumberCase{"~~2 + 1", "~~2 + 1"}, RenumberCase{"~!9 + ~3", "~!9 + ~2"},
        RenumberCase{"~12 + ~0", "~12 + ~0"}, RenumberCase{"~ 3", "~ 3"},
        // Comments, quoted text, results and non-expression lines are text.
        RenumberCase{"~3 // was ~3", "~2 // was ~3"},
        RenumberCase{"concat('~3'; ~3)", "concat('~3'; ~2)"}, RenumberCase{"~3\t= 42", "~2\t= 42"},
        RenumberCase{"# see ~3", "# see ~3"}, RenumberCase{"'~3 in words", "'~3 in words"},
        RenumberCase{"// ~3", "// ~3"}));

TEST(LineMoves, OfEditsAndBlockMoves) {
    // Two lines typed after line 2 of 5.
    EXPECT_EQ(movesOfEdit(5, 2, 0, 2), (LineMoves{0, 1, 4, 5, 6}));
    // Lines 2 and 3 (indexes 1, 2) replaced by one: the first keeps its
    // place, the second is gone.
    EXPECT_EQ(movesOfEdit(5, 1, 2, 1), (LineMoves{0, 1, -1, 2, 3}));
    // A line changed in place moves nothing.
    EXPECT_EQ(movesOfEdit(3, 1, 1, 1), (LineMoves{0, 1, 2}));
    // Line 4 moved up above line 2, and lines 1-2 moved below line 4.
    EXPECT_EQ(movesOfBlockMove(4, 3, 1, 1), (LineMoves{0, 2, 3, 1}));
    EXPECT_EQ(movesOfBlockMove(4, 0, 2, 2), (LineMoves{2, 3, 0, 1}));
}

} // namespace
