// The completion list without a window: the word at the caret, the entries
// of each source, and where the list is placed.
#include "core/app_options.h"
#include "core/completion_list.h"
#include "core/document.h"
#include "core/formula_pool.h"
#include "core/library_tree.h"
#include "core/sheet.h"
#include "engine/ini_file.h"
#include "qt_print.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct WordCase {
    const char* name;
    const char* line;
    int caret;
    int start, end;
    const char* text;
    const char* prefix;
};

class CompletionWord : public testing::TestWithParam<WordCase> {};

TEST_P(CompletionWord, ReadsTheWordAndThePrefixAtTheCaret) {
    const WordCase& c = GetParam();
    const TCCWord word = completionWordAt(QString::fromUtf8(c.line), c.caret);
    EXPECT_EQ(word.start, c.start);
    EXPECT_EQ(word.end, c.end);
    EXPECT_EQ(word.text, QString::fromUtf8(c.text));
    EXPECT_EQ(completionPrefixAt(QString::fromUtf8(c.line), c.caret), QString::fromUtf8(c.prefix));
}

const WordCase wordCases[] = {
    {"EndOfLine", "1 + sq", 6, 4, 6, "sq", "sq"},
    {"InsideWordKeepsItsEnd", "x = sqrt(2)", 6, 4, 8, "sq", "sq"},
    {"EmptyLine", "", 0, 0, 0, "", ""},
    {"AfterABlank", "2 * ", 4, 4, 4, "", ""},
    {"UnderscoreAndDigits", "my_var2+1", 3, 0, 7, "my_", "my_"},
    {"DotAndTildeOnlyInThePrefix", "~~1.5a", 6, 4, 6, "5a", "~~1.5a"},
    {"NonAsciiLetterEndsTheWord", "\xc3\xa9t\xc3\xa9", 2, 1, 2, "t", "t"},
    {"CaretPastTheEndIsClamped", "ab", 9, 0, 2, "ab", "ab"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CompletionWord, testing::ValuesIn(wordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionSource, FileListSheetsOfferFileNamesWhateverTheVariant) {
    TVSheet plain;
    plain.PlainText = true;
    TVSheet calculated;
    const QStringList lists = {"Default used files", "Ignore list"};
    EXPECT_EQ(completionSourceFor(&plain, "Ignore list", lists, true),
              TCompletionSource::LibraryFiles);
    EXPECT_EQ(completionSourceFor(&plain, "Default used files", lists, false),
              TCompletionSource::LibraryFiles);
    // Only a plain-text sheet of that name: a calculated one is a document.
    EXPECT_EQ(completionSourceFor(&calculated, "Ignore list", lists, false),
              TCompletionSource::Library);
    EXPECT_EQ(completionSourceFor(&plain, "Toolbar", lists, true), TCompletionSource::Local);
    EXPECT_EQ(completionSourceFor(nullptr, QString(), lists, false), TCompletionSource::Library);
}

// A small library made by hand, so each rule of the walk shows.
class CompletionLibrary : public testing::Test {
protected:
    void SetUp() override {
        LibraryTexts.clear();
        TVLibInfo* formulas = tree.AddLibraryNode(nullptr, likFormula, true, "", "", "Formulas");
        finance = tree.AddLibraryNode(formulas, likFormula, true, "finance", "", "Finance");
        tree.AddLibraryNode(finance, likFormula, false, "finance", "payment()", "Monthly payment");
        tree.AddLibraryNode(finance, likFormula, false, "finance", "rate", "rate");
        TVLibInfo* functions = tree.AddLibraryNode(nullptr, likFunction, true, "", "", "Functions");
        TVLibInfo* math = tree.AddLibraryNode(functions, likFunction, true, "", "", "Math");
        for (const char* id : {"sqrt", "sin", "sign", "sinh", "asin", "asinh", "cos", "tan"})
            tree.AddLibraryNode(math, likFunction, false, "", id, QString(id) + "()");
        TVLibInfo* snippets = tree.AddLibraryNode(nullptr, likSnippet, true, "", "", "Snippets");
        tree.AddLibraryNode(snippets, likSnippet, false, "snippets", "loan~de~", "Loan");
        TVLibInfo* sub =
            tree.AddLibraryNode(snippets, likSnippet, true, "snippets", "home", "home");
        tree.AddLibraryNode(sub, likSnippet, false, "snippets/home", "rent", "Rent");
    }
    QStringList texts(TCompletionSource source, const QString& term) const {
        QStringList result;
        for (const TCompletionEntry& e : BuildCompletionList(source, term, tree, doc, rkDecimal2))
            result.append(e.text);
        return result;
    }
    TVLibTree tree;
    TVDocument doc;
    TVLibInfo* finance = nullptr;
};

TEST_F(CompletionLibrary, MatchesCaptionIdOrFileNamespaceInTreeOrder) {
    // "Finance" is a file: it matches by its namespace and inserts its use line.
    EXPECT_EQ(texts(TCompletionSource::Library, "fin"), QStringList({"Finance"}));
    EXPECT_EQ(texts(TCompletionSource::Library, "PAY"), QStringList({"Monthly payment"}));
    EXPECT_EQ(texts(TCompletionSource::Library, "sq"), QStringList({"sqrt()"}));
    // Categories (no parent, or children without a file) never come.
    EXPECT_EQ(texts(TCompletionSource::Library, "math"), QStringList());
    // A snippet is found by its caption only, not by its file name.
    EXPECT_EQ(texts(TCompletionSource::Library, "loan~"), QStringList());
    EXPECT_EQ(texts(TCompletionSource::Library, "rent"), QStringList({"Rent"}));
}

TEST_F(CompletionLibrary, AnEqualEntryGoesOnTopEvenPastTheSixteenth) {
    EXPECT_EQ(texts(TCompletionSource::Library, "sin"),
              QStringList({"sin()", "sinh()", "asin()", "asinh()"}));
    EXPECT_EQ(texts(TCompletionSource::Library, "SINH"), QStringList({"sinh()", "asinh()"}));
    TVLibInfo* math = tree.tops[1]->children[0].get();
    for (int i = 0; i < 20; ++i)
        tree.AddLibraryNode(math, likFunction, false, "", QString("fn%1").arg(i), "a variant");
    tree.AddLibraryNode(math, likFunction, false, "", "Variant", "variant()");
    const QStringList all = texts(TCompletionSource::Library, "variant");
    ASSERT_EQ(all.size(), MaxCompletionEntries);
    // The entry equal to the term comes from beyond the first sixteen.
    EXPECT_EQ(all.first(), "variant()");
    EXPECT_EQ(all.at(1), "a variant");
    const QStringList empty = texts(TCompletionSource::Library, "");
    EXPECT_EQ(empty.size(), MaxCompletionEntries);
    EXPECT_EQ(empty.first(), "Finance");
}

TEST_F(CompletionLibrary, FileListsOfferEachFileNameOnce) {
    EXPECT_EQ(texts(TCompletionSource::LibraryFiles, ""),
              QStringList({"finance", "snippets/home"}));
    EXPECT_EQ(texts(TCompletionSource::LibraryFiles, "FIN"), QStringList({"finance"}));
    const std::vector<TCompletionEntry> entries =
        BuildCompletionList(TCompletionSource::LibraryFiles, "fin", tree, doc, rkDecimal2);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().node, finance);
    for (int i = 0; i < 30; ++i)
        tree.AddLibraryNode(finance, likFormula, true, QString("file%1").arg(i), "", "");
    EXPECT_EQ(texts(TCompletionSource::LibraryFiles, "file").size(), MaxCompletionEntries);
}

class CompletionLocal : public testing::Test {
protected:
    void SetUp() override {
        AppOptions.RegionalSettings.DecimalSeparator = u'.';
        AppOptions.RegionalSettings.ThousandSeparator = QChar();
        savedFunctions = UserFunctions;
        UserFunctions.clear();
        doc.AddSheet();
    }
    void TearDown() override { UserFunctions = savedFunctions; }
    void declare(int sheet, const QString& id, double value, const QString& unit = {}) {
        TVCache& cache = doc.GetSheet(sheet)->Cache;
        cache.Update(cache.Add(id, QString::number(value), 0, 0), value, unit);
    }
    QStringList texts(const QString& term, TRoundingKind rounding = rkDecimal2) const {
        QStringList result;
        for (const TCompletionEntry& e :
             BuildCompletionList(TCompletionSource::Local, term, tree, doc, rounding)) {
            EXPECT_EQ(e.node, nullptr);
            result.append(e.text);
        }
        return result;
    }
    TVDocument doc;
    TVLibTree tree;
    QStringList savedFunctions;
};

TEST_F(CompletionLocal, ListsEverySheetsValuesThenTheDeclaredFunctions) {
    declare(0, "rate", 0.05);
    declare(0, "rent", 800, "EUR");
    declare(1, "area", 12.346, "m^2");
    declare(1, "rate", 0.07); // the same name on a later sheet comes once
    TVCache& cache = doc.GetSheet(1)->Cache;
    cache.Update(cache.Add("title", "\"Costs\"", 0, 0), QStringLiteral("Costs"));
    UserFunctions = {"area2=w, h|w * h", "rateOf=x|x / 100"};
    EXPECT_EQ(texts(""), QStringList({"rate = 0.05", "rent = 800.00 EUR", "area = 12.35 m^2",
                                      "title = Costs", "area2()", "rateOf()"}));
    EXPECT_EQ(texts("RA"), QStringList({"rate = 0.05", "rateOf()"}));
    EXPECT_EQ(texts("ra", rkIntegers), QStringList({"rate = 0", "rateOf()"}));
    // A name equal to the term goes on top.
    EXPECT_EQ(texts("AREA2"), QStringList({"area2()"}));
    EXPECT_EQ(texts("area"), QStringList({"area = 12.35 m^2", "area2()"}));
}

TEST_F(CompletionLocal, StopsAtSixteenEntries) {
    for (int i = 0; i < 20; ++i)
        declare(0, QString("v%1").arg(i, 2, 10, QChar('0')), i);
    UserFunctions = {"v=x|x"};
    const QStringList all = texts("v");
    ASSERT_EQ(all.size(), MaxCompletionEntries);
    EXPECT_EQ(all.first(), "v00 = 0.00");
}

// The shipped library, as the window builds it.
class CompletionShippedLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        QTemporaryDir settings;
        const TAppOptions saved = AppOptions;
        loadReadOnlyAppOptions(VEXAL_BIN_DIR "/vexal-calc", settings.filePath("vexal.ini"),
                               IniFile());
        IgnoreList.clear();
        RecentFiles.clear();
        const QStringList functions = UserFunctions;
        tree = new TVLibTree;
        BuildLibraryTree(*tree);
        UserFunctions = functions;
        AppOptions = saved;
    }
    static void TearDownTestSuite() { delete tree; }
    static inline TVLibTree* tree = nullptr;
};

TEST_F(CompletionShippedLibrary, OpensWithTheEntryTheUserMeans) {
    TVDocument doc;
    const auto first = [&doc](const QString& term) {
        const auto entries =
            BuildCompletionList(TCompletionSource::Library, term, *tree, doc, rkDecimal2);
        return entries.empty() ? nullptr : entries.front().node;
    };
    // The constants come before the functions in the library: sqrt follows
    // the constants named so.
    const auto entries =
        BuildCompletionList(TCompletionSource::Library, "sq", *tree, doc, rkDecimal2);
    const auto sqrt = std::find_if(entries.begin(), entries.end(),
                                   [](const TCompletionEntry& e) { return e.node->id == "sqrt"; });
    ASSERT_NE(sqrt, entries.end());
    EXPECT_EQ(sqrt->node->_infoPath, "Functions \\ Math");
    for (auto e = entries.begin(); e != sqrt; ++e)
        EXPECT_EQ(e->node->kind, likConstant) << e->text.toStdString();
    EXPECT_EQ(first("sqrt")->id, "sqrt");
    EXPECT_EQ(first("SQRT")->kind, likFunction);
    const TVLibInfo* pi = first("pi");
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(pi->kind, likConstant);
    EXPECT_EQ(pi->id, "pi");
    EXPECT_EQ(BuildCompletionList(TCompletionSource::Library, "s", *tree, doc, rkDecimal2).size(),
              size_t(MaxCompletionEntries));
}

TEST(CompletionSize, FontFollowsTheZoomAndRowsHoldTwoLines) {
    EXPECT_EQ(completionFontSize(10, 100), 10);
    EXPECT_EQ(completionFontSize(10, 300), 20);
    EXPECT_EQ(completionFontSize(10, 50), 8); // 7.5 rounds up
    EXPECT_EQ(completionFontSize(9, 150), 11);
    EXPECT_EQ(completionRowHeight(14), 37);
    EXPECT_EQ(completionRowHeight(-13), 35); // 32.5 rounds away from zero
}

struct PlaceCase {
    const char* name;
    QPoint word;
    int width, entries, prefix;
    bool local;
    QRect expected;
    bool above;
    int clientHeight = 600;
};

class CompletionPlace : public testing::TestWithParam<PlaceCase> {};

// A client area of 800 x 600 (unless the case says) with a 20-pixel status
// bar (540 usable), an
// editor font of 16 pixels at single spacing (d = 22), rows of 20 pixels.
TEST_P(CompletionPlace, GoesBelowTheWordOrAboveWhenThereIsNoRoom) {
    const PlaceCase& c = GetParam();
    TCompletionPlaceInput in;
    in.wordTopLeft = c.word;
    in.clientWidth = 800;
    in.clientHeight = c.clientHeight;
    in.statusHeight = 20;
    in.editorFontPixelHeight = 16;
    in.lineSpacing = 0;
    in.rowHeight = 20;
    in.width = c.width;
    in.entryCount = c.entries;
    in.prefixLength = c.prefix;
    in.local = c.local;
    const TCompletionPlace place = placeCompletionList(in);
    EXPECT_EQ(place.rect, c.expected);
    EXPECT_EQ(place.above, c.above);
}

const PlaceCase placeCases[] = {
    // Rows by prefix length: 16, 12, 8, 6; the height is 20 * (rows + 1) + 2.
    {"OneLetterSixteenRows", {100, 10}, 200, 16, 1, false, {100, 32, 200, 342}, false},
    {"TwoLettersTwelveRows", {100, 10}, 200, 16, 2, false, {100, 32, 200, 262}, false},
    {"ThreeLettersEightRows", {100, 10}, 200, 3, 3, false, {100, 32, 200, 182}, false},
    {"LongerSixRows", {100, 10}, 200, 3, 7, false, {100, 32, 200, 142}, false},
    {"LocalOneRowPerEntry", {100, 10}, 200, 3, 1, true, {100, 32, 200, 82}, false},
    {"MovedLeftToTheRightEdge", {700, 10}, 200, 3, 7, false, {600, 32, 200, 142}, false},
    {"WiderThanTheAreaTakesItAll", {700, 10}, 900, 3, 7, false, {0, 32, 800, 142}, false},
    // Below: 540 - 322 = 218 leaves room for four rows (102): shortened.
    {"ShortenedToTheSpaceBelow", {100, 300}, 200, 16, 1, false, {100, 322, 200, 218}, false},
    // 540 - 472 = 68 is less than four rows (102); 342 fits above 450 - 22.
    {"AboveWhenItFitsThere", {100, 450}, 200, 16, 1, false, {100, 86, 200, 342}, true},
    // 31 rows fit neither: the space from d to the line, 450 - 44 = 406.
    {"FromTheTopWhenFourRowsFitAbove", {100, 450}, 200, 30, 1, true, {100, 22, 200, 406}, true},
    // A client area too low for anything keeps four rows below.
    {"FourRowsBelowAsLastResort", {100, 60}, 200, 16, 1, false, {100, 82, 200, 102}, false, 200},
};
INSTANTIATE_TEST_SUITE_P(Cases, CompletionPlace, testing::ValuesIn(placeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
