// The document type registered in temporary XDG folders, checked with the
// desktop's own tools: xdg-mime, desktop-file-validate and gio.
#include "core/money/file_association.h"
#include "core/settings/app_options.h"
#include "support_files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct ExecCase {
    const char* path;
    const char* exec;
};

TEST(DesktopExecProgram, QuotesAndEscapesWhatTheEntryReserves) {
    const ExecCase cases[] = {
        {"/usr/bin/vexal", R"("/usr/bin/vexal")"},
        {"/home/ann/my apps/vexal", R"("/home/ann/my apps/vexal")"},
        {R"(/opt/a"b/$HOME/`x`/vexal)", R"("/opt/a\\"b/\\$HOME/\\`x\\`/vexal")"},
        {R"(/opt/back\slash/vexal)", R"("/opt/back\\\\slash/vexal")"},
        {"/opt/100%/vexal", R"("/opt/100%%/vexal")"},
        {"/opt/two\nlines/vexal", ""},
    };
    for (const ExecCase& c : cases)
        EXPECT_EQ(desktopExecProgram(c.path), c.exec) << c.path;
}

// Runs a tool with the test's XDG folders; its standard output, trimmed.
QString runTool(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment, int* exitCode = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) process.kill();
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
        .trimmed();
}

class FileAssociation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        root = folder.path() + "/";
        dataHome = root + "data";
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);
        environment.insert("XDG_CONFIG_HOME", root + "config");
        environment.insert("HOME", root + "home");
        // xdg-mime default writes to XDG_CONFIG_HOME, read by this process.
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", (root + "config").toUtf8());
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        AppOptions.FolderData = QStringLiteral(VEXAL_BIN_DIR "/");
        // A stand-in for the program, in a folder with a blank: it writes
        // down the arguments it was started with.
        program = root + "my apps/vexal";
        writeTestFile(program,
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + root.toUtf8() + "started.txt\"\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qputenv("XDG_DATA_HOME", savedData);
        if (savedConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        if (savedData.isEmpty()) qunsetenv("XDG_DATA_HOME");
    }

    QTemporaryDir folder;
    QString root, dataHome, program;
    QProcessEnvironment environment;
    QByteArray savedConfig, savedData;
};

TEST_F(FileAssociation, DocumentsOpenWithTheProgramForTheUser) {
    // Twice: registering again is harmless.
    ASSERT_NO_THROW(RegisterFileType(program, dataHome));
    ASSERT_NO_THROW(RegisterFileType(program, dataHome));

    const QString entry = dataHome + "/applications/" + vexalDesktopId;
    int validated = -1;
    const QString complaints = runTool("desktop-file-validate", {entry}, environment, &validated);
    EXPECT_EQ(validated, 0) << complaints.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dataHome + "/mime/packages/vexal.xml"));
    EXPECT_TRUE(QFileInfo::exists(dataHome + "/icons/hicolor/16x16/apps/vexal.png"));
    EXPECT_TRUE(
        QFileInfo::exists(dataHome + "/icons/hicolor/48x48/mimetypes/application-x-vexal.png"));

    const QString document = root + "a budget.vxlx";
    writeTestFile(document, "rent = 800 EUR\n");
    // Without a desktop named, xdg-mime asks file(1), which knows nothing of
    // the user's types; the desktops ask the shared MIME database.
    QProcessEnvironment desktop = environment;
    desktop.insert("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_EQ(runTool("xdg-mime", {"query", "filetype", document}, desktop), vexalMimeType);
    EXPECT_EQ(runTool("xdg-mime", {"query", "default", vexalMimeType}, environment),
              vexalDesktopId);

    // Opened as a file manager opens it: the program starts with the path.
    int opened = -1;
    runTool("gio", {"open", document}, environment, &opened);
    EXPECT_EQ(opened, 0);
    // gio starts the program and returns; the program writes soon after.
    for (int waited = 0; waited < 5000 && !QFileInfo::exists(root + "started.txt"); waited += 50)
        QThread::msleep(50);
    EXPECT_EQ(readTestFile(root + "started.txt"), document.toUtf8() + "\n");
}

TEST_F(FileAssociation, AFolderThatCannotBeMadeIsReported) {
    writeTestFile(root + "not-a-folder", "x");
    try {
        RegisterFileType(program, root + "not-a-folder");
        FAIL() << "no error";
    } catch (const FileAssociationError& error) {
        EXPECT_TRUE(QString(error.what()).startsWith("Cannot create the folder")) << error.what();
    }
}

TEST_F(FileAssociation, AMissingDataFolderIsReported) {
    AppOptions.FolderData = root + "nowhere/";
    EXPECT_THROW(RegisterFileType(program, dataHome), FileAssociationError);
}

} // namespace
