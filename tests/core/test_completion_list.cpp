// The completion list without a window: the word at the caret, the entries
// of each source, and where the list is placed.
#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/calc/sheet.h"
#include "core/library/completion_list.h"
#include "core/library/library_tree.h"
#include "core/library/library_use.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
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
        for (const TCompletionEntry& e : BuildCompletionList(source, term, tree, {}))
            result.append(e.text);
        return result;
    }
    TVLibTree tree;
    TVLibInfo* finance = nullptr;
};

TEST_F(CompletionLibrary, MatchesCaptionIdOrFileNamespace) {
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

// An equal name first, then names that start with the term, words that do,
// and names that hold it.
TEST_F(CompletionLibrary, BestMatchesFirstEvenPastTheSixteenth) {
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
    // Without a term every entry comes, functions first.
    const QStringList empty = texts(TCompletionSource::Library, "");
    EXPECT_EQ(empty.size(), MaxCompletionEntries);
    EXPECT_EQ(empty.first(), "sqrt()");
}

TEST_F(CompletionLibrary, FileListsOfferEachFileNameOnce) {
    EXPECT_EQ(texts(TCompletionSource::LibraryFiles, ""),
              QStringList({"finance", "snippets/home"}));
    EXPECT_EQ(texts(TCompletionSource::LibraryFiles, "FIN"), QStringList({"finance"}));
    const std::vector<TCompletionEntry> entries =
        BuildCompletionList(TCompletionSource::LibraryFiles, "fin", tree, {});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().node, finance);
    for (int i = 0; i < 30; ++i)
        tree.AddLibraryNode(finance, likFormula, true, QString("file%1").arg(i), "", "");
    EXPECT_EQ(texts(TCompletionSource::LibraryFiles, "file").size(), MaxCompletionEntries);
}

// The document's names as the window reads them: filtered by the term, a
// name equal to it on top.
TEST(CompletionLocal, FiltersTheNamesAndPutsAnEqualOneOnTop) {
    const std::vector<TLocalName> names = {{"rate", "5%"},
                                           {"rent", "950.00 EUR"},
                                           {"areaSum", "3"},
                                           {"area", "12.35 m^2"},
                                           {"area2()", ""}};
    const auto texts = [&names](const QString& term) {
        QStringList result;
        for (const TCompletionEntry& e :
             BuildCompletionList(TCompletionSource::Local, term, TVLibTree(), names)) {
            EXPECT_EQ(e.node, nullptr);
            result.append(e.text);
        }
        return result;
    };
    EXPECT_EQ(texts("").size(), 5);
    EXPECT_EQ(texts("RE"),
              QStringList({"rent = 950.00 EUR", "areaSum = 3", "area = 12.35 m^2", "area2()"}));
    EXPECT_EQ(texts("AREA"), QStringList({"area = 12.35 m^2", "areaSum = 3", "area2()"}));
    EXPECT_EQ(texts("area2"), QStringList({"area2()"}));
    std::vector<TLocalName> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({QString("v%1").arg(i, 2, 10, QChar('0')), "0"});
    EXPECT_EQ(BuildCompletionList(TCompletionSource::Local, "v", TVLibTree(), many).size(),
              size_t(MaxCompletionEntries));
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
        EXPECT_EQ(BuildLibraryTree(*tree), QStringList());
        UserFunctions = functions;
        AppOptions = saved;
    }
    static void TearDownTestSuite() { delete tree; }
    static inline TVLibTree* tree = nullptr;
};

TEST_F(CompletionShippedLibrary, OpensWithTheEntryTheUserMeans) {
    const auto list = [](const QString& term) {
        return BuildCompletionList(TCompletionSource::Library, term, *tree, {});
    };
    const auto first = [&list](const QString& term) {
        const auto entries = list(term);
        return entries.empty() ? nullptr : entries.front().node;
    };
    // "sq" is the function before the constants sqrt2 and sqrt3.
    const auto entries = list("sq");
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().node->id, "sqrt");
    EXPECT_EQ(entries.front().node->_infoPath, "Functions \\ Math");
    EXPECT_EQ(first("SQRT")->kind, likFunction);
    const TVLibInfo* pi = first("pi");
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(pi->kind, likConstant);
    EXPECT_EQ(pi->id, "pi");
    EXPECT_EQ(list("s").size(), size_t(MaxCompletionEntries));

    // The entries the user inserts most come first among equal matches.
    const auto sqrt2 = std::find_if(entries.begin(), entries.end(), [](const TCompletionEntry& e) {
        return e.node->id == "sqrt2";
    });
    ASSERT_NE(sqrt2, entries.end());
    LibraryUse.clear();
    LibraryUse.note(*sqrt2->node);
    EXPECT_EQ(first("sq")->id, "sqrt2");
    EXPECT_EQ(first("sqrt")->id, "sqrt"); // an equal name still wins
    LibraryUse.clear();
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
    int areaBottom = 560;
};

class CompletionPlace : public testing::TestWithParam<PlaceCase> {};

// A client area 800 wide whose editor runs from 40 (below the sheet tabs)
// to 560 (the status bar, unless the case says), an editor font of 16
// pixels at single spacing (d = 22), rows of 20 pixels.
TEST_P(CompletionPlace, GoesBelowTheWordOrAboveWhenOnlyThereItFits) {
    const PlaceCase& c = GetParam();
    TCompletionPlaceInput in;
    in.wordTopLeft = c.word;
    in.clientWidth = 800;
    in.areaTop = 40;
    in.areaBottom = c.areaBottom;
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
    // Rows by prefix length: 16, 12, 8, 6, never more than the entries; the
    // height is 20 * rows + 2.
    {"OneLetterSixteenRows", {100, 50}, 200, 16, 1, false, {100, 72, 200, 322}, false},
    {"TwoLettersTwelveRows", {100, 50}, 200, 16, 2, false, {100, 72, 200, 242}, false},
    {"LongerSixRows", {100, 50}, 200, 16, 7, false, {100, 72, 200, 122}, false},
    {"NoMoreRowsThanEntries", {100, 50}, 200, 3, 1, false, {100, 72, 200, 62}, false},
    {"MovedLeftToTheRightEdge", {700, 50}, 200, 3, 7, false, {600, 72, 200, 62}, false},
    {"WiderThanTheAreaTakesItAll", {700, 50}, 900, 3, 7, false, {0, 72, 800, 62}, false},
    // Three entries fit in the 118 pixels below a low line: no reason to
    // go above it.
    {"ShortListStaysBelowALowLine", {100, 420}, 200, 3, 2, false, {100, 442, 200, 62}, false},
    // 322 does not fit in 88 below, but in 408 above: it ends over the line.
    {"AboveWhenOnlyThereItFits", {100, 450}, 200, 16, 1, false, {100, 126, 200, 322}, true},
    // 30 rows fit nowhere: below, shortened to the whole rows that fit in
    // 288 while four rows fit there ...
    {"ShortenedBelow", {100, 250}, 200, 30, 1, true, {100, 272, 200, 282}, false},
    // ... else above, shortened to the rows that fit in the 458 down from
    // the editor's top, not over the tabs.
    {"ShortenedAboveDownFromTheTabs", {100, 500}, 200, 30, 1, true, {100, 56, 200, 442}, true},
    // An editor too low for anything keeps four rows below.
    {"FourRowsBelowAsLastResort", {100, 60}, 200, 16, 1, false, {100, 82, 200, 82}, false, 120},
};
INSTANTIATE_TEST_SUITE_P(Cases, CompletionPlace, testing::ValuesIn(placeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
