/*
 * Tests TVDocument and TVSheet: the fresh document, Clear, inserting and deleting sheets at any
 * index, hidden sheet counts, and how FindVariable chooses among sheets, the document cache and
 * periods. A last test covers what TVSheet::Assign copies. Each test builds its own document, so
 * nothing carries over between tests.
 */
#include "core/calc/document.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

// Sheet names in order, used to check where inserts and deletes landed.
QStringList sheetNames(const TVDocument& doc) {
    QStringList names;
    for (int i = 0; i < doc.SheetsCount(); ++i)
        names << doc.sheetName(i);
    return names;
}

TEST(Document, StartsWithOneUnnamedSheetAndDefaultOptions) {
    TVDocument doc;
    ASSERT_EQ(doc.SheetsCount(), 1);
    EXPECT_EQ(doc.sheetName(0), "");
    EXPECT_TRUE(doc.GetSheet(0)->isEmpty());
    EXPECT_EQ(doc.ActiveSheetIndex(), 0);
    EXPECT_EQ(doc.ShowTotal(), tiTotal);
    EXPECT_EQ(doc.RefDate(), 0);
    // Indexes outside the sheets give null rather than failing.
    EXPECT_EQ(doc.GetSheet(1), nullptr);
    EXPECT_EQ(doc.GetSheet(-1), nullptr);
}

TEST(Document, ClearResetsEverything) {
    TVDocument doc;
    doc.AddSheet();
    doc.SetActiveSheetIndex(1);
    doc.SetShowTotal(tiMedian);
    doc.SetRefDate(45000);
    doc.SetPeriodStart(45000);
    doc.SetCurrentTotal("5");
    doc.Cache().Add("x", "1", 0, 0);
    doc.Cache().Sources().add("lib.vxlx");
    // Clear(false) leaves no sheets at all; Clear(true) leaves one fresh sheet.
    doc.Clear(false);
    EXPECT_EQ(doc.SheetsCount(), 0);
    EXPECT_EQ(doc.ActiveSheetIndex(), 0);
    EXPECT_EQ(doc.ShowTotal(), tiTotal);
    EXPECT_EQ(doc.RefDate(), 0);
    EXPECT_EQ(doc.PeriodStart(), 0);
    EXPECT_TRUE(doc.CurrentTotal().isEmpty());
    EXPECT_TRUE(doc.Cache().IsEmpty());
    EXPECT_EQ(doc.Cache().Sources().count(), 0);
    doc.Clear(true);
    EXPECT_EQ(doc.SheetsCount(), 1);
}

// Inserting clamps the index: -3 gives 0, and both 2 (the count) and 9 append. Starting from [a],
// the steps give [first, a], then [first, a, end], then [first, a, end, beyond], then [first, mid,
// a, end, beyond].
TEST(Document, InsertAndDeleteSheets) {
    TVDocument doc;
    doc.Sheets()[0].Name = "a";
    EXPECT_EQ(doc.InsertSheet(-3), 0);
    doc.Sheets()[0].Name = "first";
    EXPECT_EQ(doc.InsertSheet(2), 2); // at the count: appended
    doc.Sheets()[2].Name = "end";
    EXPECT_EQ(doc.InsertSheet(9), 3);
    doc.Sheets()[3].Name = "beyond";
    EXPECT_EQ(doc.InsertSheet(1), 1);
    doc.Sheets()[1].Name = "mid";
    EXPECT_EQ(sheetNames(doc), QStringList({"first", "mid", "a", "end", "beyond"}));
    // Indexes 5 and -1 are outside the five sheets and are ignored; only index 1 ("mid") is
    // removed.
    doc.DeleteSheet(5);
    doc.DeleteSheet(-1);
    doc.DeleteSheet(1);
    EXPECT_EQ(sheetNames(doc), QStringList({"first", "a", "end", "beyond"}));
    EXPECT_EQ(doc.sheetName(4), "");
}

TEST(Document, CountsHiddenSheets) {
    TVDocument doc;
    doc.AddSheet();
    doc.AddSheet();
    EXPECT_EQ(doc.FirstHiddenSheet(), -1);
    doc.GetSheet(1)->HiddenFlag = true;
    doc.GetSheet(2)->HiddenFlag = true;
    EXPECT_EQ(doc.FirstHiddenSheet(), 1);
    EXPECT_EQ(doc.HiddenSheetsCount(), 2);
    // With two of three sheets hidden, passing false counts only the one shown, while true counts
    // all three.
    EXPECT_EQ(doc.VisibleSheetsCount(false), 1);
    EXPECT_EQ(doc.VisibleSheetsCount(true), 3);
}

// The search order is the active sheet, then the sheets before it, then the document cache. Later
// sheets are not searched, and names match with case, so "Vat" is not found.
TEST(Document, FindVariableSearchesTheActiveSheetAndThoseBefore) {
    TVDocument doc;
    doc.AddSheet();
    doc.AddSheet();
    doc.GetSheet(0)->Cache.Add("rent", "first", 0, 0);
    doc.GetSheet(0)->Cache.Add("vat", "first", 0, 0);
    doc.GetSheet(1)->Cache.Add("vat", "second", 0, 0);
    doc.GetSheet(2)->Cache.Add("later", "third", 0, 0);
    doc.Cache().Add("rent", "used", 0, 0);
    doc.Cache().Add("pi2", "used", 0, 0);
    doc.SetActiveSheetIndex(1);
    const auto expr = [&doc](const char* id) {
        const PVCacheItem item = doc.FindVariable(id);
        return item ? item->Expr : QStringLiteral("<none>");
    };
    EXPECT_EQ(expr("vat"), "second");
    EXPECT_EQ(expr("rent"), "first");
    EXPECT_EQ(expr("pi2"), "used");
    EXPECT_EQ(expr("later"), "<none>");
    EXPECT_EQ(expr("Vat"), "<none>");
    // An active index read from a file may lie beyond the sheets.
    doc.SetActiveSheetIndex(40);
    EXPECT_EQ(expr("later"), "third");
    doc.SetActiveSheetIndex(-2);
    EXPECT_EQ(expr("vat"), "<none>");
    EXPECT_EQ(expr("rent"), "used");
}

// The entry in force is the last one starting at or before the period: 150 picks the one from 100,
// and 250 picks the one from 200.
TEST(Document, FindVariableUsesThePeriodInForce) {
    TVDocument doc;
    doc.GetSheet(0)->Cache.Add("vat", "old", 100, 0);
    doc.GetSheet(0)->Cache.Add("vat", "new", 200, 0);
    doc.SetPeriodStart(150);
    EXPECT_EQ(doc.FindVariable("vat")->Expr, "old");
    doc.SetPeriodStart(250);
    EXPECT_EQ(doc.FindVariable("vat")->Expr, "new");
}

// Assign copies the lines and the two flags, but the copy keeps its own SelStart and gets none of
// the source's cache.
TEST(Sheet, AssignCopiesLinesAndFlagsOnly) {
    TVSheet source;
    source.setLines({"a = 1", "a"});
    source.HiddenFlag = true;
    source.PlainText = true;
    source.SelStart = 4;
    source.Cache.Add("a", "1", 0, 0);
    TVSheet copy(false);
    copy.SelStart = 9;
    copy.Assign(source);
    EXPECT_EQ(copy.lines(), source.lines());
    EXPECT_TRUE(copy.HiddenFlag);
    EXPECT_TRUE(copy.PlainText);
    EXPECT_EQ(copy.SelStart, 9);
    EXPECT_TRUE(copy.Cache.IsEmpty());
}

} // namespace
