// The function library in the real window: the panel, searching, inserting
// every kind of entry, the ignore list, "Use file ..." and context help.
#include "core/lang/lang_consts.h"
#include "core/library/library_search.h"
#include "core/library/library_tree.h"
#include "core/settings/app_options.h"
#include "panels/help_controller.h"
#include "panels/library_panel.h"
#include "support_window.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

class LibraryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        IgnoreList.clear();
    }
    void TearDown() override {
        IgnoreList.clear();
        WindowTest::TearDown();
    }
    TfrmVexal& start(const QStringList& lines) {
        startWithLines(lines);
        window->dialogs().openUrl = [this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        };
        window->dialogs().message = [this](QMessageBox::Icon, const QString& caption,
                                           const QString& text, QMessageBox::StandardButtons) {
            messages.append(caption + QStringLiteral(": ") + text);
            return answer;
        };
        window->dialogs().cautiousQuestion = [this](const QString& caption, const QString& text,
                                                    QMessageBox::StandardButtons) {
            messages.append(caption + QStringLiteral(": ") + text);
            return answer;
        };
        window->dialogs().openFileName = [this](const QString&, const QString&, const QString&) {
            return openName;
        };
        return *window;
    }
    LibraryPanel& panel() { return window->libraryPanel(); }
    // The entry at a path of captions, the library built first.
    TVLibInfo* entry(const QStringList& path) {
        if (!AppOptions._SuggestionLoaded) window->buildLibrary();
        const std::vector<std::unique_ptr<TVLibInfo>>* list = &panel().model().tops;
        TVLibInfo* node = nullptr;
        for (const QString& caption : path) {
            node = nullptr;
            for (const auto& child : *list)
                if (child->caption == caption) node = child.get();
            if (!node) return nullptr;
            list = &node->children;
        }
        return node;
    }
    void insert(const QStringList& path) {
        TVLibInfo* node = entry(path);
        ASSERT_NE(node, nullptr) << path.join(" \\ ").toStdString();
        EXPECT_TRUE(window->InsertLibraryItem(node));
        EXPECT_TRUE(waitUntilIdle());
    }
    QString line(int i) { return editor().lineText(i).section(u'\t', 0, 0); }
    int caretColumn() { return editor().caretColumn(); }

    QStringList opened;
    QStringList messages;
    QString openName;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// F11 opens the panel with the search box focused; a term selects the first
// match after the timer; Enter goes to the tree and Enter there inserts.
TEST_F(LibraryTest, SearchAndInsertFromThePanel) {
    start({"1 + "});
    caretToEndOfLine(0);
    QTest::keyClick(&editor(), Qt::Key_F11);
    ASSERT_TRUE(waitFor([this] { return part("pSuggest")->isVisible(); }));
    EXPECT_TRUE(AppOptions._SuggestionLoaded);
    EXPECT_TRUE(panel().btnedSearch->hasFocus());
    EXPECT_GE(part("pSuggest")->width(), 140);

    QTest::keyClicks(panel().btnedSearch, "sqrt");
    ASSERT_TRUE(waitFor([this] { return !panel().tmrSearch->isActive(); }));
    ASSERT_NE(panel().selectedNode(), nullptr);
    EXPECT_EQ(panel().selectedNode()->caption, "sqrt()");
    EXPECT_EQ(panel().mHelp->toPlainText(), panel().selectedNode()->_descr);
    EXPECT_TRUE(panel().searching());

    QTest::keyClick(panel().btnedSearch, Qt::Key_Return);
    EXPECT_TRUE(panel().tvSuggest->hasFocus());
    QTest::keyClick(panel().tvSuggest, Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(line(0), "1 + sqrt()");
    EXPECT_EQ(caretColumn(), 9);
    EXPECT_TRUE(editor().hasFocus());

    // A caption found by its words; clearing the term ends the search.
    panel().btnedSearch->setText("loan payment");
    panel().tmrSearchTimer();
    EXPECT_EQ(panel().selectedNode()->id, "loan-payment");
    panel().btnedSearch->clear();
    panel().tmrSearchTimer();
    EXPECT_FALSE(panel().searching());

    // The command from the search box hides the panel; its state is kept.
    panel().btnedSearch->setFocus();
    window->action("acSuggest")->trigger();
    EXPECT_FALSE(part("pSuggest")->isVisible());
    window->action("acSuggest")->trigger();
    closeWindow();
    EXPECT_TRUE(AppOptions.SuggestPnlShow);
}

// The shown library: every entry, hidden or not, in tree order.
QList<QTreeWidgetItem*> treeItems(QTreeWidget& tree) {
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        items.append(*it);
    return items;
}

// The entries without children that a search leaves in the tree.
QStringList shownEntries(QTreeWidget& tree) {
    QStringList ids;
    for (QTreeWidgetItem* item : treeItems(tree))
        if (!item->isHidden() && item->childCount() == 0)
            ids.append(LibraryTreeView::infoOf(item)->id);
    return ids;
}

// The search keeps what matches, with the folders above it open, and
// selects the best match; clearing it brings the whole tree back, opened
// as it was.
TEST_F(LibraryTest, SearchFiltersTheTreeAndClearingRestoresIt) {
    start({"1 + "});
    window->action("acSuggest")->trigger();
    ASSERT_TRUE(waitFor([this] { return part("pSuggest")->isVisible(); }));
    QTreeWidget& tree = *panel().tvSuggest;
    tree.topLevelItem(0)->setExpanded(true);
    tree.topLevelItem(0)->child(1)->setExpanded(true);
    QList<bool> openBefore;
    for (QTreeWidgetItem* item : treeItems(tree))
        openBefore.append(item->isExpanded());

    panel().btnedSearch->setText("sq");
    panel().tmrSearchTimer();
    ASSERT_NE(panel().selectedNode(), nullptr);
    EXPECT_EQ(panel().selectedNode()->id, "sqrt"); // the function before the constant sqrt2
    const QStringList shown = shownEntries(tree);
    EXPECT_TRUE(shown.contains("sqrt2")) << shown.join(' ').toStdString();
    for (QTreeWidgetItem* item : treeItems(tree)) {
        const TVLibInfo* node = LibraryTreeView::infoOf(item);
        if (!item->isHidden() && item->childCount() == 0) {
            EXPECT_NE(libraryMatch(*node, "sq", true), LibraryMatch::None)
                << node->caption.toStdString();
        }
        if (node->caption == "Operators" || node->caption == "Snippets") {
            EXPECT_TRUE(item->isHidden());
        }
    }
    const QTreeWidgetItem* sqrt = tree.currentItem();
    EXPECT_TRUE(sqrt->parent()->isExpanded());
    EXPECT_TRUE(sqrt->parent()->parent()->isExpanded());
    EXPECT_TRUE(panel().mHelp->toPlainText().startsWith("The square root."));

    panel().btnedSearch->setText("zzqqx");
    panel().tmrSearchTimer();
    EXPECT_TRUE(shownEntries(tree).isEmpty());

    panel().btnedSearch->clear();
    panel().tmrSearchTimer();
    QList<bool> openAfter;
    for (QTreeWidgetItem* item : treeItems(tree)) {
        EXPECT_FALSE(item->isHidden());
        openAfter.append(item->isExpanded());
    }
    EXPECT_EQ(openAfter, openBefore);
}

// In German "Wurzel" finds the roots by their help texts, the square root
// first.
TEST_F(LibraryTest, SearchReadsTheHelpTextsInTheInterfaceLanguage) {
    forgetLanguage();
    loadOptions({"[settings]", "lang=de"});
    start({""});
    window->action("acSuggest")->trigger();
    ASSERT_TRUE(waitFor([this] { return part("pSuggest")->isVisible(); }));
    panel().btnedSearch->setText("Wurzel");
    panel().tmrSearchTimer();
    ASSERT_NE(panel().selectedNode(), nullptr);
    EXPECT_EQ(panel().selectedNode()->id, "sqrt");
    EXPECT_EQ(shownEntries(*panel().tvSuggest), QStringList({"sqrt", "hypot", "cbrt"}));
    EXPECT_TRUE(panel().mHelp->toPlainText().startsWith("Die Quadratwurzel."));
}

// What the user inserts most comes first in later searches, after a
// restart too.
TEST_F(LibraryTest, MostUsedEntriesComeFirstAfterARestart) {
    start({""});
    window->buildLibrary();
    TVLibInfo* sqrt2 = findLibraryNode(panel().model(), "sqrt2");
    ASSERT_NE(sqrt2, nullptr);
    EXPECT_TRUE(window->InsertLibraryItem(sqrt2));
    closeWindow();
    loadOptions();
    start({""});
    window->action("acSuggest")->trigger();
    ASSERT_TRUE(waitFor([this] { return part("pSuggest")->isVisible(); }));
    panel().btnedSearch->setText("sq");
    panel().tmrSearchTimer();
    ASSERT_NE(panel().selectedNode(), nullptr);
    EXPECT_EQ(panel().selectedNode()->id, "sqrt2");
}

// Whether the lines of a text edit break only between words.
bool wrapsBetweenWords(const QPlainTextEdit& edit) {
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int at = layout->lineAt(i).textStart();
            if (at > 0 && at < text.size() && text.at(at - 1).isLetterOrNumber() &&
                text.at(at).isLetterOrNumber())
                return false;
        }
    }
    return true;
}

// A panel kept at 140 pixels comes back wide enough for its captions, and
// help texts break between words.
TEST_F(LibraryTest, PanelComesBackWideEnoughAndWrapsHelpBetweenWords) {
    loadOptions({"[misc]", "suggestPnlShow=1", "suggestPnlSize=140"});
    start({"1"});
    ASSERT_TRUE(waitFor([this] { return part("pSuggest")->isVisible(); }));
    EXPECT_GE(panel().minimumPanelWidth(), 220);
    EXPECT_GE(part("pSuggest")->width(), panel().minimumPanelWidth());
    for (const char* name : {"hypot", "cbrt", "combinations", "stringofchar"}) {
        SCOPED_TRACE(name);
        TVLibInfo* node = findLibraryNode(panel().model(), name);
        ASSERT_NE(node, nullptr);
        panel().selectNode(node);
        ASSERT_FALSE(panel().mHelp->toPlainText().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_TRUE(wrapsBetweenWords(*panel().mHelp)) << node->_descr.toStdString();
    }
    closeWindow();
    EXPECT_GE(AppOptions.SuggestPnlSize, 220);
}

// A function keeps the text after the caret: "()" at a line end, a bare
// "(" before an opening parenthesis.
TEST_F(LibraryTest, FunctionsGetTheirParentheses) {
    start({"x = 2 * ", "(9)", "sum"});
    caretToEndOfLine(0);
    insert({"Functions", "Math", "sqrt()"});
    EXPECT_EQ(line(0), "x = 2 * sqrt()");
    EXPECT_EQ(caretColumn(), 13);
    EXPECT_EQ(line(1), "(9)");
    editor().setSelection(editor().lineStart(1), 0);
    insert({"Functions", "Math", "sqrt()"});
    EXPECT_EQ(line(1), "sqrt(9)");
    EXPECT_EQ(caretColumn(), 5);
    // Totals, operators and units go in as they are; commands with a blank.
    caretToEndOfLine(2);
    editor().textCursor().insertText(" ");
    insert({"Operators", "Arithmetic", "mod"});
    EXPECT_EQ(line(2), "sum mod");
    editor().setSelection(editor().lineStart(2), 0);
    insert({"Commands & settings", "use <file>"});
    EXPECT_EQ(line(2), "use sum mod");
}

TEST_F(LibraryTest, DeclarationsAddTheirUseLineOnce) {
    AppOptions.AddUSEsDest = audPreviousLine;
    start({"a = 1", "rate = "});
    caretToEndOfLine(1);
    insert({"Formulas", "Finance", "Monthly payment"});
    EXPECT_EQ(line(0), "a = 1");
    EXPECT_EQ(line(1), "use finance");
    EXPECT_EQ(line(2), "rate = payment()");
    EXPECT_EQ(caretColumn(), 15);
    insert({"Formulas", "Finance", "Simple interest"});
    EXPECT_EQ(editor().lineCount(), 3);
    EXPECT_EQ(line(2), "rate = payment(simpleInterest())");

    // The file itself, used already: nothing but the status message.
    const QString before = editor().text();
    insert({"Formulas", "Finance"});
    EXPECT_EQ(editor().text(), before);
    EXPECT_EQ(part<ClickLabel>("lbRowCol")->text(), "File is already used.");
}

// With the destination in the hidden sheet, the "use" line goes there, once.
TEST_F(LibraryTest, UseLineGoesToTheHiddenSheet) {
    start({"1"});
    AppOptions.AddUSEsDest = audBottomOfHidden;
    DefaultUsedFiles = QStringList({"geometry"});
    window->action("acNew")->trigger();
    DefaultUsedFiles.clear();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(window->CurrentPage(), 1);
    insert({"Formulas", "Finance", "Gross price"});
    insert({"Formulas", "Finance", "Net price"});
    EXPECT_EQ(window->Document().GetSheet(0)->lines(),
              QStringList({"use geometry", "use finance"}));
    EXPECT_EQ(line(0), "withVat(netOf())");
}

TEST_F(LibraryTest, SnippetsInTheirLanguageAndSamplesAsCopies) {
    AppOptions.LangCode = "de";
    start({"x = 1"});
    caretToEndOfLine(0);
    const TVLibInfo* vat = entry({"Textbausteine", "Mehrwertsteuer aufschlüsseln"});
    ASSERT_NE(vat, nullptr);
    EXPECT_EQ(vat->id, "vat-breakdown~de~");
    insert({"Textbausteine", "Mehrwertsteuer aufschlüsseln"});
    EXPECT_EQ(line(0), "x = 1");
    EXPECT_TRUE(editor().text().contains("Mehrwertsteuer"));
    part<QAction>("miLanguage_en")->trigger();
    ASSERT_EQ(AppOptions.LangCode, "en");

    AppOptions._SuggestionLoaded = false;
    answer = QMessageBox::No;
    insert({"Samples", "Invoice"});
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_TRUE(window->windowTitle().startsWith("Invoice"));
    EXPECT_TRUE(editor().text().contains("Invoice"));
}

TEST_F(LibraryTest, ConfigInsertsTodaysDate) {
    start({""});
    insert({"Commands & settings", "cfg.ref-date=<date>"});
    EXPECT_TRUE(line(0).startsWith("cfg.ref-date=20")) << line(0).toStdString();
    EXPECT_EQ(line(0).size(), QString("cfg.ref-date=yyyy-mm-dd").size());
}

// Ignoring a library file and a snippet folder takes them out of the tree
// and keeps them out; the list is edited as a sheet and saved from it.
TEST_F(LibraryTest, IgnoreListHidesFilesAndFolders) {
    start({"1"});
    window->action("acSuggest")->trigger();
    TVLibInfo* finance = entry({"Formulas", "Finance"});
    TVLibInfo* money = entry({"Snippets", "Money"});
    panel().selectNode(finance);
    window->addToIgnoreList(finance);
    ASSERT_NE(panel().selectedNode(), nullptr);
    EXPECT_EQ(panel().selectedNode()->caption, "Geometry");
    window->addToIgnoreList(money);
    EXPECT_EQ(IgnoreList, QStringList({"finance", "snippets/money"}));
    EXPECT_EQ(entry({"Formulas", "Finance"}), nullptr);
    AppOptions._SuggestionLoaded = false;
    EXPECT_EQ(entry({"Formulas", "Finance"}), nullptr);
    EXPECT_EQ(entry({"Snippets", "Money"}), nullptr);
    EXPECT_NE(entry({"Snippets", "Dates"}), nullptr);

    window->loadIgnoreList();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(editor().text(), "finance\nsnippets/money\n");
    editor().setText("Geometry\nfinance\n");
    answer = QMessageBox::Yes;
    window->action("acSave")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(IgnoreList, QStringList({"finance", "geometry"}));
    EXPECT_EQ(window->Document().SheetsCount(), 1);
    EXPECT_NE(entry({"Snippets", "Money"}), nullptr);
    EXPECT_EQ(entry({"Formulas", "Geometry"}), nullptr);
}

TEST_F(LibraryTest, UseFileChooserNamesLibraryFilesByName) {
    start({"use "});
    caretToEndOfLine(0);
    openName = AppOptions.FolderLibrary + "finance.vxlx";
    window->action("acOpenFileAtCursor")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(line(0), "use finance");
}

// F1 opens the page of the name at the caret: a function's own page, a
// total's, or the namespace page with the name as anchor; a name without a
// page shows its help text. Units and currencies open the units page at
// their entry.
TEST_F(LibraryTest, ContextHelpOpensThePageOfTheName) {
    start({"median(1, 2)", "median", "5 km", "nothingknown", "100 EUR"});
    const QString help = QUrl::fromLocalFile(AppOptions.FolderHelp).toString();
    editor().setSelection(editor().lineStart(0) + 2, 0);
    window->action("acHelp")->trigger();
    editor().setSelection(editor().lineStart(1) + 6, 0);
    window->action("acHelp")->trigger();
    EXPECT_EQ(opened, QStringList({help + "median.en.html", help + "totals.median.en.html"}));

    opened.clear();
    editor().setSelection(editor().lineStart(2) + 3, 0);
    window->action("acHelp")->trigger();
    editor().setSelection(editor().lineStart(4) + 5, 0);
    window->action("acHelp")->trigger();
    EXPECT_EQ(opened,
              QStringList({help + "units.en.html#unit-km", help + "units.en.html#currency-EUR"}));
    EXPECT_TRUE(messages.isEmpty());
    QFile units(AppOptions.FolderHelp + "units.en.html");
    ASSERT_TRUE(units.open(QIODevice::ReadOnly));
    const QByteArray page = units.readAll();
    EXPECT_TRUE(page.contains("id=\"unit-km\"") && page.contains("id=\"currency-EUR\""));
    // No page, no text: the library is shown.
    editor().setSelection(editor().lineStart(3) + 3, 0);
    window->action("acHelp")->trigger();
    EXPECT_TRUE(part("pSuggest")->isVisible());
    EXPECT_EQ(HelpController::helpPageFor("payment", "finance"),
              AppOptions.FolderHelp + "finance.en.html#payment");
}

// With German or Czech as the language, F1 on a function with a page in
// that language opens it, and on any other name the English page; the
// panel's entries and help texts are in the language, with English where a
// text is not translated.
TEST_F(LibraryTest, ContextHelpInTheLanguageElseInEnglish) {
    struct Case {
        const char* lang;
        QStringList sqrt;
        QStringList circle;
        const char* sqrtHelp;
    };
    const Case cases[] = {
        {"de",
         {"Funktionen", "Mathematik", "sqrt()"},
         {"Formeln", "Geometrie", "Circle area"},
         "Die Quadratwurzel."},
        {"cs",
         {"Funkce", "Matematické", "sqrt()"},
         {"Vzorce", "Geometrie", "Circle area"},
         "Druhá odmocnina."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        forgetLanguage();
        loadOptions({"[settings]", QStringLiteral("lang=") + c.lang});
        ASSERT_EQ(AppOptions.LangCode, c.lang);
        start({"sqrt(2)", "asinh(1)", "sum", "subproduct"});
        const QString help = QUrl::fromLocalFile(AppOptions.FolderHelp).toString();
        for (int line = 0; line < 4; ++line) {
            editor().setSelection(editor().lineStart(line) + 2, 0);
            window->action("acHelp")->trigger();
        }
        const QString lang = QString::fromLatin1(c.lang);
        EXPECT_EQ(opened, QStringList({help + "sqrt." + lang + ".html", help + "asinh.en.html",
                                       help + "totals.sum." + lang + ".html",
                                       help + "totals.subproduct.en.html"}));
        QFile page(AppOptions.FolderHelp + "sqrt." + lang + ".html");
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QString::fromUtf8(c.sqrtHelp)));

        const TVLibInfo* sqrt = entry(c.sqrt);
        ASSERT_NE(sqrt, nullptr);
        EXPECT_TRUE(sqrt->_descr.startsWith(QString::fromUtf8(c.sqrtHelp)));
        // A library file without translated declarations keeps their English
        // titles.
        EXPECT_NE(entry(c.circle), nullptr);
        opened.clear();
        window->findChild<QAction*>("miHelpContents")->trigger();
        EXPECT_EQ(opened, QStringList({help + "index." + lang + ".html"}));
        opened.clear();
        window.reset();
    }
    // A language without help pages of its own reads the English ones.
    loadOptions();
    start({"sqrt(2)"});
    AppOptions.LangCode = "fr";
    editor().setSelection(editor().lineStart(0) + 2, 0);
    window->action("acHelp")->trigger();
    window->findChild<QAction*>("miHelpContents")->trigger();
    const QString help = QUrl::fromLocalFile(AppOptions.FolderHelp).toString();
    EXPECT_EQ(opened, QStringList({help + "sqrt.en.html", help + "index.en.html"}));
}

TEST_F(LibraryTest, LibraryAsAMenu) {
    AppOptions.LibraryAsMenu = true;
    start({"1 + "});
    caretToEndOfLine(0);
    window->action("acSuggest")->trigger();
    ASSERT_TRUE(waitFor([this] { return part<QMenu>("pumLibrary")->isVisible(); }));
    EXPECT_FALSE(part("pSuggest")->isVisible());
    QStringList tops;
    for (QAction* item : part<QMenu>("pumLibrary")->actions())
        tops.append(item->text());
    EXPECT_EQ(tops.first(), "Formulas");
    part<QMenu>("pumLibrary")->hide();
    QAction* abs = part<QMenu>("pumLibrary")
                       ->actions()
                       .at(2)
                       ->menu()
                       ->actions()
                       .at(1)
                       ->menu()
                       ->actions()
                       .at(0);
    EXPECT_EQ(abs->text(), "abs()");
    abs->trigger();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(line(0), "1 + abs()");
}

} // namespace
