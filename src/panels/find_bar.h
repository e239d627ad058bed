#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The find bar below the editor: the text to find with the history of the
// run and the buttons to the next and the previous hit; while replacing,
// also the replacement with its history, whether to ask before each
// replacement, and the buttons that replace one hit or all of them. A note
// says where the last search went (around the end, into another sheet) or
// that it found nothing. Enter goes to the next hit, Shift+Enter to the
// previous one; the focus stays in the bar. The searching itself is the
// window's business, reached through the callbacks; the histories last
// while the window lives.
class FindBar : public QWidget {
public:
    explicit FindBar(QWidget* parent);

    // Shows the bar for finding or replacing, with the text (when not
    // empty) to find, selected in its field, which gets the focus.
    void open(bool replacing, const QString& text);
    void setReplacing(bool replacing);
    bool replacing() const;
    QString findText() const;
    QString replaceText() const;
    // The texts in the fields go to the top of their histories.
    void rememberTexts();

    // The note of the last search; a failure shows in the skin's error
    // colour. An empty text clears it.
    void setNote(const QString& text, bool failed = false);
    QString note() const;

    // Colours of the skin; texts of the language.
    void applySkin();
    void retranslate();

    std::function<void(bool forward)> onFind;
    std::function<void()> onReplace;
    std::function<void()> onReplaceAll;
    std::function<void()> onClose;

    QLabel* lbFind;
    QComboBox* cbFind;
    QToolButton* sbFindPrev;
    QToolButton* sbFindNext;
    QLabel* lbFindNote;
    QToolButton* sbFindClose;
    QLabel* lbReplace;
    QComboBox* cbReplace;
    QPushButton* sbReplace;
    QPushButton* sbReplaceAll;
    QCheckBox* cbAsk;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNote();

    QWidget* FBorder;
    QWidget* FReplaceRow;
    QString FNote;
    bool FNoteFailed = false;
};
