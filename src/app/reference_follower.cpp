#include "app/reference_follower.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

LineReferenceFollower::LineReferenceFollower(QPlainTextEdit* editor,
                                             std::function<bool()> userEditing, QChar resultChar)
    : QObject(editor), FEditor(editor), FUserEditing(std::move(userEditing)),
      FResultChar(resultChar), FText(editor->toPlainText()) {
    connect(editor->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                contentsChanged(position, removed, added);
            });
}

void LineReferenceFollower::contentsChanged(int position, int removed, int added) {
    if (FRewriting) return;
    if (!FUserEditing()) {
        // Read again once the program's change is done: a load, an undo or
        // the results written back move no reference.
        if (!FTextStale) {
            FTextStale = true;
            QTimer::singleShot(0, this, [this] {
                FText = FEditor->toPlainText();
                FTextStale = false;
            });
        }
        return;
    }
    if (FTextStale) {
        FText = FEditor->toPlainText();
        FTextStale = false;
        return;
    }
    // An edit within one line moves no line: the text is kept up to date
    // without reading all of it.
    QTextCursor range(FEditor->document());
    range.setPosition(std::min(position, FEditor->document()->characterCount() - 1));
    range.setPosition(std::min(position + added, FEditor->document()->characterCount() - 1),
                      QTextCursor::KeepAnchor);
    const QString addedText = range.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    const bool known = position + removed <= FText.size() && addedText.size() == added;
    if (known && !QStringView(FText).mid(position, removed).contains(u'\n') &&
        !addedText.contains(u'\n')) {
        FText.replace(position, removed, addedText);
        return;
    }
    const QStringList before = FText.split(u'\n');
    FText = FEditor->toPlainText();
    if (FEnabled) follow(before, FText.split(u'\n'));
}

void LineReferenceFollower::follow(const QStringList& before, const QStringList& after) {
    const int oldCount = int(before.size()), newCount = int(after.size());
    int first = 0;
    while (first < std::min(oldCount, newCount) && before[first] == after[first])
        ++first;
    int same = 0; // equal lines at the end
    while (same < std::min(oldCount, newCount) - first &&
           before[oldCount - 1 - same] == after[newCount - 1 - same])
        ++same;
    const int removed = oldCount - first - same, added = newCount - first - same;
    if (removed == added) return;
    LineMoves moves = movesOfEdit(oldCount, first, removed, added);
    QHash<int, int> revived;
    if (added < removed) {
        QStringList taken;
        std::vector<int> numbers;
        for (int i = first; i < first + removed; ++i)
            if (moves[size_t(i)] < 0) {
                taken.append(before[i]);
                numbers.push_back(i + 1);
            }
        if (!FPutLines.isEmpty() && taken == FPutLines) {
            // The second half of a drag: the lines just put in are the ones
            // taken out, and references follow them there.
            for (size_t k = 0; k < numbers.size(); ++k)
                moves[size_t(numbers[k] - 1)] = moves[size_t(FPutIndexes[k])];
            FPutLines.clear();
            FTakenLines.clear();
        } else {
            FTakenLines = taken;
            FTakenNumbers = numbers;
            FPutLines.clear();
        }
    } else {
        // Lines put in: those taken out last, pasted again, revive the
        // references that named them.
        const QStringList put = after.mid(first, added);
        const qsizetype at = FTakenLines.isEmpty() ? -1 : put.indexOf(FTakenLines.first());
        if (at >= 0 && put.mid(at, FTakenLines.size()) == FTakenLines) {
            for (qsizetype k = 0; k < FTakenLines.size(); ++k)
                revived.insert(FTakenNumbers[size_t(k)], first + int(at + k));
            FTakenLines.clear();
        } else {
            FPutLines = put;
            FPutIndexes.clear();
            for (int i = 0; i < added; ++i)
                FPutIndexes.push_back(first + i);
        }
    }
    // The lines around the edit; those it put in stay as the user wrote them.
    std::vector<std::pair<int, QString>> rewrites;
    for (int i = 0; i < newCount; ++i) {
        if (i >= first && i < first + added) continue;
        bool changed = false;
        const QString text =
            renumberLineReferences(after[i], moves, FResultChar, &changed, revived);
        if (changed) rewrites.emplace_back(i, text);
    }
    if (rewrites.empty()) return;
    // Written once the editor has finished the user's change, as part of it.
    const int revision = FEditor->document()->revision();
    QTimer::singleShot(0, this, [this, rewrites, revision] {
        if (FEditor->document()->revision() != revision) {
            FText = FEditor->toPlainText();
            return;
        }
        for (const auto& [line, text] : rewrites)
            rewrite(line, text);
        FText = FEditor->toPlainText();
    });
}

void LineReferenceFollower::rewrite(int line, const QString& text) {
    const QTextBlock block = FEditor->document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    FRewriting = true;
    cursor.insertText(text);
    FRewriting = false;
}
