#include "app/vexal_application.h"
#include "core/calc/document.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "support_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

class LifecycleTest : public WindowTest {
protected:
    // Starts a window on the document at path whose message and question
    // boxes are answered with answer, their texts collected in messages.
    void startAnswering(const QString& path, QMessageBox::StandardButton answer) {
        window = std::make_unique<TfrmVexal>();
        window->dialogs().message = [this, answer](QMessageBox::Icon, const QString&,
                                                   const QString& text,
                                                   QMessageBox::StandardButtons) {
            messages << text;
            return answer;
        };
        window->dialogs().cautiousQuestion = [this, answer](const QString&, const QString& text,
                                                            QMessageBox::StandardButtons) {
            messages << text;
            return answer;
        };
        window->setStartDocument(path);
        window->show();
    }
    QStringList messages;
};

TEST_F(LifecycleTest, TheVeryFirstStartShowsTheBasicSampleUnnamed) {
    ASSERT_TRUE(AppOptions._VeryFirstStart);
    startWindow();
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_FALSE(window->Modified());
    EXPECT_GT(editor().lineCount(), 3);
    EXPECT_EQ(window->windowTitle(), "Vexal");
}

// Closing never asks; the next start brings back the text, the file name
// and the modified mark.
TEST_F(LifecycleTest, ClosingAndStartingAgainRestoresTextNameAndModifiedMark) {
    const QString file = writeDocument("costs.vxlx", "[~]\nactiveSheet=0\n\n[Main]\nrent = 800\n");
    startWindow(file);
    EXPECT_EQ(window->FileName(), QFileInfo(file).absoluteFilePath());
    caretToEndOfLine(0);
    QTest::keyClicks(&editor(), " + 50");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(window->windowTitle(), "costs* - Vexal");
    closeWindow();

    loadOptions();
    EXPECT_FALSE(AppOptions._VeryFirstStart);
    startWindow();
    EXPECT_EQ(window->FileName(), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(window->windowTitle(), "costs* - Vexal");
    EXPECT_TRUE(editor().lineText(0).startsWith("rent = 800 + 50\t= "));
}

// Closed at once after its start (a signal as the session ends), the window
// first loads its document and keeps it as the last state.
TEST_F(LifecycleTest, ClosingBeforeTheStartDocumentIsLoadedKeepsIt) {
    const QString file = writeDocument("costs.vxlx", "[~]\nactiveSheet=0\n\n[Main]\nrent = 800\n");
    window = std::make_unique<TfrmVexal>();
    window->setStartDocument(file);
    window->show();
    window->close();
    ASSERT_TRUE(waitFor([this] { return !window->isVisible(); }));
    window.reset();

    loadOptions();
    startWindow();
    EXPECT_EQ(window->FileName(), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(editor().lineText(0).startsWith("rent = 800"))
        << editor().lineText(0).toStdString();
}

// The edited document opened again by a double-click (its name as the
// start parameter) comes with the edits the last state kept, still marked
// as changed; another document opens from its file.
TEST_F(LifecycleTest, OpeningTheDocumentWithKeptChangesKeepsThem) {
    const QString file = writeDocument("costs.vxlx", "[~]\nactiveSheet=0\n\n[Main]\nrent = 800\n");
    const QString other = writeDocument("other.vxlx", "[~]\nactiveSheet=0\n\n[Main]\n1 + 1\n");
    startWindow(file);
    caretToEndOfLine(0);
    QTest::keyClicks(&editor(), " + 50");
    ASSERT_TRUE(waitUntilIdle());
    closeWindow();

    loadOptions();
    startWindow(file);
    EXPECT_EQ(window->FileName(), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(editor().lineText(0).startsWith("rent = 800 + 50\t= "));
    closeWindow();

    // Another document opens from its file; the changes the last state kept
    // become a document of their own, listed after it among the recent
    // files, and a note says where.
    loadOptions();
    startWindow(other);
    EXPECT_FALSE(window->Modified());
    EXPECT_TRUE(editor().lineText(0).startsWith("1 + 1\t= "));
    const auto* note = window->findChild<QMessageBox*>("msgUnsavedKept");
    ASSERT_NE(note, nullptr);
    const QString kept = RecentFiles.value(1);
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith("costs (unsaved changes "))
        << kept.toStdString();
    EXPECT_TRUE(note->text().contains(kept));
    closeWindow();
    loadOptions();
    startWindow(kept);
    EXPECT_TRUE(editor().lineText(0).startsWith("rent = 800 + 50\t= "));
}

TEST_F(LifecycleTest, AnUnnamedDocumentComesBackUnnamed) {
    startWindow();
    editor().selectAll();
    QTest::keyClicks(&editor(), "7*6");
    ASSERT_TRUE(waitUntilIdle());
    closeWindow();

    loadOptions();
    startWindow();
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_TRUE(editor().lineText(0).startsWith("7*6\t= "));
}

// A start document that cannot be opened (missing, or a folder) is said
// once, with its name and why; the window starts with an empty unnamed
// document.
TEST_F(LifecycleTest, AStartDocumentThatCannotBeOpenedGivesAnEmptyDocumentAndIsSaid) {
    startWindow();
    QTest::keyClicks(&editor(), "1+1");
    ASSERT_TRUE(waitUntilIdle());
    closeWindow();

    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"nowhere.vxlx", "No such file"}, {"docs", "This is a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        loadOptions();
        const QString path = folder.path() + "/" + c.name;
        startAnswering(path, QMessageBox::Ok);
        ASSERT_TRUE(waitFor([this] { return !part<QTimer>("tmrAfterStart")->isActive(); }));
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(c.reason)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(path)) << messages[0].toStdString();
        EXPECT_EQ(editor().lineCount(), 0);
        EXPECT_TRUE(window->FileName().isEmpty());
        window.reset();
    }
}

TEST_F(LifecycleTest, ClosingWritesTheSettingsAndEmptiesTheTemporaryFolder) {
    loadOptions({"[misc]", "autoCalcInterval=30"});
    startWindow();
    EXPECT_EQ(AppOptions.AutoCalcInterval, 60);
    EXPECT_EQ(window->Recalc().currentDelay(), 60);
    QDir().mkpath(AppOptions.FolderTemp + "chart");
    WriteTextFile("x", AppOptions.FolderTemp + "chart/page.html");
    closeWindow();
    EXPECT_TRUE(QFileInfo::exists(settingsFile));
    EXPECT_TRUE(QDir(AppOptions.FolderTemp).isEmpty());
}

// A used file on a host the user has not allowed: the window asks, naming
// the host, before anything is contacted, and keeps the allowed host in the
// settings.
TEST_F(LifecycleTest, AUseLineOnAnotherHostAsksAndKeepsTheAllowedHost) {
    loadOptions();
    const QString path = writeDocument(
        "hosts.vxlx", "[~]\nactiveSheet=0\n\n[Sheet 1]\nuse http://localhost:9/lib/extra\n");
    startAnswering(path, QMessageBox::Yes);
    ASSERT_TRUE(waitFor([this] { return !messages.isEmpty(); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("localhost")) << messages[0].toStdString();
    closeWindow();
    QString settings;
    ASSERT_TRUE(ReadTextFile(settingsFile, settings));
    EXPECT_TRUE(settings.contains("allowedHosts=localhost"));
}

// A document given on the command line (a double-click in the file manager)
// is refused over the size limit, as Open refuses it.
TEST_F(LifecycleTest, AStartDocumentOverTheSizeLimitIsRefused) {
    loadOptions();
    const QString path = writeDocument("huge.vxlx", "[Sheet 1]\n1 + 1\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.resize(maxDocumentFileSize + 1)); // sparse: no disk used
    }
    startAnswering(path, QMessageBox::Ok);
    ASSERT_TRUE(waitFor([this] { return !part<QTimer>("tmrAfterStart")->isActive(); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("too large")) << messages[0].toStdString();
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_FALSE(editor().toPlainText().contains("1 + 1"));
}

// A settings file that cannot be written is said when the window closes.
TEST_F(LifecycleTest, SettingsThatCannotBeSavedAreSaidAtExit) {
    const QString path = writeDocument("doc.vxlx", "[Sheet 1]\n1 + 1\n");
    startAnswering(path, QMessageBox::Ok);
    ASSERT_TRUE(waitFor([this] { return !part<QTimer>("tmrAfterStart")->isActive(); }));
    ASSERT_TRUE(messages.isEmpty());
    // A folder where the settings file should be fails for every user.
    const QString blocked = folder.path() + "/blocked.ini";
    ASSERT_TRUE(QDir().mkpath(blocked));
    AppOptions.SettingsFile = blocked;
    window->close();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The settings could not be saved: "))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(blocked)) << messages[0].toStdString();
}

TEST_F(LifecycleTest, ACalculationDelayOfZeroWaitsForEnter) {
    loadOptions({"[misc]", "autoCalcInterval=0"});
    startWindow();
    editor().selectAll();
    QTest::keyClicks(&editor(), "2*4");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(editor().lineText(0), "2*4");
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_TRUE(editor().lineText(0).startsWith("2*4\t= "));
}

// A command that fails is reported and the window goes on: the failure
// never crosses the event loop.
TEST_F(LifecycleTest, AFailingCommandIsReportedAndTheWindowGoesOn) {
    startWithLines({"1 + 1"});
    QStringList reports;
    VexalApplication::onFailure = [&reports](const QString& text) { reports.append(text); };
    QTimer::singleShot(0, window.get(), [] { throw std::runtime_error("disk on fire"); });
    ASSERT_TRUE(waitFor([&reports] { return !reports.isEmpty(); }));
    VexalApplication::onFailure = nullptr;
    EXPECT_EQ(reports, QStringList{failureText("disk on fire")});
    EXPECT_TRUE(reports[0].startsWith("The command failed:"));
    caretToEndOfLine(0);
    QTest::keyClicks(&editor(), "0");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(editor().lineText(0).startsWith("1 + 10\t")) << editor().lineText(0).toStdString();
}

} // namespace
