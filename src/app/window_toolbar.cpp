// The commands of the calculator toolbar's keys, carried out in the
// editor, and saving a plain-text sheet as a toolbar.
#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "core/base/text_lines.h"
#include "core/settings/toolbar_file.h"
#include "panels/chart_commands.h"
#include "panels/named_items.h"
#include "panels/output_controller.h"
#include "panels/toolbar_controller.h"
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
        FToolbar->rebuild();
    }
}
