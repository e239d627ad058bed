#pragma once

#include "core/calc/line_renumbering.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

// Keeps the line references of the sheet in an editor attached to their
// lines: when the user inserts, deletes, pastes or moves lines, every "~N"
// of the other lines that named a moved line is rewritten to its new number
// in the same edit, and one that named a deleted line becomes "~!N". Lines
// cut and pasted again (or dragged) take their references with them.
// Changes the program makes (loading, undo, results written back) are read
// as they are and never rewritten.
class LineReferenceFollower : public QObject {
public:
    // userEditing tells whether a change of the editor's text comes from the
    // user; resultChar starts the result part of a line.
    LineReferenceFollower(QPlainTextEdit* editor, std::function<bool()> userEditing,
                          QChar resultChar);

    void setEnabled(bool enabled) { FEnabled = enabled; }

private:
    void contentsChanged(int position, int removed, int added);
    void follow(const QStringList& before, const QStringList& after);
    void rewrite(int line, const QString& text);

    QPlainTextEdit* FEditor;
    std::function<bool()> FUserEditing;
    QChar FResultChar;
    bool FEnabled = true;
    bool FRewriting = false;
    // The text as the last change left it, to see which lines a change took.
    QString FText;
    bool FTextStale = false;
    // The lines the last edit took out (their old numbers from 1) or put in
    // (their new indexes), so that the other half of a cut and paste or of a
    // drag can give their references back.
    QStringList FTakenLines;
    std::vector<int> FTakenNumbers;
    QStringList FPutLines;
    std::vector<int> FPutIndexes;
};
