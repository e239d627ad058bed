/*
 * Tests the output controller with its dialogs replaced. The save dialog records the name it
 * proposes and answers saveName, opening a file records its path, and each message is recorded.
 * The checks cover the written file, what opens, the status label left unchanged, and the
 * recalculation asked of the host.
 */
#include "core/settings/app_options.h"
#include "panels/output_controller.h"
#include "support_sheet_host.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Gives an empty string when the file cannot be opened.
QString textOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Two sheets, the second shown; the save dialog answers with a file of the
// test's folder, and what would open is recorded.
class OutputControllerTest : public PartTest {
protected:
    void SetUp() override {
        PartTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        host.setSheets({{"Costs", {"rent = 500"}}, {"Plan", {"months = 12"}}});
        // The second sheet, Plan, is the shown one, which the export of the shown sheet writes
        // alone.
        host.showSheet(1);
        status.setText("status");
        host.Dialogs.saveFileName = [this](const QString&, const QString& start, const QString&) {
            starts << start;
            return saveName;
        };
        host.Dialogs.openUrl = [this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        };
        host.Dialogs.message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                      QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Ok;
        };
    }

    QTemporaryDir folder;
    QLabel status;
    // Built after status, which is declared before it, since it is given its address.
    OutputController output{host, &status};
    // Empty until a test sets it, which counts as a cancelled dialog.
    QString saveName;
    QStringList starts, opened, messages;
};

// The shown sheet's file is named after the document and the sheet; the
// shown sheet is calculated again afterwards, not as an edit.
TEST_F(OutputControllerTest, ExportOfTheShownSheetWritesItAndOpensTheFile) {
    saveName = folder.filePath("plan.txt");
    output.exportSheets(false);
    ASSERT_EQ(starts.size(), 1);
    // The proposed name joins the document's name and the sheet's, with .html, though the chosen
    // file is plan.txt.
    EXPECT_TRUE(starts[0].endsWith("test - Plan.html")) << starts[0].toStdString();
    EXPECT_EQ(opened, QStringList({saveName}));
    const QString text = textOf(saveName);
    EXPECT_TRUE(text.contains("months = 12")) << text.toStdString();
    EXPECT_FALSE(text.contains("rent"));
    EXPECT_EQ(status.text(), "status");
    EXPECT_EQ(host.recalculations, (std::vector<std::pair<SheetHost::Recalc, bool>>{
                                       {SheetHost::Recalc::UpToShown, false}}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OutputControllerTest, AFileThatCannotBeWrittenIsSaidAndNothingOpens) {
    // The folder "missing" does not exist, so writing fails and the message names it.
    saveName = folder.filePath("missing/plan.txt");
    output.exportSheets(true);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("missing")) << messages[0].toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(status.text(), "status");
}

TEST_F(OutputControllerTest, NothingIsWrittenFromTheHomePageOrWhenTheDialogIsCancelled) {
    output.exportSheets(true); // cancelled: no name
    EXPECT_EQ(starts.size(), 1);
    EXPECT_TRUE(host.recalculations.empty());
    // With no sheets, neither export nor print asks for a name.
    host.setSheets({});
    output.exportSheets(true);
    output.print(true);
    EXPECT_EQ(starts.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
