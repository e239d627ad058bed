#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "core/lang/lang_consts.h"
#include "core/library/library_tree.h"
#include "core/money/curl_runner.h"
#include "core/money/file_association.h"
#include "core/program/program_options.h"
#include "engine/file_utils.h"
#include "engine/work_budget.h"
#include "panels/about_dialog.h"
#include "panels/completion_controller.h"
#include "panels/completion_list_view.h"
#include "panels/sheet_tabs_controller.h"
#include "panels/toolbar_controller.h"
#include "panels/toolbar_panel.h"
#include "panels/ui_texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSplitter>
#include <QStandardPaths>

namespace {

const QString lastStateFile = QStringLiteral("__last.vxlx");

// The folder of the last state: beside the program, or the user's data
// folder when the program's folder cannot be written.
QString lastStateFolder() {
    return AppOptions.FolderUserData + QStringLiteral("docs/");
}

// The last state of a file with unsaved changes, or of a changed unnamed
// document, copied beside it as a document of its own: a start with another
// file would otherwise overwrite it at the next exit. The copy's path, or ""
// when there was nothing to keep (or it could not be written).
QString keepUnsavedLastState(const QString& last) {
    if (!AppOptions.LastFileModified || !QFileInfo::exists(last)) return {};
    const QString base = AppOptions.LastFileName.isEmpty()
                             ? LangConst(QStringLiteral("str_untitled"))
                             : QFileInfo(AppOptions.LastFileName).completeBaseName();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    const QString kept = QFileInfo(last).absolutePath() + u'/' +
                         uiText(QStringLiteral("str_unsavedchanges")).arg(base, stamp) +
                         QStringLiteral(".vxlx");
    return QFile::copy(last, kept) ? kept : QString();
}

} // namespace

void TfrmVexal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (AppOptions.FormMax && !event->spontaneous())
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Runs once, 50 ms after the window was created: loads the document of the
// command line, the state of the last exit, or on the very first start the
// basic sample.
void TfrmVexal::tmrAfterStartTimer() {
    tmrAfterStart->stop();
    reInput->setUndoRedoEnabled(false);
    FRecalc->cancel();
    FRecalc->setLoading(true);
    loadStartDocument(StartParameter.trimmed());
    FCurrentPage = FDocument->ActiveSheetIndex();
    RebuildSheetTabs();
    FRecalc->setLoading(false);

    pSuggest->resize(AppOptions.SuggestPnlSize, pSuggest->height());
    pSuggest->hide();
    FToolbar->panel()->hide();
    FToolbar->setDockedRight(AppOptions.ButtonsPnlPos != 3);

    const bool shown = ShowPage(AppOptions.HomePageOnStart ? -1 : FDocument->ActiveSheetIndex());
    if (!shown) ShowPage(FDocument->ActiveSheetIndex());
    recalculateNow();
    const bool library = AppOptions.SuggestPnlShow && !AppOptions.LibraryAsMenu;
    if (library) acSuggestExecute(true);
    // The toolbar on the right gives way to the library panel.
    if (AppOptions.ButtonsPnlShow && !(library && FToolbar->panel()->dockedRight()))
        FToolbar->toggle();
    if (AppOptions.CheckUpdatesOnStart) FUpdates->startInBackground();
}

void TfrmVexal::loadStartDocument(const QString& parameter) {
    const QString last = lastStateFolder() + lastStateFile;
    // A file the start reads that turns out unreadable is said, and the
    // start goes on with an empty document.
    const auto load = [this](const QString& name) {
        return !refusedToLoad(name, FDocument->LoadFromFile(name));
    };
    if (parameter.isEmpty() && AppOptions._VeryFirstStart) {
        const QString sample =
            languageVariantFile(AppOptions.FolderSamples + QStringLiteral("vexal.basic.vxlx"));
        if (QFileInfo::exists(sample) && load(sample)) SetFileName(QString());
        SetModified(false);
    } else if (parameter.isEmpty() && !AppOptions.LastFileName.isEmpty() &&
               QFileInfo::exists(AppOptions.LastFileName)) {
        if (!load(QFileInfo::exists(last) ? last : AppOptions.LastFileName)) return;
        SetFileName(AppOptions.LastFileName);
        SetModified(AppOptions.LastFileModified);
    } else if (parameter.isEmpty()) {
        if (QFileInfo::exists(last) && load(last)) SetModified(AppOptions.LastFileModified);
    } else {
        const QString path = QFileInfo(parameter).absoluteFilePath();
        // The file whose unsaved changes the last state keeps opens with
        // them, still marked as changed: opening it from disk would lose
        // them at the next exit.
        const bool keptChanges = AppOptions.LastFileModified && QFileInfo::exists(last) &&
                                 QFileInfo(AppOptions.LastFileName) == QFileInfo(path);
        // Read before the last state is kept aside: a document that cannot
        // be opened is refused (over the size limit too, as Open refuses it)
        // and changes nothing else.
        QByteArray bytes;
        if (refusedToLoad(keptChanges ? last : parameter,
                          readDocumentFile(keptChanges ? last : path, bytes)))
            return;
        const QString kept = keptChanges ? QString() : keepUnsavedLastState(last);
        FDocument->loadFromBytes(bytes);
        SetFileName(path);
        SetModified(keptChanges);
        if (!kept.isEmpty()) {
            // Listed on the home page and in the File menu, and said once.
            RecentFiles.insert(1, kept);
            // Said without stopping the start: the note waits beside the window.
            auto* note = new QMessageBox(QMessageBox::Information, applicationTitle(),
                                         uiText(QStringLiteral("msg_unsavedkept")).arg(kept),
                                         QMessageBox::Ok, this);
            note->setObjectName(QStringLiteral("msgUnsavedKept"));
            note->setAttribute(Qt::WA_DeleteOnClose);
            note->open();
        }
    }
}

void TfrmVexal::closeEvent(QCloseEvent* event) {
    // Closed before the start has loaded its document (a signal at once
    // after the start), the window closes once it has: the last state is
    // never replaced by an empty document.
    if (tmrAfterStart->isActive()) {
        event->ignore();
        QTimer::singleShot(tmrAfterStart->remainingTime() + 1, this, &QWidget::close);
        return;
    }
    // A calculation under way stops first; the window closes right after.
    if (FRecalc->loading()) {
        WorkBudgetRun::requestStop();
        event->ignore();
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    FormClose();
    event->accept();
}

// Closing never asks: the text, its name and its modified mark are kept in
// the last state and come back at the next start.
void TfrmVexal::FormClose() {
    // A download still running ends now, and none starts after: the window
    // closes at once.
    cancelRunningPrograms();
    FUpdates->stop();
    FRecalc->cancel();
    for (QTimer* timer : {tmrSelection, tmrResize})
        timer->stop();
    if (SheetPageShown()) StoreEditorToSheet();
    const QString folder = lastStateFolder();
    QString error = QStringLiteral("cannot create the folder %1").arg(folder);
    if (!QDir().mkpath(folder) || !FDocument->SaveToFile(folder + lastStateFile, &error))
        showMessage(uiText(QStringLiteral("msg_laststatenotsaved")).arg(error),
                    QMessageBox::Warning);
    AppOptions.FormMax = isMaximized();
    const QRect bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
    AppOptions.FormRect = {bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                           bounds.top() + bounds.height()};
    AppOptions.LastFileName = FFileName;
    // Of an unnamed document too: its changes are kept as a file of their own
    // when the next start opens another file.
    AppOptions.LastFileModified = FModified;
    AppOptions.SuggestPnlShow = pSuggest->isVisible();
    AppOptions.SuggestPnlSize = pSuggest->width();
    AppOptions.ButtonsPnlShow = FToolbar->panel()->isVisible();
    AppOptions.ButtonsPnlPos = FToolbar->panel()->dockedRight() ? 4 : 3;
    saveSettings();
    if (!AppOptions.FolderTemp.isEmpty()) ClearFolder(AppOptions.FolderTemp);
}

// The settings written now. A settings file that cannot be written is said
// the first time only: each later change would fail the same way.
void TfrmVexal::saveSettings() {
    const FileResult saved = SaveAppOptions();
    if (saved || FSettingsFailureShown) return;
    FSettingsFailureShown = true;
    showMessage(
        uiText(QStringLiteral("msg_settingsnotsaved")).arg(saved.error, AppOptions.SettingsFile),
        QMessageBox::Warning);
}

void TfrmVexal::miAboutClick() {
    AboutDialog about(this, windowIcon());
    Dialogs.run(about);
}

// Makes this program the user's handler of Vexal documents.
void TfrmVexal::miAssociateVexalFilesClick() {
    try {
        RegisterFileType(AppOptions.AppExeFile,
                         QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    } catch (const FileAssociationError& error) {
        Dialogs.message(QMessageBox::Critical, QStringLiteral("Vexal"),
                        uiText(QStringLiteral("str_assocerror")) + QLatin1Char('\n') +
                            QString::fromStdString(error.what()),
                        QMessageBox::Ok);
        return;
    }
    Dialogs.message(QMessageBox::Information, QStringLiteral("Vexal"),
                    uiText(QStringLiteral("str_assocfinished")), QMessageBox::Ok);
}

void TfrmVexal::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (FCompletion && FCompletion->isVisible()) FCompletion->hide(true);
    tmrResize->start();
}

void TfrmVexal::tmrResizeTimer() {
    tmrResize->stop();
    FSheetTabs->repaintTab(FCurrentPage);
}
