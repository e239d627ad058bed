/*
 * Message and input dialogs whose kind names and button captions come from the current language.
 * dialogTexts holds each text's id, its English default and the translation last read by
 * LoadDialogTexts; dialogText shows English while the translation is empty. LangButtonText and
 * LangDialogKindText map buttons and kinds to fixed indices in that table, so the table's order
 * must not change without them. LangMessageDlg builds a QMessageBox from plain, length-capped text
 * and adds its buttons in buttonOrder. LangInputQuery builds its own dialog with a line edit or a
 * combo box and localized OK and Cancel buttons.
 */
#include "panels/lang_dialogs.h"

#include "core/lang/lang_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace {

// current stays empty until LoadDialogTexts runs; empty means the English text is shown.
struct DialogText {
    const char* id;
    const char* english;
    QString current;
};

// Kinds first, then the buttons in the order a dialog shows them.
DialogText dialogTexts[] = {
    {"lng_MsgDlgWarning", "Warning", {}},
    {"lng_MsgDlgError", "Error", {}},
    {"lng_MsgDlgInformation", "Information", {}},
    {"lng_MsgDlgConfirm", "Confirm", {}},
    {"lng_MsgBtnYes", "&Yes", {}},
    {"lng_MsgBtnNo", "&No", {}},
    {"lng_MsgBtnOK", "OK", {}},
    {"lng_MsgBtnCancel", "Cancel", {}},
    {"lng_MsgBtnAbort", "&Abort", {}},
    {"lng_MsgBtnRetry", "&Retry", {}},
    {"lng_MsgBtnIgnore", "&Ignore", {}},
    {"lng_MsgBtnAll", "&All", {}},
    {"lng_MsgBtnNoToAll", "N&o to All", {}},
    {"lng_MsgBtnYesToAll", "Yes to &All", {}},
    {"lng_MsgBtnHelp", "&Help", {}},
    {"lng_MsgBtnClose", "&Close", {}},
};

// Qt has no plain "All" button; its text is kept for dialogs of our own.
const QMessageBox::StandardButton buttonOrder[] = {
    QMessageBox::Yes,      QMessageBox::No,    QMessageBox::Ok,     QMessageBox::Cancel,
    QMessageBox::Abort,    QMessageBox::Retry, QMessageBox::Ignore, QMessageBox::NoToAll,
    QMessageBox::YesToAll, QMessageBox::Help,  QMessageBox::Close,
};

// index must lie inside dialogTexts; all callers pass literal indices 0 to 15.
QString dialogText(int index) {
    const DialogText& t = dialogTexts[index];
    return t.current.isEmpty() ? QString::fromUtf8(t.english) : t.current;
}

// The fallback title when the application sets no display name.
QString dialogTitle() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Vexal") : name;
}

} // namespace

void LoadDialogTexts() {
    // The English text is passed to LangText as the default.
    for (DialogText& t : dialogTexts)
        t.current = LangManager().LangText(QString::fromLatin1(t.id), QString::fromUtf8(t.english));
}

QString LangButtonText(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes:
        return dialogText(4);
    case QMessageBox::No:
        return dialogText(5);
    case QMessageBox::Ok:
        return dialogText(6);
    case QMessageBox::Cancel:
        return dialogText(7);
    case QMessageBox::Abort:
        return dialogText(8);
    case QMessageBox::Retry:
        return dialogText(9);
    case QMessageBox::Ignore:
        return dialogText(10);
    case QMessageBox::NoToAll:
        return dialogText(12);
    case QMessageBox::YesToAll:
        return dialogText(13);
    case QMessageBox::Help:
        return dialogText(14);
    case QMessageBox::Close:
        return dialogText(15);
    // Buttons outside the table, such as Save or Apply, get an empty string.
    default:
        return {};
    }
}

QString LangDialogKindText(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return dialogText(0);
    case TMsgDlgType::mtError:
        return dialogText(1);
    case TMsgDlgType::mtInformation:
        return dialogText(2);
    case TMsgDlgType::mtConfirmation:
        return dialogText(3);
    // Custom kinds, and any kind not listed, are titled with the application's name.
    case TMsgDlgType::mtCustom:
        break;
    }
    return dialogTitle();
}

// Messages are often built from a document's, a file's or a server's text:
// shown as plain text, so markup in them (an image of a local file, a link)
// stays characters, and cut so that no text makes the box larger than the
// screen.
constexpr qsizetype kMaxMessageLine = 300;
constexpr int kMaxMessageLines = 30;

// Say the text has 40 lines of 500 characters each. The first 30 lines are kept and each is cut to
// 300 characters plus an ellipsis, and then a 31st line holding only an ellipsis is added.
QString messageBoxText(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    const bool moreLines = lines.size() > kMaxMessageLines;
    if (moreLines) lines.resize(kMaxMessageLines);
    for (QString& line : lines)
        if (line.size() > kMaxMessageLine) line = line.left(kMaxMessageLine) + QChar(0x2026);
    if (moreLines) lines.append(QString(QChar(0x2026)));
    return lines.join(QLatin1Char('\n'));
}

// The inverse of the icon map in LangMessageDlg; NoIcon and any other icon give mtCustom.
TMsgDlgType dialogTypeOfIcon(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Warning:
        return TMsgDlgType::mtWarning;
    case QMessageBox::Critical:
        return TMsgDlgType::mtError;
    case QMessageBox::Information:
        return TMsgDlgType::mtInformation;
    case QMessageBox::Question:
        return TMsgDlgType::mtConfirmation;
    default:
        return TMsgDlgType::mtCustom;
    }
}

QMessageBox::StandardButton LangMessageDlg(QWidget* parent, const QString& title,
                                           const QString& text, TMsgDlgType kind,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           const QString& helpText) {
    static const std::map<TMsgDlgType, QMessageBox::Icon> icons = {
        {TMsgDlgType::mtWarning, QMessageBox::Warning},
        {TMsgDlgType::mtError, QMessageBox::Critical},
        {TMsgDlgType::mtInformation, QMessageBox::Information},
        {TMsgDlgType::mtConfirmation, QMessageBox::Question},
        {TMsgDlgType::mtCustom, QMessageBox::NoIcon},
    };
    // With no buttons asked for, the box offers Ok.
    if (buttons == QMessageBox::NoButton) buttons = QMessageBox::Ok;
    // Only flags listed in buttonOrder get a button; others, such as Save, are ignored.
    QMessageBox box(icons.at(kind), title.isEmpty() ? LangDialogKindText(kind) : title,
                    messageBoxText(text), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // Added one by one so the order is the same in every language.
    for (QMessageBox::StandardButton button : buttonOrder)
        if (buttons.testFlag(button))
            box.addButton(button)->setText(button == QMessageBox::Help && !helpText.isEmpty()
                                               ? helpText
                                               : LangButtonText(button));
    // A default button is set only when it is among the buttons offered.
    if (defaultButton != QMessageBox::NoButton && buttons.testFlag(defaultButton))
        box.setDefaultButton(defaultButton);
    if (QApplication::layoutDirection() == Qt::RightToLeft) box.setLayoutDirection(Qt::RightToLeft);
    const int pressed = box.exec();
    // Any result that is not a requested button, such as NoButton, becomes Ok when Ok alone was
    // asked for, and Cancel otherwise.
    if (pressed == QMessageBox::NoButton || !buttons.testFlag(QMessageBox::StandardButton(pressed)))
        return buttons == QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
    return QMessageBox::StandardButton(pressed);
}

bool LangInputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value,
                    const QStringList& list, bool listOnly, bool password) {
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    QLineEdit* edit = nullptr;
    QComboBox* combo = nullptr;
    if (list.isEmpty()) {
        edit = new QLineEdit(value, &dialog);
        // The 255-character cap applies to the edit and to an editable combo's line alike.
        edit->setMaxLength(255);
        if (password) edit->setEchoMode(QLineEdit::Password);
        layout->addWidget(edit);
        label->setBuddy(edit);
    } else {
        combo = new QComboBox(&dialog);
        combo->setEditable(!listOnly);
        combo->addItems(list);
        if (combo->lineEdit()) combo->lineEdit()->setMaxLength(255);
        // Value "c" with the list {"a","b"} selects "a". An editable combo then shows "c" as its
        // text.
        const int preset = list.indexOf(value);
        combo->setCurrentIndex(preset >= 0 ? preset : 0);
        if (!listOnly && preset < 0 && !value.isEmpty()) combo->setEditText(value);
        layout->addWidget(combo);
        label->setBuddy(combo);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QDialogButtonBox::Ok)->setText(LangButtonText(QMessageBox::Ok));
    buttons->addButton(QDialogButtonBox::Cancel)->setText(LangButtonText(QMessageBox::Cancel));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // As wide as the value (or the list's first line) needs, within bounds
    // of about 40 to 80 average characters.
    const QFontMetrics metrics(dialog.font());
    const QString sample = list.isEmpty() ? value : list.first();
    // A 10-character value gives 14, raised to 40. A 100-character value gives 104, lowered to 80.
    // Either is then multiplied by the average character width.
    const int chars = std::clamp(int(sample.size()) + 4, 40, 80);
    dialog.resize(metrics.averageCharWidth() * chars, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted) return false;
    if (edit) {
        value = edit->text();
    } else if (listOnly) {
        // With no current item, the result is an empty value.
        value = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    } else {
        const QString typed = combo->currentText();
        // MatchFixedString ignores case, so typing "ALPHA" returns the list's own spelling,
        // "Alpha".
        const int line = combo->findText(typed, Qt::MatchFixedString);
        value = line >= 0 ? combo->itemText(line) : typed;
    }
    return true;
}
