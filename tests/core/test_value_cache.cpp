/*
 * Checks TVCache, a list of entries kept sorted by identifier in ordinal, case-sensitive order and
 * then by period start and end. Add either puts a new entry at its sorted place or returns the
 * existing entry for the same key. Separate tests cover lookups by identifier and period, the
 * insert positions FindNearest reports, value updates, and deletion by item, position, run or date
 * range. The last test covers the list of sources. The helpers turn dates into day counts, write
 * the entry order out as text, and reduce a lookup to its expression.
 */
#include "core/calc/value_cache.h"
#include "qt_print.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Counts days from 30 December 1899, so day(1899, 12, 31) is 1 and later dates give larger periods
// that sort in date order.
TDateTime day(int y, int m, int d) {
    return TDateTime(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// Writes each entry as ID@start/end in cache order, so one comparison checks both the sort and the
// keys.
QStringList keys(const TVCache& cache) {
    QStringList out;
    for (int i = 0; i < cache.Count(); ++i) {
        const PVCacheItem item = cache.Items(i);
        out << QStringLiteral("%1@%2/%3").arg(item->ID).arg(item->PeriodStart).arg(item->PeriodEnd);
    }
    return out;
}

QString foundExpr(const TVCache& cache, const QString& id, TDateTime period) {
    PVCacheItem item = nullptr;
    // The item is read only when FindItem reports success; otherwise the marker text stands for no
    // match.
    return cache.FindItem(id, period, 0, item) ? item->Expr : QStringLiteral("<none>");
}

TEST(ValueCache, KeepsEntriesInOrdinalIdThenPeriodOrder) {
    TVCache cache;
    cache.Add("rate", "1", 5, 0);
    cache.Add("b", "2", 0, 0);
    cache.Add("Rate", "3", 9, 0);
    cache.Add("Rate", "4", 2, 0);
    cache.Add("Rate", "5", 2, 1);
    cache.Add("_x", "6", 0, 0);
    // Ordinal comparison puts upper case before '_' before lower case, so Rate precedes _x, b and
    // rate; equal IDs sort by start and then by end, so 2/0 comes before 2/1 before 9/0.
    EXPECT_EQ(keys(cache),
              QStringList({"Rate@2/0", "Rate@2/1", "Rate@9/0", "_x@0/0", "b@0/0", "rate@5/0"}));
    // The same key again is the same entry, not a second one.
    EXPECT_EQ(cache.Add("Rate", "4", 2, 0), cache.Items(0));
    EXPECT_EQ(cache.Count(), 6);
}

TEST(ValueCache, FindItemTakesTheDeclarationNearestToThePeriod) {
    TVCache cache;
    cache.Add("vat", "21", day(2021, 1, 1), 0);
    cache.Add("vat", "22", day(2022, 1, 1), 0);
    cache.Add("a", "other before", 0, 0);
    cache.Add("z", "other after", 0, 0);
    // A lookup takes the entry with the latest start at or before the period, so June 2021 finds
    // the 2021 entry; a period before every start falls back to the earliest entry.
    EXPECT_EQ(foundExpr(cache, "vat", day(2021, 6, 1)), "21");
    EXPECT_EQ(foundExpr(cache, "vat", day(2020, 6, 1)), "21");
    EXPECT_EQ(foundExpr(cache, "vat", day(2023, 1, 1)), "22");
    EXPECT_EQ(foundExpr(cache, "vat", day(2022, 1, 1)), "22");
    // IDs must match exactly. A different case finds nothing, and so does an ID that falls between
    // others ("m" between "a" and "z"). An empty cache finds nothing either.
    EXPECT_EQ(foundExpr(cache, "vaT", day(2022, 1, 1)), "<none>");
    EXPECT_EQ(foundExpr(cache, "m", day(2022, 1, 1)), "<none>");
    EXPECT_EQ(foundExpr(TVCache(), "vat", 0), "<none>");
}

TEST(ValueCache, IdentifiersDifferingInCaseAreSeparateEntries) {
    TVCache cache;
    cache.Add("Rate", "1", 0, 0);
    cache.Add("rate", "2", 0, 0);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(foundExpr(cache, "Rate", 0), "1");
    EXPECT_EQ(foundExpr(cache, "rate", 0), "2");
    EXPECT_EQ(foundExpr(cache, "RATE", 0), "<none>");
}

TEST(ValueCache, FindNearestReportsTheInsertPosition) {
    TVCache cache;
    int index = 7;
    // An empty cache reports -1 even when the final argument is true, and the earlier 7 is
    // overwritten.
    EXPECT_FALSE(cache.FindNearest("a", 0, 0, index, true));
    EXPECT_EQ(index, -1);
    cache.Add("b", "1", 0, 0);
    cache.Add("d", "1", 0, 0);
    EXPECT_TRUE(cache.FindNearest("d", 0, 0, index, false));
    EXPECT_EQ(index, 1);
    // A missing key reports the place it would be inserted: "c" belongs before "d", at 1.
    EXPECT_FALSE(cache.FindNearest("c", 0, 0, index, false));
    EXPECT_EQ(index, 1);
    // Past the last entry the position is Count (2) only when the final argument is true;
    // otherwise it is -1.
    EXPECT_FALSE(cache.FindNearest("e", 0, 0, index, true));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(cache.FindNearest("e", 0, 0, index, false));
    EXPECT_EQ(index, -1);
}

TEST(ValueCache, AddKeepsAComputedValueOnlyForTheSameExpression) {
    TVCache cache;
    PVCacheItem item = cache.Add("x", "5", 0, 0);
    cache.Update(item, 5.0, "EUR");
    ASSERT_TRUE(item->Computed);
    // Adding the same key with the same text returns the existing entry with its computed value
    // and unit intact.
    EXPECT_EQ(cache.Add("x", "5", 0, 0), item);
    EXPECT_TRUE(item->Computed);
    EXPECT_EQ(item->ResUnit, "EUR");
    EXPECT_FALSE(cache.NeedsToClearComputedFlags());

    // New text for the key resets the value, the unit and the constant flag. It also raises the
    // cache-wide flag saying some entry needs recomputing.
    EXPECT_EQ(cache.Add("x", "2 * y", 0, 0), item);
    EXPECT_FALSE(item->Computed);
    EXPECT_FALSE(item->_IsConst);
    EXPECT_EQ(item->NumValue, 0);
    EXPECT_TRUE(item->ResUnit.isEmpty());
    EXPECT_TRUE(cache.NeedsToClearComputedFlags());

    cache.Add("y", "1", 0, 0);
    // y sorts after x, so it sits at position 1.
    cache.Update(cache.Items(1), 1.0, "");
    // Resets Computed on every entry and lowers the cache-wide flag.
    cache.ClearComputedFlags();
    EXPECT_FALSE(cache.Items(1)->Computed);
    EXPECT_FALSE(cache.NeedsToClearComputedFlags());
}

TEST(ValueCache, UpdateMarksOnlyConstantsComputed) {
    TVCache cache;
    PVCacheItem constant = cache.Add("c", "42", 0, 0);
    PVCacheItem formula = cache.Add("f", "2 * y", 0, 0);
    // Only an entry whose text is a plain number keeps its value as computed; a formula still
    // stores the value but stays uncomputed.
    cache.Update(constant, 42.0, "kg");
    cache.Update(formula, 84.0, "kg");
    EXPECT_TRUE(constant->Computed);
    EXPECT_FALSE(formula->Computed);
    EXPECT_EQ(formula->NumValue, 84.0);

    // Position 1 is f, since c sorts first. A text value zeroes the number and drops the unit.
    cache.Update(1, QStringLiteral("text"));
    EXPECT_TRUE(formula->_IsString);
    EXPECT_EQ(formula->StrValue, "text");
    EXPECT_EQ(formula->NumValue, 0);
    EXPECT_TRUE(formula->ResUnit.isEmpty());
    // A number at position 0 clears the string state of c.
    cache.Update(0, 1.5, "m");
    EXPECT_FALSE(constant->_IsString);
    EXPECT_TRUE(constant->StrValue.isEmpty());

    // Positions outside the entries and missing items change nothing.
    cache.Update(2, 1.0, "x");
    cache.Update(-1, QStringLiteral("x"));
    cache.Update(PVCacheItem(nullptr), 1.0, "x");
    // c still has the unit from its last update at a valid position.
    EXPECT_EQ(constant->ResUnit, "m");
}

TEST(ValueCache, PlainNumbersAreConstantsForTheLenientReader) {
    struct Case {
        const char* expr;
        bool isConst;
    };
    const Case cases[] = {
        {"42", true},       {"-3.5e2", true},    {"1,234.56", true}, {"1.234,56", true},
        {"1 234,56", true}, {"1,234,567", true}, {"1,234", true},    {" 7 ", true},
        {"12,34,5", false}, {"2 * y", false},    {"", false},        {"  ", false},
        {"abc", false},     {"5 EUR", false},    {"inf", false},     {"1..2", false},
    };
    // One entry is reused for every case, so each Add replaces its text and recomputes _IsConst.
    // Comma, dot or blank may group thousands, with the other mark as the decimal point (1.234,56
    // or 1 234,56). Irregular groups like 12,34,5 are not constants, and neither are units, empty
    // or blank text, inf or a doubled point.
    TVCache cache;
    for (const Case& c : cases)
        EXPECT_EQ(cache.Add("x", c.expr, 0, 0)->_IsConst, c.isConst) << c.expr;
}

// One Delete(start, end) call on the six entries a to f, and the IDs left afterwards, in order.
struct DeleteCase {
    int start;
    int end;
    const char* remaining;
};

class ValueCacheDelete : public testing::TestWithParam<DeleteCase> {};

TEST_P(ValueCacheDelete, DeletesOnlyValidRuns) {
    TVCache cache;
    for (const char* id : {"a", "b", "c", "d", "e", "f"})
        cache.Add(id, "1", 0, 0);
    cache.Delete(GetParam().start, GetParam().end);
    QString remaining;
    for (int i = 0; i < cache.Count(); ++i)
        remaining += cache.Items(i)->ID;
    EXPECT_EQ(remaining, GetParam().remaining);
}

// The end is inclusive (1..3 leaves aef), a negative start begins at 0 (-1..2 leaves def), and a
// negative end runs to the last entry (3..-1 leaves abc). Nothing is deleted when start is after
// end, when end or start lies past the last entry, or when both are negative.
INSTANTIATE_TEST_SUITE_P(Runs, ValueCacheDelete,
                         testing::Values(DeleteCase{-1, 2, "def"}, DeleteCase{3, -1, "abc"},
                                         DeleteCase{2, 1, "abcdef"}, DeleteCase{1, 3, "aef"},
                                         DeleteCase{0, 5, ""}, DeleteCase{2, 2, "abdef"},
                                         DeleteCase{1, 6, "abcdef"}, DeleteCase{-1, 6, "abcdef"},
                                         DeleteCase{-1, -1, "abcdef"}, DeleteCase{6, -1, "abcdef"},
                                         DeleteCase{-5, 0, "bcdef"}));

TEST(ValueCache, DeletesSingleEntriesByItemOrPosition) {
    TVCache cache;
    cache.Add("a", "1", 0, 0);
    PVCacheItem b = cache.Add("b", "1", 0, 0);
    cache.Add("c", "1", 0, 0);
    TVCacheItem stranger;
    stranger.ID = "b";
    // Deletion goes by identity, so an outside item with a matching ID removes nothing; positions
    // out of range remove nothing either.
    cache.Delete(&stranger);
    cache.Delete(7);
    cache.Delete(-1);
    EXPECT_EQ(cache.Count(), 3);

    // An entry whose key was changed by hand is still found by its identity.
    b->ID = "zz";
    EXPECT_EQ(cache.IndexOf(b), 1);
    // Removes b; position 0 then holds a, leaving only c.
    cache.Delete(b);
    cache.Delete(0);
    EXPECT_EQ(keys(cache), QStringList({"c@0/0"}));
    EXPECT_EQ(cache.IndexOf(&stranger), -1);
    EXPECT_EQ(cache.IndexOf(nullptr), -1);
}

TEST(ValueCache, ClearRangesDeleteEveryMatchingRun) {
    TVCache cache;
    cache.Add("a", "1", day(2021, 1, 1), 0);
    cache.Add("a", "2", day(2022, 1, 1), 0);
    cache.Add("b", "3", day(2020, 1, 1), day(2020, 12, 31));
    cache.Add("b", "4", day(2023, 1, 1), 0);
    cache.Add("c", "5", day(2022, 6, 1), day(2022, 6, 30));
    cache.Add("d", "6", day(2019, 1, 1), day(2030, 1, 1));
    // Removes every entry that starts on or after the date, wherever it sits in the order: a's
    // 2022 entry, b's 2023 entry and c. d stays, since it started earlier though it ends later.
    cache.ClearRangeFrom(day(2022, 1, 1));
    EXPECT_EQ(keys(cache).size(), 3);
    EXPECT_EQ(foundExpr(cache, "a", day(2024, 1, 1)), "1");
    EXPECT_EQ(foundExpr(cache, "b", day(2024, 1, 1)), "3");
    EXPECT_EQ(foundExpr(cache, "c", day(2024, 1, 1)), "<none>");

    cache.ClearRangeTo(day(2021, 1, 1));
    // Entries ending at 0 (all ordinary ones) and b's 2020 period go.
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Items(0)->ID, "d");
}

TEST(ValueCache, AddsAfterDeletionsKeepFindingAndOrderInStep) {
    TVCache cache;
    cache.Add("m", "1", 0, 0);
    cache.Add("a", "2", 3, 0);
    cache.Add("a", "3", 1, 0);
    // The order is a@1, a@3, m, so position 0 is a@1.
    cache.Delete(cache.Items(0)); // a@1
    cache.Add("z", "4", 0, 0);
    cache.Add("a", "5", 2, 0);
    EXPECT_EQ(keys(cache), (QStringList{"a@2/0", "a@3/0", "m@0/0", "z@0/0"}));
    // Period 1 lies before every start of a, so the earliest remaining entry, a@2, answers.
    EXPECT_EQ(foundExpr(cache, "a", 1), "5");
    // Removes both a entries; the later Add of a@2 must land at the front again, leaving three
    // entries.
    cache.Delete(0, 1);
    EXPECT_EQ(foundExpr(cache, "a", 2), "<none>");
    const PVCacheItem added = cache.Add("a", "6", 2, 0);
    EXPECT_EQ(cache.Items(0), added);
    EXPECT_EQ(cache.Count(), 3);
}

TEST(ValueCache, SourcesAreSortedCaseInsensitiveAndUnique) {
    TVCache cache;
    cache.Sources().add("b.vxlx");
    cache.Sources().add("A.vxlx");
    // Names are compared without case, so B.VXLX duplicates b.vxlx and the first spelling is kept.
    cache.Sources().add("B.VXLX");
    EXPECT_EQ(cache.Sources().names(), QStringList({"A.vxlx", "b.vxlx"}));
    EXPECT_TRUE(cache.Sources().contains("a.VXLX"));
    EXPECT_EQ(cache.Sources().indexOf("c.vxlx"), -1);
    cache.Add("x", "1", 0, 0);
    // Clear empties the sources as well as the entries.
    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_EQ(cache.Sources().count(), 0);
}

} // namespace
