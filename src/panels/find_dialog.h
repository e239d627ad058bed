#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The find and replace dialog: the text to find and the replacement, each
// with the history of the run, and whether to ask before each replacement.
// Made once on first use; its histories last while the window lives.
class TfrmFindText : public QDialog {
public:
    explicit TfrmFindText(QWidget* parent);

    // Sets the dialog up for finding (the replacement disabled) or replacing.
    void setReplacing(bool replacing);
    bool replacing() const;
    QString findText() const;
    QString replaceText() const;

    // OK: the texts go to the top of their histories and the dialog closes.
    void sbOKClick();

    QLabel* lbFind;
    QComboBox* cbFind;
    QLabel* lbReplace;
    QComboBox* cbReplace;
    QCheckBox* cbAsk;
    QPushButton* sbOK;
    QPushButton* sbCancel;
};
