#pragma once

#include "app/vexal_window.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The application of the tests, made once: the program's own, with the
// pages it opens captured.
void ensureTestApplication();

// A program folder of its own for each test: the data folder copied from the
// build, the settings file inside it, so no test sees the user's settings.
// The window is the real one, shown off screen.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Reads the settings of the test's program folder (as the program does
    // before its window exists), writing the given settings file lines first.
    void loadOptions(const QStringList& settingsLines = {});
    // Closes the window and forgets the interface language, as a new run of
    // the program starts.
    void forgetLanguage();
    // Creates and shows the window and waits for its start-up load.
    TfrmVexal& startWindow(const QString& parameter = QString());
    // Closes the window as the user does.
    void closeWindow();
    // Opens a document made of the lines as the start document.
    TfrmVexal& startWithLines(const QStringList& lines);
    QString writeDocument(const QString& name, const QString& text);

    // Waits until the window is idle: no recalculation, caret status or page
    // switch pending (a few seconds at most; false when it never is).
    bool waitUntilIdle();
    // Waits until a condition holds (a few seconds at most).
    static bool waitFor(const std::function<bool()>& condition);
    InputEditor& editor() { return *part<InputEditor>("reInput"); }
    // A part of the window by its object name; nullptr when there is none.
    template <typename T = QWidget> T* part(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
    // The caret at the end of a line.
    void caretToEndOfLine(int line);
    // The inputs of the shown sheet's lines, without their results.
    QStringList inputs();

    QTemporaryDir folder;
    QString programFile;
    QString settingsFile;
    std::unique_ptr<TfrmVexal> window;
};
