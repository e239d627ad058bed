/*
 * Builds the find-and-replace dialog: two editable history boxes, an ask-before-replacing check
 * box and OK and Cancel buttons in one column. The mode lives only in the enabled state of the
 * replacement box, so setReplacing writes it and replacing reads it back. A language change
 * reapplies the current mode so the title and the OK caption follow. OK moves the texts to the top
 * of their histories, stores the ask option in AppOptions and accepts.
 */
#include "panels/find_dialog.h"

#include "core/app_options.h"
#include "panels/lang_controller.h"
#include "panels/ui_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The text goes first in the history unless it is first already.
void rememberText(QComboBox* box) {
    const QString text = box->currentText();
    // Only a text that already heads the list is skipped, so OK twice with the same text adds
    // nothing; a text found further down is inserted again at the top, and the older entry stays.
    if (box->count() > 0 && box->itemText(0) == text) return;
    box->insertItem(0, text);
    box->setCurrentIndex(0);
}

QComboBox* historyBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // With NoInsert, Enter in the edit field adds no entry, so rememberText alone fills the
    // history.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(16);
    return box;
}

} // namespace

TfrmFindText::TfrmFindText(QWidget* parent) : QDialog(parent) {
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(386, 183);
    lbFind = new QLabel(uiText(QStringLiteral("lbFind.Caption")), this);
    cbFind = historyBox(this);
    lbReplace = new QLabel(uiText(QStringLiteral("lbReplace.Caption")), this);
    cbReplace = historyBox(this);
    cbAsk = new QCheckBox(uiText(QStringLiteral("cbAsk.Caption")), this);
    cbAsk->setChecked(AppOptions.AskForReplace);
    // OK gets no caption here; setReplacing gives it one, so it must be called before the dialog
    // is shown.
    sbOK = new QPushButton(this);
    sbOK->setDefault(true);
    sbCancel = new QPushButton(uiText(QStringLiteral("sbCancel.Caption")), this);
    connect(sbOK, &QPushButton::clicked, this, [this] { sbOKClick(); });
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lbFind, 0, 0);
    layout->addWidget(cbFind, 1, 0);
    layout->addWidget(lbReplace, 2, 0);
    layout->addWidget(cbReplace, 3, 0);
    layout->addWidget(cbAsk, 4, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    layout->addLayout(buttons, 5, 0);

    const std::pair<QObject*, const char*> parts[] = {
        {this, "frmFindText"},    {lbFind, "lbFind"}, {cbFind, "cbFind"}, {lbReplace, "lbReplace"},
        {cbReplace, "cbReplace"}, {cbAsk, "cbAsk"},   {sbOK, "sbOK"},     {sbCancel, "sbCancel"}};
    // Gives each part the name through which language texts can reach it.
    for (const auto& [part, name] : parts)
        part->setObjectName(QLatin1String(name));
    // The captions of the mode follow the language too.
    auto* language = new TLangController(this, QStringLiteral("TfrmFindText"));
    // replacing() reads the current mode back, so calling setReplacing with it changes nothing but
    // the texts, which are now looked up in the new language.
    language->OnLanguageChanged = [this] { setReplacing(replacing()); };
}

void TfrmFindText::setReplacing(bool replacing) {
    lbReplace->setEnabled(replacing);
    cbReplace->setEnabled(replacing);
    cbAsk->setEnabled(replacing);
    setWindowTitle(
        uiText(replacing ? QStringLiteral("str_replace_text") : QStringLiteral("str_find_text")));
    sbOK->setText(uiText(replacing ? QStringLiteral("str_replace") : QStringLiteral("str_find")));
}

bool TfrmFindText::replacing() const {
    return cbReplace->isEnabled();
}

QString TfrmFindText::findText() const {
    return cbFind->currentText();
}

QString TfrmFindText::replaceText() const {
    return cbReplace->currentText();
}

void TfrmFindText::sbOKClick() {
    rememberText(cbFind);
    // The replacement joins its history only in replace mode.
    if (cbReplace->isEnabled()) rememberText(cbReplace);
    AppOptions.AskForReplace = cbAsk->isChecked();
    accept();
}
