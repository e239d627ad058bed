#pragma once

#include "core/base/editor_interface.h"
#include "core/calc/line_dependencies.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class EditorLayout;

// The sheet editor: plain text, no word wrap, its own undo off (the window
// keeps the sheet's history), one tab stop at the results column, a 6 pt
// first-line indent, a line pitch and a zoom ratio. It offers what the
// calculation needs of an editor: its lines, caret and selection, first
// visible line, the tab stop and the width of a text in its font.
class InputEditor : public QPlainTextEdit, public EditorInterface {
public:
    explicit InputEditor(QWidget* parent = nullptr);

    // What the calculation uses.
    QStringList lines() const override;
    // Replaces the text by the lines, touching only the lines that differ so
    // the caret, scroll position and colours of the others stay.
    void setLines(const QStringList& lines) override;
    EditorState state() const override;
    void restoreState(const EditorState& state) override;
    QList<int> tabStops() const override;
    void setTabStop(int tabStop, int firstLineIndent) override;
    int textWidth(const QString& text) const override;
    void rowsCalculated(const TVRowList& rows) override;
    std::function<void(const TVRowList&)> onRowsCalculated;
    // What the mark after a line's result says: the rates it was converted
    // with are of another day ("rates of ...; none available for ...").
    // Empty for a line without a mark.
    QString ratesNote(int line) const;
    // What an error result of a line means, in the interface language; its
    // tooltip over the result. Empty for a line without an error.
    QString errorNote(int line) const;
    // Marks in the margin beside the lines the caret's line uses (in the
    // first colour) and those that use it (in the second), after the last
    // calculation; none when not shown.
    void setDependencyMarks(bool shown, const QColor& inputs, const QColor& dependents);
    bool dependencyMarksShown() const { return FDependencyMarks; }
    const LineDependencies& lineDependencies() const { return FDependencies; }

    int lineCount() const;
    QString lineText(int index) const;
    void setText(const QString& text);
    QString text() const;

    // Caret and selection as character positions (a line break counts one).
    int selStart() const;
    int selLength() const;
    void setSelection(int start, int length);
    int caretLine() const;
    int caretColumn() const;
    int lineStart(int index) const;
    int firstVisibleLine() const;
    void scrollToLine(int line);

    // The font at zoom 100 and the zoom ratio numerator / 64.
    void setBaseFont(const QFont& font);
    const QFont& baseFont() const { return FBaseFont; }
    void setZoomRatio(int numerator);
    int zoomNumerator() const { return FZoomNumerator; }
    // 0 single, 1 one and a half, 2 double, 3 or more an exact distance in twips.
    void setLineSpacing(int value);
    int lineSpacing() const { return FLineSpacing; }
    int tabStopPt() const { return FTabStopPt; }
    int indentPt() const { return FIndentPt; }

    // Nested freeze of the drawing while the text is rewritten.
    void freeze();
    void unfreeze();

    // What the window adds to the widget's reactions. Each returns true when
    // it handled the event.
    std::function<bool(QKeyEvent*)> onKeyDown;
    std::function<void(QKeyEvent*)> onKeyUp;
    std::function<bool(QWheelEvent*)> onWheel;
    std::function<void(QMouseEvent*)> onMouseMove;
    std::function<void(QMouseEvent*)> onMouseUp;
    std::function<void()> onFocusIn;
    std::function<void()> onFocusOut;
    // A key press has been handled completely (with its edit and caret move).
    std::function<void()> onKeyDone;
    // The right click: the window shows its own menu at the global point.
    std::function<void(const QPoint&)> onContextMenu;
    // Turns clipboard text into what is inserted (paste, drop).
    std::function<QString(const QString&)> onPasteText;

    bool canInsertFromMimeData(const QMimeData* source) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void applyZoomedFont();
    void applyLinePitch();
    void applyTabStop();
    qreal zoom() const { return FZoomNumerator / 64.0; }

    EditorLayout* FLayout;
    QFont FBaseFont;
    int FZoomNumerator = 64;
    int FLineSpacing = 0;
    int FTabStopPt = 0;
    int FIndentPt = 0;
    int FFreezeCount = 0;
    QStringList FRatesNotes;                   // per line of the last calculation
    QStringList FErrorResults;                 // the error results, likewise
    std::vector<std::pair<QRect, int>> FMarks; // painted marks and their lines
    void paintDependencyMarks();
    bool FDependencyMarks = false;
    QColor FInputsColor, FDependentsColor;
    LineDependencies FDependencies; // of the last calculation
    int FMarkedLine = -1;           // the caret's line when the marks were drawn
};
