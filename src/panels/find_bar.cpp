#include "panels/find_bar.h"

#include "core/settings/app_options.h"
#include "panels/skin_colors.h"
#include "panels/ui_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The text goes first in the history unless it is first already.
void rememberFirst(QComboBox* box) {
    const QString text = box->currentText();
    if (text.isEmpty() || (box->count() > 0 && box->itemText(0) == text)) return;
    box->insertItem(0, text);
    box->setCurrentIndex(0);
}

// An editable field with the history of the run as its drop-down. It does
// not complete from the history: a typed "a" must stay "a".
QComboBox* historyField(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(16);
    box->setCompleter(nullptr);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setMinimumContentsLength(10);
    return box;
}

QToolButton* barButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

bool isEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    lbFind = new QLabel(this);
    cbFind = historyField(this);
    sbFindPrev = barButton(QStringLiteral("▲"), this);
    sbFindNext = barButton(QStringLiteral("▼"), this);
    lbFindNote = new QLabel(this);
    lbFindNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbFindNote->installEventFilter(this);
    sbFindClose = barButton(QStringLiteral(" × "), this);
    lbReplace = new QLabel(this);
    cbReplace = historyField(this);
    sbReplace = new QPushButton(this);
    sbReplaceAll = new QPushButton(this);
    cbAsk = new QCheckBox(this);
    cbAsk->setChecked(AppOptions.AskForReplace);
    lbFind->setBuddy(cbFind);
    lbReplace->setBuddy(cbReplace);

    FBorder = new QWidget(this);
    FBorder->setFixedHeight(1);
    FBorder->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 32, 4);
    column->setSpacing(4);
    column->addWidget(FBorder);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(lbFind, 0, 0);
    grid->addWidget(cbFind, 0, 1);
    auto* findButtons = new QHBoxLayout;
    findButtons->setSpacing(0);
    findButtons->addWidget(sbFindPrev);
    findButtons->addWidget(sbFindNext);
    findButtons->addSpacing(6);
    // The note has the room up to the close button, above the replace
    // buttons and the check box alike.
    findButtons->addWidget(lbFindNote, 1);
    grid->addLayout(findButtons, 0, 2, 1, 2);
    grid->addWidget(sbFindClose, 0, 4);
    grid->addWidget(lbReplace, 1, 0);
    grid->addWidget(cbReplace, 1, 1);
    FReplaceRow = new QWidget(this);
    auto* replaceButtons = new QHBoxLayout(FReplaceRow);
    replaceButtons->setContentsMargins(0, 0, 0, 0);
    replaceButtons->addWidget(sbReplace);
    replaceButtons->addWidget(sbReplaceAll);
    grid->addWidget(FReplaceRow, 1, 2);
    // The check box is cut short rather than widen a narrow window; its
    // tip holds the whole caption.
    cbAsk->setMinimumWidth(24);
    grid->addWidget(cbAsk, 1, 3, 1, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    column->addLayout(grid);

    connect(sbFindNext, &QToolButton::clicked, this, [this] { onFind(true); });
    connect(sbFindPrev, &QToolButton::clicked, this, [this] { onFind(false); });
    connect(sbFindClose, &QToolButton::clicked, this, [this] { onClose(); });
    connect(sbReplace, &QPushButton::clicked, this, [this] { onReplace(); });
    connect(sbReplaceAll, &QPushButton::clicked, this, [this] { onReplaceAll(); });
    connect(cbAsk, &QCheckBox::toggled, this, [](bool on) { AppOptions.AskForReplace = on; });
    // A new text to find starts without the note of the old one.
    connect(cbFind, &QComboBox::editTextChanged, this, [this] { setNote(QString()); });
    // The combo box passes its keys to its line edit directly, so which
    // of the two sees them first depends on which holds the focus.
    for (QComboBox* box : {cbFind, cbReplace}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }

    const std::pair<QObject*, const char*> parts[] = {{this, "pFindBar"},
                                                      {lbFind, "lbFind"},
                                                      {cbFind, "cbFind"},
                                                      {sbFindPrev, "sbFindPrev"},
                                                      {sbFindNext, "sbFindNext"},
                                                      {lbFindNote, "lbFindNote"},
                                                      {sbFindClose, "sbFindClose"},
                                                      {lbReplace, "lbReplace"},
                                                      {cbReplace, "cbReplace"},
                                                      {sbReplace, "sbReplace"},
                                                      {sbReplaceAll, "sbReplaceAll"},
                                                      {cbAsk, "cbAsk"}};
    for (const auto& [part, name] : parts)
        part->setObjectName(QLatin1String(name));
    retranslate();
    setReplacing(false);
    hide();
}

void FindBar::open(bool replacing, const QString& text) {
    setReplacing(replacing);
    if (!text.isEmpty()) cbFind->setEditText(text);
    setNote(QString());
    show();
    cbFind->setFocus();
    cbFind->lineEdit()->selectAll();
}

void FindBar::setReplacing(bool replacing) {
    for (QWidget* part : {static_cast<QWidget*>(lbReplace), static_cast<QWidget*>(cbReplace),
                          FReplaceRow, static_cast<QWidget*>(cbAsk)})
        part->setVisible(replacing);
}

bool FindBar::replacing() const {
    return FReplaceRow->isVisibleTo(this);
}

QString FindBar::findText() const {
    return cbFind->currentText();
}

QString FindBar::replaceText() const {
    return cbReplace->currentText();
}

void FindBar::rememberTexts() {
    rememberFirst(cbFind);
    if (replacing()) rememberFirst(cbReplace);
}

void FindBar::setNote(const QString& text, bool failed) {
    FNote = text;
    lbFindNote->setToolTip(text);
    showNote();
    if (failed == FNoteFailed) return;
    FNoteFailed = failed;
    applySkin();
}

QString FindBar::note() const {
    return FNote;
}

// A note longer than its room ends in an ellipsis; its tip holds it whole.
void FindBar::showNote() {
    lbFindNote->setText(
        lbFindNote->fontMetrics().elidedText(FNote, Qt::ElideRight, lbFindNote->width()));
}

void FindBar::applySkin() {
    const TAppSkin& skin = AppOptions.Skin;
    QPalette border = FBorder->palette();
    border.setColor(QPalette::Window, toQColor(skin.divider));
    FBorder->setPalette(border);
    QPalette note = lbFindNote->palette();
    note.setColor(QPalette::WindowText, toQColor(FNoteFailed ? skin.resError : skin.pageNormal));
    lbFindNote->setPalette(note);
}

void FindBar::retranslate() {
    lbFind->setText(uiText(QStringLiteral("lbFind.Caption")));
    lbReplace->setText(uiText(QStringLiteral("lbReplace.Caption")));
    cbAsk->setText(uiText(QStringLiteral("cbAsk.Caption")));
    cbAsk->setToolTip(cbAsk->text());
    sbReplace->setText(uiText(QStringLiteral("str_replace")));
    sbReplaceAll->setText(uiText(QStringLiteral("sbReplaceAll.Caption")));
    sbFindNext->setToolTip(uiText(QStringLiteral("sbFindNext.Hint")));
    sbFindPrev->setToolTip(uiText(QStringLiteral("sbFindPrev.Hint")));
    sbFindClose->setToolTip(uiText(QStringLiteral("sbFindClose.Hint")));
}

// Enter in the field to find goes to the next hit, Shift+Enter to the
// previous one; Enter in the replacement replaces the hit and goes on. The
// window's own commands on these keys (carry over the result) do not get
// them while the bar's fields have the focus.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbFindNote && event->type() == QEvent::Resize) showNote();
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (!isEnterKey(key) || (mods & ~Qt::ShiftModifier))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const bool inReplacement = watched == cbReplace || watched == cbReplace->lineEdit();
    if (inReplacement && !(mods & Qt::ShiftModifier))
        onReplace();
    else
        onFind(!(mods & Qt::ShiftModifier));
    return true;
}
