// The calculator toolbar in the window: showing and docking it, carrying
// out its keys, its menu, and saving a plain-text sheet as a toolbar.
#include "app/vexal_window.h"
#include "core/core_info.h"
#include "core/text_lines.h"
#include "core/toolbar_file.h"
#include "panels/chart_commands.h"
#include "panels/named_items.h"
#include "panels/output_controller.h"
#include "panels/toolbar_panel.h"
#include "panels/ui_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>

namespace {

// Menu items of toolbars hold the file's base name.
constexpr const char* toolbarBaseProperty = "toolbarBase";

// The name a toolbar is shown with: the language's name of a predefined
// one, else the file's base name.
QString toolbarCaption(const QString& file) {
    const QString display = ToolbarDisplayName(file);
    if (display.isEmpty()) return QFileInfo(file).completeBaseName();
    for (int i = 0; i < 4; ++i) {
        const QString english = ToolbarDisplayName(
            ToolbarFileName(uiText(QStringLiteral("str_toolbar_%1").arg(i), QString())));
        if (english == display) return uiText(QStringLiteral("str_toolbar_%1").arg(i));
    }
    return display;
}

bool endsWithOperator(const QString& token) {
    return !token.isEmpty() && QStringLiteral("(*+-/^").contains(token.back());
}

bool isNumberCharacter(QChar c) {
    return c.isDigit() || c == u'.' || c == u',' || (c >= u'a' && c <= u'f') ||
           (c >= u'A' && c <= u'F') || c == u'x' || c == u'X';
}

// Where the operand that ends text starts, as a calculator's function key
// takes it: a number (with its separators, or hexadecimal after "0x"), or a
// group in parentheses with the name of its function before it; -1 when
// text ends in none (an operator, a blank, a name).
qsizetype trailingOperandStart(const QString& text) {
    qsizetype i = text.size();
    if (i == 0) return -1;
    if (text[i - 1] == u')') {
        int depth = 0;
        while (i > 0) {
            const QChar c = text[--i];
            if (c == u')') ++depth;
            if (c == u'(' && --depth == 0) break;
        }
        if (depth != 0) return -1;
        while (i > 0 && (text[i - 1].isLetterOrNumber() || text[i - 1] == u'_'))
            --i;
        return i;
    }
    if (!text[i - 1].isDigit()) return -1;
    while (i > 0 && isNumberCharacter(text[i - 1]))
        --i;
    // A number begins with a digit ("0x1F" too); letters before it belong to
    // a name ("x2"), which is not taken.
    while (i < text.size() && !text[i].isDigit())
        ++i;
    if (i > 0 && (text[i - 1].isLetter() || text[i - 1] == u'_')) return -1;
    return i;
}

// The parentheses a line's input leaves open.
int openParentheses(const QString& input) {
    int open = 0;
    for (const QChar c : input) {
        if (c == u'(') ++open;
        if (c == u')' && open > 0) --open;
    }
    return open;
}

// A click on the document page within 3 pixels of its left edge, where the
// toolbar docked on the left would be.
class LeftEdgeClick : public QObject {
public:
    LeftEdgeClick(QObject* parent, std::function<void()> onClick)
        : QObject(parent), FClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || mouse->position().x() >= 3) return false;
        FClick();
        return true;
    }

private:
    std::function<void()> FClick;
};

// An operator key that needs a number before it: on an empty line it goes
// on from the result above, as a calculator goes on from its last result.
bool takesTheResultAbove(const QString& token) {
    static const QStringList words = {
        QStringLiteral("band"), QStringLiteral("bor"), QStringLiteral("bxor"),
        QStringLiteral("<<"),   QStringLiteral(">>"),  QStringLiteral("mod"),
        QStringLiteral("div"),  QStringLiteral("in"),  QStringLiteral("to")};
    const QString word = token.trimmed();
    if (word.isEmpty() || word.startsWith(QLatin1String("!!"))) return false;
    return QStringLiteral("+*/^!%").contains(word[0]) || words.contains(word);
}

} // namespace

void TfrmVexal::createToolbar(QHBoxLayout* row) {
    FPanelRow = row;
    pButtons = new ToolbarPanel(row->parentWidget());
    pButtons->hide();
    row->addWidget(pButtons);
    pButtons->onClick = [this](TCalcLabel* key) { lbCalcButtonClick(key); };
    pButtons->onEdgeClick = [this] { acButtonsExecute(); };
    pDocument->installEventFilter(new LeftEdgeClick(this, [this] {
        if (!pButtons->dockedRight()) acButtonsExecute();
    }));
    tmrDelayedAny = new QTimer(this);
    tmrDelayedAny->setObjectName(QStringLiteral("tmrDelayedAny"));
    tmrDelayedAny->setInterval(20);
    tmrDelayedAny->setSingleShot(true);
    connect(tmrDelayedAny, &QTimer::timeout, this, [this] { tmrDelayedAnyTimer(); });

    pumButtons = new QMenu(this);
    pumButtons->setObjectName(QStringLiteral("pumButtons"));
    miToolbarSeparator = pumButtons->addSeparator();
    miEditToolbar = pumButtons->addAction(captionOf(QStringLiteral("miEditToolbar")));
    miDeleteToolbar = pumButtons->addAction(captionOf(QStringLiteral("miDeleteToolbar")));
    QMenu* position = pumButtons->addMenu(captionOf(QStringLiteral("miToolbarPos")));
    miToolbarPosLeft = position->addAction(captionOf(QStringLiteral("miToolbarPosLeft")));
    miToolbarPosRight = position->addAction(captionOf(QStringLiteral("miToolbarPosRight")));
    for (QAction* item : {miToolbarPosLeft, miToolbarPosRight})
        item->setCheckable(true);
    const std::pair<QAction*, const char*> names[] = {{miToolbarSeparator, "miToolbarSeparator"},
                                                      {miEditToolbar, "miEditToolbar"},
                                                      {miDeleteToolbar, "miDeleteToolbar"},
                                                      {miToolbarPosLeft, "miToolbarPosLeft"},
                                                      {miToolbarPosRight, "miToolbarPosRight"}};
    for (const auto& [item, name] : names)
        item->setObjectName(QLatin1String(name));
    connect(miEditToolbar, &QAction::triggered, this, [this] { miEditToolbarClick(); });
    connect(miDeleteToolbar, &QAction::triggered, this, [this] { miDeleteToolbarClick(); });
    connect(miToolbarPosLeft, &QAction::triggered, this, [this] { miToolbarPosRightClick(false); });
    connect(miToolbarPosRight, &QAction::triggered, this, [this] { miToolbarPosRightClick(true); });
    connect(pumButtons, &QMenu::aboutToShow, this, [this] { pumButtonsPopup(); });
}

// Docks the toolbar on one side; the padding goes to the outer side.
void TfrmVexal::setToolbarSide(bool right) {
    pButtons->setDockedRight(right);
    FPanelRow->removeWidget(pButtons);
    if (right)
        FPanelRow->addWidget(pButtons);
    else
        FPanelRow->insertWidget(0, pButtons);
}

// F8, Alt+B, the status-bar icon, the home page and the close key.
void TfrmVexal::acButtonsExecute() {
    if (pButtons->isVisible()) {
        pButtons->hide();
        if (SheetPageShown())
            reInput->setFocus();
        else
            pHomePage->setFocus();
        return;
    }
    // The toolbar on the right and the library panel never share the edge.
    if (pButtons->dockedRight() && pSuggest->isVisible()) {
        AppOptions.SuggestPnlSize = pSuggest->width();
        pSuggest->hide();
    }
    pButtons->show();
    pButtons->BuildToolbar();
}

// The close key hides the toolbar; the title opens its menu and any other
// key carries out its command, both a moment later so the click completes.
void TfrmVexal::lbCalcButtonClick(TCalcLabel* key) {
    if (key->Tag == -1001) {
        acButtonsExecute();
        return;
    }
    if (key->Tag == -1000) {
        FDelayedParams.append(QStringLiteral("*menu"));
    } else {
        // Keys clicked faster than they are carried out wait in turn.
        FDelayedParams.append(u'=' +
                              (key->command.isEmpty() ? key->text().trimmed() : key->command));
    }
    tmrDelayedAny->start();
}

void TfrmVexal::tmrDelayedAnyTimer() {
    // A key clicked while the sheet is calculated waits for the calculation.
    if (FRecalc->loading()) {
        tmrDelayedAny->start();
        return;
    }
    while (!FDelayedParams.isEmpty()) {
        const QString param = FDelayedParams.takeFirst();
        if (param == QLatin1String("*menu")) {
            const TCalcLabel* title = pButtons->title();
            pumButtons->popup(title ? title->mapToGlobal(QPoint(0, title->height()))
                                    : pButtons->mapToGlobal(QPoint(0, 0)));
        } else if (param.startsWith(u'=')) {
            ToolbarButtonClick(param.mid(1));
        }
    }
}

// A key as the editor would take it from the keyboard.
void TfrmVexal::sendEditorKey(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(reInput, &press);
    QApplication::sendEvent(reInput, &release);
}

// Carries out a key's command token by token.
void TfrmVexal::ToolbarButtonClick(const QString& command) {
    if (!SheetPageShown()) {
        ShowPage(FDocument->ActiveSheetIndex());
        reInput->textCursor().insertText(QStringLiteral("\n"));
    }
    const QStringList tokens = splitToolbarCommand(command);
    QTextCursor cursor = reInput->textCursor();
    if (!tokens.isEmpty() && takesTheResultAbove(tokens.first()) && !cursor.hasSelection() &&
        lineInput(cursor.block().text(), AppOptions.ResultChar).trimmed().isEmpty()) {
        const QString value = LineResultValue(cursor.blockNumber() - 1);
        if (!value.isEmpty()) {
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(value);
            reInput->setTextCursor(cursor);
        }
    }
    for (const QString& token : tokens)
        if (!runToolbarSpecial(token)) toolbarInsert(token);
    reInput->setFocus();
}

// "=", "()" and the commands in braces; false for text to insert.
bool TfrmVexal::runToolbarSpecial(const QString& token) {
    if (token == u'=') {
        finishToolbarLine();
        return true;
    }
    if (token == QLatin1String("()")) {
        if (reInput->textCursor().hasSelection())
            acSurroundWParExecute();
        else
            toolbarInsert(QStringLiteral("()"));
        return true;
    }
    if (endsWithOperator(token)) {
        // An operator waits for its second operand: no calculation yet.
        reInput->textCursor().insertText(token);
        FRecalc->cancel();
        return true;
    }
    if (!token.startsWith(u'{') || !token.endsWith(u'}')) return false;
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"{crlf}", [this] { reInput->textCursor().insertText(QStringLiteral("\n")); }},
        {"{crlf-ifne}",
         [this] {
             if (!reInput->textCursor().block().text().isEmpty())
                 reInput->textCursor().insertText(QStringLiteral("\n"));
         }},
        {"{del}", [this] { sendEditorKey(Qt::Key_Delete); }},
        {"{bkspc}", [this] { sendEditorKey(Qt::Key_Backspace); }},
        {"{clear-row}",
         [this] {
             QTextCursor cursor = reInput->textCursor();
             cursor.movePosition(QTextCursor::StartOfBlock);
             cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
             reInput->setTextCursor(cursor);
         }},
        {"{clear-entry}",
         [this] {
             QTextCursor cursor = reInput->textCursor();
             const QString before = cursor.block().text().left(cursor.positionInBlock());
             qsizetype start = trailingOperandStart(before);
             // Without an operand before the caret the last character goes.
             if (start < 0) start = std::max<qsizetype>(before.size() - 1, 0);
             cursor.setPosition(cursor.block().position() + int(start), QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
             reInput->setTextCursor(cursor);
         }},
        {"{clear}", [this] { acClearExecute(); }},
        {"{cut}", [this] { acCutExecute(); }},
        {"{copy}", [this] { acCopyExecute(); }},
        {"{paste}",
         [this] {
             if (!QApplication::clipboard()->text().isEmpty()) reInput->paste();
         }},
        {"{print}", [this] { FOutput->print(false); }},
        {"{chart}", [this] { FCharts->ShowChartsMenu(true); }},
        {"{exec}", [this] { acOpenFileAtCursorExecute(); }},
        {"{next}", [this] { navigateNumber(true); }},
        {"{prev}", [this] { navigateNumber(false); }},
    };
    for (const auto& [name, run] : commands) {
        if (token == QLatin1String(name)) {
            run();
            return true;
        }
    }
    insertToolbarDocument(token.mid(1, token.size() - 2));
    return true;
}

// "=" finishes the line as written: the caret goes to the end of its input
// (past the ")" a function key put there), the parentheses left open are
// closed, and a new line follows.
void TfrmVexal::finishToolbarLine() {
    QTextCursor cursor = reInput->textCursor();
    cursor.clearSelection();
    const QTextBlock block = cursor.block();
    const QString input = lineInput(block.text(), AppOptions.ResultChar);
    cursor.setPosition(block.position() + int(input.size()));
    const int open = openParentheses(input);
    if (open > 0) cursor.insertText(QString(open, u')'));
    cursor.insertText(QStringLiteral("\n"));
    reInput->setTextCursor(cursor);
    recalcAfterCommand();
}

// Text keys: the caret goes back into "()" or "('')" so the argument can be
// typed, except for plot lines which are complete as they are. A function
// key (or "( )") right after a number or a closed group takes it as its
// argument, as a calculator's does: 16 √ gives sqrt(16).
void TfrmVexal::toolbarInsert(const QString& token) {
    if (token.endsWith(QLatin1String("()")) && token.count(u'(') == 1 &&
        !reInput->textCursor().hasSelection()) {
        QTextCursor cursor = reInput->textCursor();
        const QString before = cursor.block().text().left(cursor.positionInBlock());
        const qsizetype start = trailingOperandStart(before);
        if (start >= 0) {
            const QString operand = before.mid(start);
            cursor.setPosition(cursor.block().position() + int(start), QTextCursor::KeepAnchor);
            cursor.insertText(token.chopped(1) + operand + u')');
            reInput->setTextCursor(cursor);
            return;
        }
    }
    // Word keys bring their blanks; one blank between two of them is enough.
    QTextCursor at = reInput->textCursor();
    const QString before = at.block().text().left(at.positionInBlock());
    at.insertText(token.startsWith(u' ') && before.endsWith(u' ') ? token.mid(1) : token);
    const qsizetype close = token.indexOf(u')');
    if (!token.contains(u'(') || close != token.size() - 1) return;
    if (token.contains(QStringLiteral("plot "))) return;
    QTextCursor cursor = reInput->textCursor();
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor,
                        token.endsWith(QStringLiteral("')")) ? 2 : 1);
    reInput->setTextCursor(cursor);
}

// A key naming a document inserts its first sheet, as a library snippet.
void TfrmVexal::insertToolbarDocument(QString name) {
    if (!name.endsWith(QStringLiteral(".vxlx"), Qt::CaseInsensitive))
        name += QStringLiteral(".vxlx");
    QString path;
    if (QDir::isAbsolutePath(name))
        path = name;
    else if (QFileInfo(AppOptions.FolderSnippets + name).isFile())
        path = AppOptions.FolderSnippets + name;
    else
        path = AppOptions.AppExeFolder + name;
    if (insertSnippetFile(path)) recalcAfterCommand();
}

// The menu lists the toolbars above its first separator.
void TfrmVexal::pumButtonsPopup() {
    FillToolbarMenu();
    miToolbarPosLeft->setChecked(!pButtons->dockedRight());
    miToolbarPosRight->setChecked(pButtons->dockedRight());
}

void TfrmVexal::FillToolbarMenu() {
    for (QAction* item : pumButtons->actions()) {
        if (item == miToolbarSeparator) break;
        pumButtons->removeAction(item);
        item->deleteLater();
    }
    const QString current =
        AppOptions.ButtonsPnlCfg.isEmpty() ? QStringLiteral("__default") : AppOptions.ButtonsPnlCfg;
    for (const QString& file : toolbarFiles()) {
        const QString base = QFileInfo(file).completeBaseName();
        auto* item = new QAction(toolbarCaption(file), pumButtons);
        item->setProperty(toolbarBaseProperty, base);
        if (base.compare(current, Qt::CaseInsensitive) == 0) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            pumButtons->setDefaultAction(item);
        }
        connect(item, &QAction::triggered, this, [this, item] { ToolbarItemClick(item); });
        pumButtons->insertAction(miToolbarSeparator, item);
    }
    // No item is the default when the current toolbar's file is gone.
    if (pumButtons->defaultAction() &&
        !pumButtons->defaultAction()->property(toolbarBaseProperty).isValid())
        pumButtons->setDefaultAction(nullptr);
}

void TfrmVexal::ToolbarItemClick(QAction* item) {
    AppOptions.ButtonsPnlCfg = item->property(toolbarBaseProperty).toString();
    pButtons->forceRebuild();
    pButtons->BuildToolbar();
}

// The current toolbar's file as a plain-text sheet, saved back with Save.
void TfrmVexal::miEditToolbarClick() {
    const QString setting = AppOptions.ButtonsPnlCfg;
    QString name = ToolbarDisplayName(setting);
    if (name.isEmpty()) name = setting;
    name.remove(u'&');
    QString text;
    QFile file(ToolbarPath(setting));
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
        text = QString::fromUtf8(bytes);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    showListSheet(name, text);
}

void TfrmVexal::miDeleteToolbarClick() {
    const QString setting = AppOptions.ButtonsPnlCfg;
    if (isPredefinedToolbar(setting)) {
        showMessage(uiText(QStringLiteral("msg_cannotdeletetoolbar")), QMessageBox::Warning);
        return;
    }
    const auto answer = Dialogs.message(QMessageBox::Question, applicationTitle(),
                                        uiText(QStringLiteral("msg_deletetoolbar")).arg(setting),
                                        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    QFile::remove(ToolbarPath(setting));
    AppOptions.ButtonsPnlCfg.clear();
    pButtons->forceRebuild();
    pButtons->BuildToolbar();
}

void TfrmVexal::miToolbarPosRightClick(bool right) {
    if (right && pSuggest->isVisible()) {
        AppOptions.SuggestPnlSize = pSuggest->width();
        pSuggest->hide();
    }
    setToolbarSide(right);
    pButtons->forceRebuild();
    pButtons->BuildToolbar();
}

// Save on a plain-text sheet that is no list of its own: the sheet becomes
// a toolbar under a name the user picks or types.
void TfrmVexal::miSaveAsToolbarClick() {
    const int index = shownListSheet();
    if (index < 0) return;
    QString proposed = FDocument->sheetName(index);
    if (!proposed.isEmpty() && !ToolbarFileName(proposed).isEmpty())
        proposed += QStringLiteral(" (2)");
    bool ok = false;
    const QString name =
        Dialogs
            .inputItem(applicationTitle(), uiText(QStringLiteral("msg_savetoolbarAs")), proposed,
                       ListToolbars(), ok)
            .trimmed();
    if (!ok || name.isEmpty()) return;
    const QString path = ToolbarPath(name);
    if (!writeToolbarFile(path, reInput->text())) {
        showMessage(uiText(QStringLiteral("msg_cannotwritefile")) + QStringLiteral("\n\n") + path,
                    QMessageBox::Critical);
        return;
    }
    closeListSheet(index);
    recalculateNow();
    const QString base = QFileInfo(path).completeBaseName();
    if (AppOptions.ButtonsPnlCfg.compare(name, Qt::CaseInsensitive) == 0 ||
        AppOptions.ButtonsPnlCfg.compare(base, Qt::CaseInsensitive) == 0 ||
        (AppOptions.ButtonsPnlCfg.isEmpty() && base == QLatin1String("__default"))) {
        pButtons->forceRebuild();
        if (pButtons->isVisible()) pButtons->BuildToolbar();
    }
}
