#pragma once

#include <QDialog>

// The About box: the icon, the name and version, what the program is, the
// copyright and licence, and the versions of Qt and of the chart library.
class AboutDialog : public QDialog {
public:
    AboutDialog(QWidget* parent, const QIcon& icon);
};
