// The function library built without a window: categories from the shipped
// data, texts, the snippet walk, the ignore list, search and used files.
#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/library/library_search.h"
#include "core/library/library_tree.h"
#include "core/library/library_use.h"
#include "core/money/unit_library.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/ini_file.h"
#include "qt_print.h"
#include "support_files.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LibraryTree : public testing::Test {
protected:
    static void SetUpTestSuite() {
        QTemporaryDir settings;
        loadReadOnlyAppOptions(VEXAL_BIN_DIR "/vexal-calc", settings.filePath("vexal.ini"),
                               IniFile());
        loaded = AppOptions;
    }
    void SetUp() override {
        AppOptions = loaded;
        AppOptions.RegionalSettings.DecimalSeparator = u'.';
        AppOptions.RegionalSettings.ThousandSeparator = QChar();
        IgnoreList.clear();
        RecentFiles.clear();
    }
    void TearDown() override { IgnoreList.clear(); }

    // The captions of the children of a node found by its caption path.
    static TVLibInfo* child(const std::vector<std::unique_ptr<TVLibInfo>>& list,
                            const QString& caption) {
        for (const auto& node : list)
            if (node->caption == caption) return node.get();
        return nullptr;
    }
    TVLibInfo* at(const QStringList& path) const {
        const std::vector<std::unique_ptr<TVLibInfo>>* list = &tree.tops;
        TVLibInfo* node = nullptr;
        for (const QString& caption : path) {
            node = child(*list, caption);
            if (!node) return nullptr;
            list = &node->children;
        }
        return node;
    }
    // The captions joined by "|", readable in a failure message.
    static std::string captions(const std::vector<std::unique_ptr<TVLibInfo>>& list,
                                size_t first = 0, size_t count = 100) {
        QStringList result;
        for (size_t i = first; i < list.size() && i < first + count; ++i)
            result.append(list[i]->caption);
        return result.join(u'|').toStdString();
    }

    static inline TAppOptions loaded;
    TVLibTree tree;
};

TEST_F(LibraryTree, ShippedDataGivesEveryCategoryInOrder) {
    const QStringList declaredBefore = UserFunctions;
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_TRUE(AppOptions._SuggestionLoaded);
    EXPECT_EQ(captions(tree.tops), "Formulas|Constants|Functions|Operators|Units|Commands & "
                                   "settings|Charts|Snippets|Samples|Documents");
    EXPECT_EQ(captions(at({"Formulas"})->children),
              "Time and dates|Finance|Geometry|Health|Programming");
    // A function of a library file: caption from its title, id with "()".
    const TVLibInfo* payment = at({"Formulas", "Finance", "Monthly payment"});
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(payment->id, "payment()");
    EXPECT_EQ(payment->nameSpace, "finance");
    EXPECT_EQ(payment->_infoPath, "Formulas \\ Finance");
    EXPECT_TRUE(payment->_descr.startsWith("payment(principal, rate, term)\nMonthly instalment"));

    EXPECT_EQ(captions(at({"Constants"})->children, 0, 1), "General");
    const TVLibInfo* pi = at({"Constants", "General"})->children.front().get();
    EXPECT_EQ(pi->caption, "pi = 3.14159265359");
    EXPECT_FALSE(pi->_descr.isEmpty());
    // Constants in cache order (by name), captioned with value and title.
    const TVLibInfo* catalan = at({"Constants", "Mathematical constants"})->children.front().get();
    EXPECT_EQ(catalan->kind, likConstant);
    EXPECT_EQ(catalan->caption, "catalan = 0.915965594177219 (Catalan constant)");
    EXPECT_EQ(catalan->_descr, "Catalan constant");

    EXPECT_EQ(captions(at({"Functions"})->children),
              "Totals|Math|Statistical|Logical|Date & time|Strings|Conversion|Formatting");
    EXPECT_EQ(at({"Functions", "Totals", "median"})->nameSpace, "totals");
    EXPECT_EQ(at({"Functions", "Math", "sqrt()"})->id, "sqrt");
    EXPECT_NE(at({"Units", "Currencies", "EUR"}), nullptr);
    EXPECT_EQ(at({"Commands & settings", "use <file>"})->kind, likCommand);
    EXPECT_EQ(at({"Commands & settings", "cfg.ref-date=<date>"})->kind, likConfig);
    EXPECT_EQ(at({"Charts"})->children.size(), 12u);
    // Snippets: subfolders first, then files; the German variant is not an item.
    EXPECT_EQ(captions(at({"Snippets"})->children, 0, 3), "Dates|Home|Money");
    EXPECT_EQ(at({"Snippets", "Money", "Loan payment"})->nameSpace, "snippets/money");
    EXPECT_EQ(at({"Snippets", "VAT breakdown"})->id, "vat-breakdown");
    EXPECT_EQ(at({"Samples", "Invoice"})->kind, likSample);
    // The library's functions are not left declared for the documents.
    EXPECT_TRUE(UserFunctions == declaredBefore);
}

// Every entry whose text comes from the library texts or a library file's
// titles and comments has a help text; the list names those without one.
TEST_F(LibraryTree, EveryEntryHasAHelpText) {
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    QStringList missing;
    tree.forEach([&missing](TVLibInfo& node) {
        if (node._descr.trimmed().isEmpty())
            missing.append(node._infoPath + QStringLiteral(" \\ ") + node.caption);
        return true;
    });
    EXPECT_EQ(missing.join(u'\n').toStdString(), "");
}

TEST_F(LibraryTree, UnitsCategoryFollowsTheSettings) {
    AppOptions.UseUnits = false;
    AppOptions.UseCurrencies = false;
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_EQ(at({"Units"}), nullptr);
    AppOptions.UseCurrencies = true;
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_EQ(captions(at({"Units"})->children), "Currencies");
}

TEST_F(LibraryTree, SearchFindsByCaptionAndById) {
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    // An exact id wins over earlier entries that merely contain the term.
    EXPECT_EQ(findLibraryNode(tree, "sqrt")->caption, "sqrt()");
    EXPECT_EQ(findLibraryNode(tree, "loan payment")->id, "loan-payment");
    // The caption "Monthly payment" replaced the id; the id still finds it.
    EXPECT_EQ(findLibraryNode(tree, "affordableloan")->caption, "Loan from payment");
    EXPECT_EQ(findLibraryNode(tree, "zzzz-nothing"), nullptr);
    // Snippets, samples and documents are found by caption only.
    const TVLibInfo* vat = at({"Snippets", "VAT breakdown"});
    EXPECT_FALSE(libraryNodeMatches(*vat, "breakdown~"));
    EXPECT_FALSE(libraryNodeMatches(*vat, "vat-"));
    EXPECT_TRUE(libraryNodeMatches(*at({"Formulas", "Finance", "Monthly payment"}), "payment()"));
}

// Names before help texts; among names an equal one, then those that start
// with the term; then the most used entries, then functions before
// constants. Help texts are read in the interface language.
TEST_F(LibraryTree, SearchRanksTheEntriesTheUserMeansFirst) {
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_EQ(findLibraryNode(tree, "sq")->id, "sqrt");
    EXPECT_EQ(findLibraryNode(tree, "sqrt2")->id, "sqrt2");
    EXPECT_EQ(findLibraryNode(tree, "right angle")->id, "hypot"); // its help text
    LibrarySearch search;
    EXPECT_EQ(rankLibraryMatches(tree, "right angle", search).size(), 0u); // names only
    // Two letters find names only: "sq" is no search for "squared".
    EXPECT_EQ(findLibraryNode(tree, "sq")->kind, likFunction);
    search.helpText = true;
    for (const TVLibInfo* node : rankLibraryMatches(tree, "sq", search))
        EXPECT_NE(libraryMatch(*node, "sq", false), LibraryMatch::None)
            << node->caption.toStdString();
    search.helpText = false;

    LibraryUse.clear();
    const TVLibInfo* sqrt2 = findLibraryNode(tree, "sqrt2");
    LibraryUse.note(*sqrt2);
    EXPECT_EQ(findLibraryNode(tree, "sq"), sqrt2);
    LibraryUse.clear();

    AppOptions.LangCode = "de";
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    search.helpText = true;
    const std::vector<TVLibInfo*> root = rankLibraryMatches(tree, "Wurzel", search);
    QStringList ids;
    for (const TVLibInfo* node : root)
        ids.append(node->id);
    EXPECT_EQ(ids, QStringList({"sqrt", "hypot", "cbrt"}));
}

// A library folder, snippets and samples of the test's own.
class LibraryFolders : public LibraryTree {
protected:
    void SetUp() override {
        LibraryTree::SetUp();
        const QString root = dir.path() + "/";
        AppOptions.FolderLibrary = root + "library/";
        AppOptions.FolderDocs = root + "docs/";
        AppOptions.FolderSnippets = root + "docs/snippets/";
        AppOptions.FolderSamples = root + "docs/samples/";
        write("library/finance.vxlx", "Rate: rate = 5 // A yearly rate\n");
        write("docs/snippets/loan.vxlx", "1\n");
        write("docs/snippets/loan~de~.vxlx", "2\n");
        write("docs/snippets/loan~en~.vxlx", "3\n");
        write("docs/snippets/only/tip~de~.vxlx", "4\n");
        write("docs/snippets/money/fee.vxlx", "5\n");
        write("docs/samples/budget.vxlx", "6\n");
        write("docs/mine/a.vxlx", "7\n");
        write("docs/top.vxlx", "8\n");
        write("docs/__last.vxlx", "9\n");
        write("library/texts.en.lng", "snippets/loan=Loan plan\n");
    }
    void write(const QString& name, const QByteArray& text) {
        writeTestFile(dir.path() + "/" + name, text);
    }
    QTemporaryDir dir;
};

TEST_F(LibraryFolders, SnippetLanguageVariants) {
    // The caption is looked up under the plain name; without German texts
    // it is the English one.
    AppOptions.LangCode = "de";
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_EQ(captions(at({"Snippets"})->children), "money|Loan plan");
    EXPECT_EQ(at({"Snippets", "Loan plan"})->id, "loan~de~");
    write("library/texts.de.lng", "snippets/loan=Kredit\n");
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_EQ(at({"Snippets", "Kredit"})->id, "loan~de~");
    EXPECT_EQ(languageVariantFile(AppOptions.FolderSnippets + "loan.vxlx"),
              AppOptions.FolderSnippets + "loan~de~.vxlx");
    EXPECT_EQ(languageVariantFile(AppOptions.FolderSnippets + "money/fee.vxlx"),
              AppOptions.FolderSnippets + "money/fee.vxlx");
    AppOptions.LangCode = "fr";
    write("library/texts.fr.lng", "snippets/loan=Plan de prêt\n");
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_EQ(at({"Snippets", "Plan de prêt"})->id, "loan~en~");
}

// A library file that cannot be read is left out and named with the
// reason; the rest of the library is built.
TEST_F(LibraryFolders, FilesThatCannotBeReadAreListed) {
    const QString huge = dir.path() + "/library/huge.vxlx";
    write("library/huge.vxlx", "Big: big = 1\n");
    ASSERT_TRUE(QFile(huge).resize(maxDocumentFileSize + 1)); // sparse: no disk used
    const QString texts = dir.path() + "/library/locked.en.lng";
    write("library/locked.en.lng", "unused=text\n");
    QFile::setPermissions(texts, QFileDevice::WriteOwner);
    const bool textsReadable = QFile(texts).open(QIODevice::ReadOnly); // the super-user reads
    const QStringList unread = BuildLibraryTree(tree);
    ASSERT_EQ(unread.size(), textsReadable ? 1 : 2) << unread.join('\n').toStdString();
    if (!textsReadable) {
        EXPECT_EQ(unread.first(), texts + ": Permission denied");
    }
    EXPECT_EQ(unread.last(), huge + ": larger than 64 MB");
    EXPECT_EQ(captions(at({"Formulas"})->children), "finance");
}

TEST_F(LibraryFolders, IgnoreListHidesFilesAndFolders) {
    IgnoreList = {"finance", "snippets/money", "samples/budget"};
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_TRUE(at({"Formulas"})->children.empty());
    EXPECT_EQ(captions(at({"Snippets"})->children), "Loan plan");
    EXPECT_EQ(at({"Snippets", "Loan plan"})->id, "loan~en~");
    EXPECT_TRUE(at({"Samples"})->children.empty());
    IgnoreList.clear();
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    const TVLibInfo* rate = at({"Formulas", "finance", "Rate"});
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->_descr, "A yearly rate");
    EXPECT_EQ(ignoreListEntry(*rate), "finance");
    EXPECT_EQ(ignoreListEntry(*at({"Snippets", "money"})), "snippets/money");
    EXPECT_EQ(ignoreListEntry(*at({"Samples", "budget"})), "samples/budget");
    EXPECT_EQ(ignoreListEntry(*at({"Functions", "Math", "abs()"})), "");
}

TEST_F(LibraryFolders, DocumentsCategory) {
    RecentFiles = {dir.path() + "/elsewhere/b.vxlx"};
    write("elsewhere/b.vxlx", "1\n");
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_EQ(captions(at({"Documents"})->children), "mine|elsewhere|top");
    const TVLibInfo* a = at({"Documents", "mine", "a"});
    EXPECT_EQ(a->id, dir.path() + "/docs/mine/a.vxlx");
    EXPECT_EQ(a->kind, likDocument);
}

TEST_F(LibraryFolders, LanguageFileSections) {
    write("library/a.en.lng", "[forms]\nx=1\n[constants]\ny=2\n[other]\nz=3\n//w=4\n");
    write("library/b.en.lng", "[forms]\nq=1\n");
    write("library/sub/c.en.lng", "y=first\n");
    EXPECT_EQ(LoadLibraryTexts(), QStringList());
    EXPECT_FALSE(LibraryTexts.contains("x"));
    EXPECT_FALSE(LibraryTexts.contains("q"));
    EXPECT_EQ(LibraryTexts.value("Z"), "3");
    EXPECT_EQ(LibraryTexts.value("/w"), "4");
    // The files of subfolders come first, and the first key wins.
    EXPECT_EQ(LibraryTexts.value("y"), "first");
}

// A key the translation leaves out keeps its English text, in every file
// and subfolder; the translation wins where it has the key.
TEST_F(LibraryFolders, MissingTranslationFallsBackToEnglish) {
    write("library/sub/more.en.lng", "snippets/money=Money\nsnippets/money.descr=Fees\n");
    write("library/texts.de.lng", "snippets/money=Geld\n");
    AppOptions.LangCode = "de";
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    const TVLibInfo* money = at({"Snippets", "Geld"});
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->_descr, "Fees");
    EXPECT_NE(at({"Snippets", "Loan plan"}), nullptr);
    // A language without any files of its own is English throughout.
    AppOptions.LangCode = "cs";
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    EXPECT_NE(at({"Snippets", "Money"}), nullptr);
}

// The shipped German and Czech texts: categories, groups, the kinds of
// units (which must not take the texts of a function of the same name) and
// the help texts; a text the tree makes up itself follows the language.
TEST_F(LibraryTree, ShippedTextsInGermanAndCzech) {
    struct Case {
        const char* lang;
        const char* tops;
        QStringList math;
        QStringList length;
        const char* sqrtHelp;
        const char* metre;
        const char* reference;
        const char* payment;
        const char* paymentHelp;
    };
    const Case cases[] = {
        {"de",
         "Formeln|Konstanten|Funktionen|Operatoren|Einheiten|Befehle & "
         "Einstellungen|Diagramme|Textbausteine|Beispiele|Dokumente",
         {"Funktionen", "Mathematik", "sqrt()"},
         {"Einheiten", "Länge"},
         "Die Quadratwurzel.",
         "m: die Grundeinheit ihrer Größe",
         "~~1 = Wert der vorigen Zeile",
         "Monatsrate",
         "Monatliche Rate"},
        {"cs",
         "Vzorce|Konstanty|Funkce|Operátory|Jednotky|Příkazy a "
         "nastavení|Grafy|Úryvky|Ukázky|Dokumenty",
         {"Funkce", "Matematické", "sqrt()"},
         {"Jednotky", "Délka"},
         "Druhá odmocnina.",
         "m: základní jednotka své veličiny",
         "~~1 = Hodnota předchozího řádku",
         "Měsíční splátka",
         "Měsíční splátka úvěru"},
        {"en",
         "Formulas|Constants|Functions|Operators|Units|Commands & "
         "settings|Charts|Snippets|Samples|Documents",
         {"Functions", "Math", "sqrt()"},
         {"Units", "Length"},
         "The square root.",
         "m: the base unit of its kind",
         "~~1 = Value of the previous line",
         "Monthly payment",
         "Monthly instalment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        AppOptions.LangCode = c.lang;
        EXPECT_EQ(BuildLibraryTree(tree), QStringList());
        EXPECT_EQ(captions(tree.tops), c.tops);
        const TVLibInfo* sqrt = at(c.math);
        ASSERT_NE(sqrt, nullptr);
        EXPECT_TRUE(sqrt->_descr.startsWith(c.sqrtHelp)) << qPrintable(sqrt->_descr);
        const TVLibInfo* length = at(c.length);
        ASSERT_NE(length, nullptr);
        EXPECT_FALSE(length->_descr.contains("characters")) << qPrintable(length->_descr);
        const TVLibInfo* metre = child(length->children, "m");
        ASSERT_NE(metre, nullptr);
        EXPECT_EQ(metre->_descr, c.metre);
        EXPECT_EQ(tree.tops[1]->children.front()->children[5]->caption, c.reference);
        // A library file's function: its head, a line break, its help.
        const TVLibInfo* payment = tree.tops[0]->children[1]->children.front().get();
        EXPECT_EQ(payment->caption, c.payment);
        EXPECT_EQ(payment->_descr.section(u'\n', 0, 0), "payment(principal, rate, term)");
        EXPECT_TRUE(payment->_descr.section(u'\n', 1).startsWith(c.paymentHelp));
    }
}

// Every key of a translation is one the English tree knows (as itself or by
// its help text, from a language file or a library file) or the kind of a
// unit: a misspelt key would never be shown.
TEST_F(LibraryTree, TranslatedKeysAreKnownKeys) {
    EXPECT_EQ(BuildLibraryTree(tree), QStringList());
    const auto keysOf = [](const QString& file) {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(file);
        QStringList keys;
        for (QString line : QString::fromUtf8(in.readAll()).split(u'\n')) {
            if (line.startsWith(u';') || !line.contains(u'=')) continue;
            if (line.startsWith(u'/')) line.remove(0, 1);
            const qsizetype descr = line.indexOf(QLatin1String(".descr="));
            keys.append(line.left(descr >= 0 ? descr + 6 : line.indexOf(u'=')).toLower());
        }
        return keys;
    };
    QSet<QString> units;
    for (int i = 0; i < UnitInfos.count(); ++i)
        units.insert(("units/" + UnitInfos[i].source).toLower());
    for (const char* lang : {"de", "cs"})
        for (const char* name : {"builtins", "library"}) {
            const QString file = AppOptions.FolderLibrary + name + u'.' + lang + ".lng";
            QStringList unknown;
            for (const QString& key : keysOf(file))
                if (!LibraryTexts.contains(key) && !LibraryTexts.contains(key + ".descr") &&
                    !units.contains(key))
                    unknown.append(key);
            EXPECT_EQ(unknown.join(u' ').toStdString(), "") << qPrintable(file);
        }
}

TEST_F(LibraryTree, FileIsUsedOnlyByAWholeUseLine) {
    TVDocument doc;
    doc.Clear(true);
    doc.AddSheet();
    doc.GetSheet(0)->setLines({"use Finance\t= "});
    doc.GetSheet(1)->setLines({"use geometry"});
    EXPECT_TRUE(IsFileUsed(doc, "finance", 1, nullptr));
    EXPECT_TRUE(IsFileUsed(doc, "geometry", -1, nullptr));
    EXPECT_FALSE(IsFileUsed(doc, "geometry", 0, nullptr));
    const QString editor = "1\nuse financeX\n";
    EXPECT_FALSE(IsFileUsed(doc, "geometry", 1, &editor));
    EXPECT_FALSE(IsFileUsed(doc, "fin", 1, nullptr));
}

// The counts survive the settings file: keys holding "=" (an operator) or
// blanks (a document's path), and no more than the most used 200.
TEST(LibraryUseCounts, KeptInTheSettingsFile) {
    TLibraryUse use;
    TVLibInfo atLeast;
    atLeast.kind = likOperator;
    atLeast.id = ">=";
    TVLibInfo document;
    document.kind = likDocument;
    document.id = "/home/me/My budget.vxlx";
    use.note(atLeast);
    use.note(atLeast);
    use.note(document);
    for (int i = 0; i < 250; ++i) {
        TVLibInfo once;
        once.id = QString("f%1").arg(i);
        use.note(once);
    }
    IniFile ini;
    use.write(ini);
    IniFile reread;
    reread.parse(ini.toText());
    TLibraryUse read;
    read.read(reread);
    EXPECT_EQ(read.count(atLeast), 2);
    EXPECT_EQ(read.count(document), 1);
    EXPECT_EQ(reread.values("libraryUse").size(), 200);

    TLibraryUse none;
    none.write(ini);
    EXPECT_FALSE(ini.hasSection("libraryUse"));
}

} // namespace
