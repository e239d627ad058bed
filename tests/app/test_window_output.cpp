/*
 * Tests exporting and printing from the window. A three-sheet budget document is opened, the save,
 * open-URL and message dialogs are replaced with hooks that record their arguments, and the export
 * and print actions are triggered directly. The written files are read back and checked for
 * content, escaping, hidden sheets, locale formatting and agreement with the shared output plan.
 * Workbook cells are read by a separate python3 process using openpyxl.
 */
#include "core/calc/document.h"
#include "core/lang/lang_consts.h"
#include "core/output/export_file.h"
#include "core/output/output_plan.h"
#include "core/output/sheet_output.h"
#include "core/settings/app_options.h"
#include "panels/output_controller.h"
#include "panels/skin_colors.h"
#include "support_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {

QString textOf(const QString& path) {
    // A missing or unreadable file yields an empty string, so the content checks fail instead of
    // stopping the test.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Lines end in CRLF. The header makes Plan the shown sheet (CurrentPage 1) and marks Hidden as
// hidden, which print honours by leaving out "secret". Plan's quoted line holds an apostrophe,
// angle brackets and double quotes to exercise escaping.
const char* const budget = "[~]\r\nactiveSheet=1\r\nsheet3.hidden=1\r\n\r\n"
                           "[Costs]\r\nrent = 500\r\nFood: 120 + 30\r\ntotal\r\n\r\n"
                           "[Plan]\r\nmonths = 12\r\n'a <b>' & \"q\"\r\n\r\n"
                           "[Hidden]\r\nsecret = 1\r\n";

// Answers the save dialogs with a file of the test's folder and records
// what the window opens.
class OutputTest : public WindowTest {
protected:
    void startBudget(const char* text = budget) {
        // The hooks are installed only after the document has loaded and gone idle, so dialogs
        // raised while starting are not recorded.
        startWindow(writeDocument("budget.vxlx", text));
        ASSERT_TRUE(waitUntilIdle());
        window->dialogs().saveFileName = [this](const QString& caption, const QString& start,
                                                const QString& filter) {
            captions << caption;
            starts << start;
            filters << filter;
            // With an empty saveName the window treats the dialog as cancelled; the PDF test
            // relies on this and expects nothing opened.
            return saveName;
        };
        window->dialogs().openUrl = [this](const QUrl& url) {
            // Every URL is recorded as a local path in order and reported as opened, without
            // launching anything.
            opened << url.toLocalFile();
            return true;
        };
        window->dialogs().message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                           QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Ok;
        };
    }

    QString saveName;
    QStringList captions, starts, filters, opened, messages;
};

TEST_F(OutputTest, ExportAllWritesEverySheetOpensTheFileAndRestoresTheWindow) {
    startBudget();
    ASSERT_EQ(window->CurrentPage(), 1);
    const QString status = window->findChild<QLabel*>("lbRowCol")->text();
    saveName = folder.path() + "/out.txt";
    // The suggested name is the document's base name with .html, yet the chosen .txt name decides
    // the written format.
    window->action("acExportAll")->trigger();
    EXPECT_EQ(captions.value(0), "Export");
    EXPECT_EQ(starts.value(0), folder.path() + "/budget.html");
    EXPECT_TRUE(filters.value(0).contains("Excel workbook (*.xlsx)"));
    ASSERT_EQ(opened, QStringList{saveName});
    const QString txt = textOf(saveName);
    // The text export writes each sheet name followed by a tab, then an empty line, then the
    // sheet's lines, all with CRLF ends.
    EXPECT_TRUE(txt.startsWith("Costs\t\r\n\r\nrent = 500 ")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("\r\nHidden\t\r\n\r\nsecret = 1")) << "hidden sheets are written";
    // Export all calculates every sheet, yet leaves the window on Plan with the same status label
    // and editor text.
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_EQ(window->findChild<QLabel*>("lbRowCol")->text(), status);
    EXPECT_TRUE(editor().lineText(0).startsWith("months = 12\t"));

    // Export of the shown sheet alone, named after it.
    saveName = folder.path() + "/plan.html";
    window->action("acExport")->trigger();
    // Exporting only the shown sheet suggests the document name joined to the sheet name, "budget
    // - Plan".
    EXPECT_EQ(starts.value(1), folder.path() + "/budget - Plan.html");
    const QString html = textOf(saveName);
    // The HTML title follows the chosen file name, "plan", not the sheet name.
    EXPECT_TRUE(html.contains("<title>plan</title>"));
    // Either escape form passes, so the check does not depend on which characters the writer
    // encodes.
    EXPECT_TRUE(html.contains("&#39;") || html.contains("&lt;b&gt;")) << html.toStdString();
    EXPECT_FALSE(html.contains("rent")) << "only the shown sheet";
}

// The colours the editor shows are the runs the writers are given.
TEST_F(OutputTest, EditorColoursAreTheRunsOfTheExport) {
    startBudget();
    QLabel status;
    // A separate controller over the window, with a throwaway status label, computes every sheet's
    // output; the entry at CurrentPage is compared with what the editor shows.
    const std::vector<TVOutputSheet> sheets = OutputController(*window, &status).calculateSheets();
    ASSERT_TRUE(waitUntilIdle());
    const TVOutputSheet& shown = sheets[size_t(window->CurrentPage())];
    // The editor text split on '\n' must match line for line, so the document positions below line
    // up with the sheet's lines.
    ASSERT_EQ(shown.lines, editor().text().split('\n'));
    const QTextDocument& document = *editor().document();
    int position = 0;
    for (int line = 0; line < int(shown.lines.size()); ++line) {
        for (int column = 0; column < int(shown.lines[line].size()); ++column) {
            // Characters without their own colour read back as the skin's plainText colour, so
            // they compare equal to the writers' default.
            const TVCharLook look =
                ReadCharFormat(document, position + column, toQColor(AppOptions.Skin.plainText));
            const TVCharFormat format = ReadCharFormat(shown, line, column, AppOptions.Skin);
            // colorText is compared with the drawn colour's hex name in upper case.
            EXPECT_EQ(look.color.name().toUpper(), format.colorText()) << line << ":" << column;
            EXPECT_EQ(look.bold, format.bold) << line << ":" << column;
            EXPECT_EQ(look.italic, format.italic) << line << ":" << column;
        }
        // Each line moves the document position by its length plus one for the separator: a
        // 5-character line puts the next line at 6.
        position += int(shown.lines[line].size()) + 1;
    }
}

TEST_F(OutputTest, PrintAllWritesANewPageInTheTemporaryFolderWithoutHiddenSheets) {
    startBudget();
    window->action("acPrintAll")->trigger();
    // Neither action raises a file dialog; each writes a new page in the temporary folder,
    // prn.html and then prn1.html.
    window->action("acPrint")->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(captions.isEmpty()) << "no dialog without Print to PDF";
    EXPECT_EQ(opened[0], AppOptions.FolderTemp + "prn.html");
    EXPECT_EQ(opened[1], AppOptions.FolderTemp + "prn1.html");
    const QString all = textOf(opened[0]);
    EXPECT_TRUE(all.contains("<title>budget</title>"));
    EXPECT_TRUE(all.contains("class=\"sheet\">Costs<")) << all.toStdString();
    // The totals caption is "TOTAL" here; the next test changes it through the language constants.
    EXPECT_TRUE(all.contains(">TOTAL</span>"));
    EXPECT_FALSE(all.contains("secret"));
    const QString one = textOf(opened[1]);
    EXPECT_TRUE(one.contains("<title>budget - Plan</title>"));
    // The single-sheet page has no sheet headings.
    EXPECT_FALSE(one.contains("class=\"sheet\""));
}

// The window prints the page of the plan vexal-calc makes for the same
// document: its captions of totals are the named texts of the language, its
// colours those of the skin for printing.
TEST_F(OutputTest, PrintAllIsThePageOfTheSharedPlan) {
    // printSkin picks the skin whose colours the printed page uses, separate from the screen skin.
    loadOptions({"[settings]", "printSkin=Dark"});
    startBudget();
    // Changed after the window started, the caption still reaches the page, so it is read at print
    // time.
    SetLangConst("str_totals_1", "GESAMT");
    window->action("acPrintAll")->trigger();
    ASSERT_EQ(opened.size(), 1);
    const QString page = textOf(opened[0]);
    EXPECT_TRUE(page.contains(">GESAMT</span>")) << page.toStdString();
    EXPECT_TRUE(page.contains("--sheet-line: #BB4242;"));

    TVDocument doc;
    // The same bytes loaded without any window give the plan vexal-calc uses; the whole page must
    // match, with the changed caption and print skin in effect for both.
    doc.loadFromBytes(QByteArray(budget));
    const std::vector<TVOutputSheet> sheets = CalculateOutputSheets(doc);
    EXPECT_EQ(page, printPlanPage(planPrint(sheets, {true, -1}, "budget")));
}

TEST_F(OutputTest, PrintToPdfGoesThroughTheConverterWhileTheWindowKeepsRunning) {
    ASSERT_FALSE(PdfConverterPath().isEmpty()) << "wkhtmltopdf is installed by tools/deps.sh";
    startBudget();
    AppOptions.PrintToPDF = true;
    // An empty name cancels: no conversion runs and nothing is opened.
    saveName = QString();
    window->action("acPrintAll")->trigger();
    EXPECT_EQ(captions.value(0), "Print");
    EXPECT_TRUE(opened.isEmpty()) << "cancelled";

    saveName = folder.path() + "/budget.pdf";
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // The 20 ms timer counts ticks while trigger runs; trigger returns only after the conversion
    // ends, so ticks above zero show events were handled meanwhile.
    timer.start(20);
    window->action("acPrintAll")->trigger();
    EXPECT_GT(ticks, 0) << "events were processed while the converter ran";
    ASSERT_EQ(opened, QStringList{saveName});
    EXPECT_TRUE(textOf(saveName).startsWith("%PDF"));
    // The temporary prn pages are removed once the PDF has been made.
    EXPECT_TRUE(QDir(AppOptions.FolderTemp).entryList({"prn*.html"}).isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OutputTest, AnExportThatCannotBeWrittenSaysSo) {
    startBudget();
    // The missing folders make the write fail; the window shows one message naming the file and
    // opens nothing.
    saveName = folder.path() + "/no/such/folder/out.csv";
    window->action("acExportAll")->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("out.csv"));
}

// The cells of a workbook's first sheet as openpyxl reads them: a line
// "cell value format" for each cell asked for.
QString workbookCells(const QString& path, const QStringList& cells) {
    QProcess reader;
    // python3 gets the script, then the workbook path as argv[1] and the cell names after it; each
    // printed line holds the cell, the repr of its value and its number format.
    reader.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{"-c",
                    "import sys, openpyxl\n"
                    "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                    "for cell in sys.argv[2:]:\n"
                    "    print(cell, repr(sheet[cell].value), sheet[cell].number_format)\n",
                    path} +
            cells);
    // Waits up to 60 s; if the script fails, its stderr is shown with the exit code check.
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

TEST_F(OutputTest, SpreadsheetsGetNumbersUnitsAndDatesAsTheUsersLocaleReadsThem) {
    // A decimal comma, dot thousands and a day-first date format make up the user's locale
    // settings.
    loadOptions({"[viewing]", "decimalSep=,", "thousandsSep=.", "fmtDate=dd.MM.yyyy"});
    startBudget("[Costs]\r\nrent = 500 EUR\r\nFood: 241 / 2\r\ndue = date(\"2024-02-29\")\r\n");
    saveName = folder.path() + "/costs.csv";
    window->action("acExport")->trigger();
    QFile csv(saveName);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The CSV starts with a byte-order mark and separates fields with ';'. The value column uses
    // the decimal comma, so 241 / 2 gives "120,5", and units get a third column. The date stays
    // ISO, and the field holding quotes is wrapped in quotes with its inner quotes doubled.
    EXPECT_EQ(csv.readAll().toStdString(), "\xEF\xBB\xBF"
                                           "rent = 500 EUR;500;EUR\r\n"
                                           "Food: 241 / 2;120,5;\r\n"
                                           "\"due = date(\"\"2024-02-29\"\")\";2024-02-29;\r\n");

    saveName = folder.path() + "/costs.xlsx";
    window->action("acExport")->trigger();
    ASSERT_EQ(opened.size(), 2);
    // The workbook keeps numbers as numbers with a two-decimal thousands format, the unit as text,
    // and the date as a real date whose format is the dd.MM.yyyy setting as dd\.mm\.yyyy; the date
    // row has no unit, so C3 is empty.
    EXPECT_EQ(workbookCells(saveName, {"B1", "C1", "B2", "B3", "C3"}).toStdString(),
              "B1 500 #,##0.00\n"
              "C1 'EUR' General\n"
              "B2 120.5 #,##0.00\n"
              "B3 datetime.datetime(2024, 2, 29, 0, 0) dd\\.mm\\.yyyy\n"
              "C3 None General\n");
    EXPECT_TRUE(messages.isEmpty()) << messages.join(";").toStdString();
}

} // namespace
