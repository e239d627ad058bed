/*
 * Writes the current user's desktop registration for the document type and then refreshes the
 * desktop's databases. The desktop entry is built from a template with the quoted program path,
 * and the MIME package and icons are copied from the program's data folder. Every helper turns a
 * failed step into a FileAssociationError through fail, so RegisterFileType stops at the first
 * failure and keeps the files already written. The Exec quoting is checked before any folder is
 * made, so a refused path writes nothing.
 */
#include "core/money/file_association.h"

#include "core/money/curl_runner.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Every failure goes through here, so callers only ever see one exception type, carrying the
// reason as text.
[[noreturn]] void fail(const QString& reason) {
    throw FileAssociationError(reason.toStdString());
}

void makeFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) fail(QStringLiteral("Cannot create the folder %1").arg(folder));
}

QString readDataFile(const QString& name) {
    // FolderData is joined without a separator, so it must already end in one.
    const QString path = AppOptions.FolderData + QStringLiteral("xdg/") + name;
    QString text;
    if (!ReadTextFile(path, text, true)) fail(QStringLiteral("Cannot read %1").arg(path));
    return text;
}

void writeFile(const QString& text, const QString& folder, const QString& name) {
    // The folder is made first, so the write does not depend on the folder already existing.
    makeFolder(folder);
    if (!WriteTextFile(text, folder + name, TextEncoding::Utf8))
        fail(QStringLiteral("Cannot write %1").arg(folder + name));
}

// Runs a tool of the desktop when it is installed; a tool that fails is a
// failure of the registration.
void runTool(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return;
    int exitCode = -1;
    if (!RunAndWait(program, exitCode, arguments))
        fail(QStringLiteral("%1 could not be started").arg(tool));
    // Any nonzero exit counts as a failure of the whole registration, even though earlier files
    // stay written.
    if (exitCode != 0) fail(QStringLiteral("%1 ended with exit code %2").arg(tool).arg(exitCode));
}

} // namespace

QString desktopExecProgram(const QString& programPath) {
    if (programPath.contains(QChar('\n')) || programPath.contains(QChar('\r'))) return QString();
    QString quoted;
    for (const QChar c : programPath) {
        // Inside quotes these four take a backslash; a field code's "%"
        // is doubled.
        if (c == QChar('"') || c == QChar('`') || c == QChar('$') || c == QChar('\\'))
            quoted += QChar('\\');
        // A "%" is doubled so the desktop does not read it as a field code: "/opt/100%/vexal"
        // becomes "/opt/100%%/vexal".
        if (c == QChar('%')) quoted += QChar('%');
        quoted += c;
    }
    // The value of a key is a string in which a backslash is escaped once more.
    quoted.replace(QChar('\\'), QStringLiteral("\\\\"));
    return QChar('"') + quoted + QChar('"');
}

void RegisterFileType(const QString& programPath, const QString& dataHome) {
    const QString exec = desktopExecProgram(programPath);
    // Only a line break gives an empty result, because any other path yields at least the two
    // quotes.
    if (exec.isEmpty()) fail(QStringLiteral("The program's path holds a line break"));
    if (dataHome.isEmpty()) fail(QStringLiteral("There is no folder for the user's data"));
    // cleanPath drops a trailing slash, so "/home/u/.local/share/" and "/home/u/.local/share" both
    // end with exactly one "/".
    const QString data = QDir::cleanPath(dataHome) + QChar('/');
    makeFolder(data + QStringLiteral("applications/"));

    QString entry = readDataFile(QStringLiteral("vexal.desktop.in"));
    // Every occurrence of the placeholder in the template takes the quoted program.
    entry.replace(QStringLiteral("@VEXAL_EXEC@"), exec);
    writeFile(entry, data + QStringLiteral("applications/"), vexalDesktopId);
    writeFile(readDataFile(QStringLiteral("vexal.xml")), data + QStringLiteral("mime/packages/"),
              QStringLiteral("vexal.xml"));
    const QString icons = AppOptions.FolderData + QStringLiteral("icons/hicolor");
    // Icons are optional: without the folder in the data folder, the registration goes on without
    // them.
    if (QDir(icons).exists()) {
        makeFolder(data + QStringLiteral("icons/hicolor"));
        if (!CopyFiles(icons, QStringLiteral("*.*"), data + QStringLiteral("icons/hicolor"), true,
                       true))
            fail(QStringLiteral("Cannot copy the icons to %1icons/hicolor").arg(data));
    }

    // The tools run only after all the files are written, so the databases they rebuild already
    // include the new entry and package.
    runTool(QStringLiteral("update-mime-database"), {data + QStringLiteral("mime")});
    runTool(QStringLiteral("update-desktop-database"), {data + QStringLiteral("applications")});
    runTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), vexalDesktopId, vexalMimeType});
}
