/*
 * Gives each test a temporary program folder filled from the build's data folders, with the
 * settings file inside it, and the real window on demand. SetUp copies the folders, forgets the
 * language and loads the settings; startWindow then builds the window and waits for its start-up
 * work. The editor helpers treat the text before a line's first tab as its input.
 */
#include "support_window.h"

#include "app/vexal_application.h"
#include "core/lang/lang_consts.h"
#include "core/lang/lang_manager.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "panels/ui_texts.h"
#include "support_url_capture.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>

// Only the first call builds the application. The arguments are static because the application is
// built on them and outlives this call.
void ensureTestApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "vexal-window-test";
    static char* argv[] = {name, nullptr};
    new VexalApplication(argc, argv);
    UrlCapture::instance();
}

void WindowTest::SetUpTestSuite() {
    ensureTestApplication();
}

void WindowTest::SetUp() {
    ASSERT_TRUE(folder.isValid());
    const QString root = folder.path() + QStringLiteral("/");
    for (const char* sub : {"skins", "library", "docs", "help", "xdg", "Langs", "icons"})
        CopyFiles(QStringLiteral(VEXAL_BIN_DIR "/") + sub, QStringLiteral("*.*"), root + sub, true,
                  true);
    // Runs before the settings load, so no language of an earlier test in the same process carries
    // over.
    forgetLanguage();
    programFile = root + QStringLiteral("vexal");
    settingsFile = root + QStringLiteral("vexal.ini");
    loadOptions();
}

// Each test starts without a language, as the program does; the window
// loads the one of its settings, or English.
void WindowTest::forgetLanguage() {
    window.reset();
    LangManager() = TLanguageManager();
    ResetLangConsts();
    for (const QString& id : uiTextIds())
        setUiText(id, QString());
}

void WindowTest::TearDown() {
    window.reset();
}

// An empty list leaves the settings file as it is.
void WindowTest::loadOptions(const QStringList& settingsLines) {
    if (!settingsLines.isEmpty())
        WriteTextFile(settingsLines.join(QLatin1Char('\n')), settingsFile);
    LoadAppOptions(programFile, settingsFile);
    // No window of a test checks for updates on its own, and none could
    // reach a host other than this one (port 9 is closed here).
    AppOptions.CheckUpdatesOnStart = false;
    AppOptions.UpdatesBaseUrl = QStringLiteral("http://127.0.0.1:9/");
}

// The start document is set before show. The checks only expect, so a timeout still returns the
// window, focused in its editor for typing.
TfrmVexal& WindowTest::startWindow(const QString& parameter) {
    window = std::make_unique<TfrmVexal>();
    window->setStartDocument(parameter);
    window->show();
    EXPECT_TRUE(waitFor([this] { return !part<QTimer>("tmrAfterStart")->isActive(); }));
    EXPECT_TRUE(waitUntilIdle());
    editor().setFocus();
    return *window;
}

void WindowTest::closeWindow() {
    window->close();
    window.reset();
}

QString WindowTest::writeDocument(const QString& name, const QString& text) {
    const QString path = folder.path() + QLatin1Char('/') + name;
    WriteTextFile(text, path, TextEncoding::Utf8);
    return path;
}

TfrmVexal& WindowTest::startWithLines(const QStringList& lines) {
    // For {"a = 1"} the file reads "[~]\nactiveSheet=0\n\n[Sheet 1]\na = 1\n": one sheet, shown
    // first.
    const QString path = writeDocument(QStringLiteral("start.vxlx"),
                                       QStringLiteral("[~]\nactiveSheet=0\n\n[Sheet 1]\n") +
                                           lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return startWindow(path);
}

bool WindowTest::waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

bool WindowTest::waitUntilIdle() {
    // Layouts and widgets gone with deleteLater settle first.
    QCoreApplication::sendPostedEvents();
    // Posted events sent without a type leave out DeferredDelete, so deferred deletions are sent
    // on their own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return waitFor([this] {
        return !window->Recalc().isPending() && !part<QTimer>("tmrSelection")->isActive() &&
               !part<QTimer>("tmrDelayedChange")->isActive();
    });
}

// The caret goes to the end of the input, before the first tab. For "a = 1\t= 1.00" it lands at
// offset 5 of the block; a line without a tab puts it at the end.
void WindowTest::caretToEndOfLine(int line) {
    const QTextBlock block = editor().document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    const qsizetype tab = block.text().indexOf(QLatin1Char('\t'));
    cursor.setPosition(block.position() + int(tab >= 0 ? tab : block.text().size()));
    editor().setTextCursor(cursor);
}

// A line without a tab is kept whole.
QStringList WindowTest::inputs() {
    QStringList lines;
    for (const QString& line : editor().lines())
        lines.append(line.section(QLatin1Char('\t'), 0, 0));
    return lines;
}
