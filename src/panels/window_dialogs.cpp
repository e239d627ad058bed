/*
 * Builds the window's dialog functions from Qt's dialogs and the program's language-aware dialogs,
 * and picks where documents are saved. Each lambda keeps the parent widget it was made with.
 * standard() fills every member once, and a test may overwrite any member before it is used.
 */
#include "panels/window_dialogs.h"

#include "core/settings/app_options.h"
#include "panels/lang_dialogs.h"
#include "panels/ui_texts.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

WindowDialogs WindowDialogs::standard(QWidget* parent) {
    WindowDialogs d;
    d.openFileName = [parent](const QString& caption, const QString& folder,
                              const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
    d.saveFileName = [parent](const QString& caption, const QString& start, const QString& filter) {
        QFileDialog dialog(parent, caption, start, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt's own dialog follows the skin's palette; a native one would not.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The default suffix is the extension of the filter's first "*.ext" pattern. For
        // "Documents (*.vxlx *.txt)" it is vxlx, and a filter without such a pattern, such as "All
        // (*)", falls back to vxlx.
        const QRegularExpressionMatch first =
            QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
        dialog.setDefaultSuffix(first.hasMatch() ? first.captured(1) : QStringLiteral("vxlx"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    d.message = [parent](QMessageBox::Icon icon, const QString& caption, const QString& text,
                         QMessageBox::StandardButtons buttons) {
        // A help button leads to more information on the web.
        return LangMessageDlg(parent, caption, text, dialogTypeOfIcon(icon), buttons,
                              QMessageBox::NoButton, uiText(QStringLiteral("str_moreinfo")));
    };
    d.cautiousQuestion = [parent](const QString& caption, const QString& text,
                                  QMessageBox::StandardButtons buttons) {
        // Yes|No makes No the safe button, and Yes|Cancel makes Cancel the safe button; it goes in
        // the place where message passes NoButton.
        const QMessageBox::StandardButton safe =
            buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
        return LangMessageDlg(parent, caption, text, TMsgDlgType::mtConfirmation, buttons, safe);
    };
    d.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    d.input = [parent](const QString& caption, const QString& prompt, const QString& value,
                       bool& ok) {
        // Works on a copy, so a cancelled box returns an empty text while the caller's value stays
        // as it was.
        QString text = value;
        ok = LangInputQuery(parent, caption, prompt, text);
        return ok ? text : QString();
    };
    d.inputItem = [parent](const QString& caption, const QString& prompt, const QString& value,
                           const QStringList& items, bool& ok) {
        QStringList choices = items;
        // The starting value is put first among the choices when the items lack it: value c with
        // items a, b offers c, a, b.
        if (!choices.contains(value)) choices.prepend(value);
        QString text = value;
        ok = LangInputQuery(parent, caption, prompt, text, choices);
        return ok ? text : QString();
    };
    d.font = [parent](QFont& font, const QString& caption) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent, caption);
        // Cancelling leaves the caller's font untouched.
        if (ok) font = chosen;
        return ok;
    };
    d.run = [](QDialog& dialog) { return dialog.exec(); };
    return d;
}

QString documentFilter() {
    return uiText(QStringLiteral("ff_documents"));
}

QString saveStartFolder(const QString& currentFile) {
    // This is a prefix test; an empty option folder is skipped, since every path starts with the
    // empty string.
    const auto inside = [&](const QString& folder) {
        return !folder.isEmpty() && currentFile.startsWith(folder);
    };
    // For example, /home/u/work/a.vxlx outside both program folders gives /home/u/work/. A file
    // under FolderDocs, or no file at all, goes on to the documents folder.
    if (!currentFile.isEmpty() && !inside(AppOptions.FolderDocs) &&
        !inside(AppOptions.FolderLibrary))
        return QFileInfo(currentFile).absolutePath() + u'/';
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return folder + u'/';
}
