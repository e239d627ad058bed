#include "panels/about_dialog.h"

#include "core/base/core_info.h"
#include "panels/ui_texts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

// Builds the About box: the icon at the top left, beside it a column of word-wrapped labels that
// can be selected with the mouse, and an OK button below that accepts the dialog.
AboutDialog::AboutDialog(QWidget* parent, const QIcon& icon) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgAbout"));
    // The title comes from the menu item's caption with its "&" accelerator marks removed.
    setWindowTitle(uiText(QStringLiteral("miAbout.Caption")).remove(u'&'));
    auto* row = new QHBoxLayout();
    row->setSpacing(20);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("lbAboutIcon"));
    picture->setPixmap(icon.pixmap(96, 96));
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture);

    // Every text label comes from this helper, so all of them get an object name, word wrap and
    // mouse selection in the same way.
    const auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* column = new QVBoxLayout();
    QLabel* title = label(QStringLiteral("lbAboutName"),
                          applicationTitle() + QLatin1Char(' ') + vexalVersion());
    // The title uses the label's own font at 1.6 times its point size, in bold.
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    column->addWidget(title);
    column->addWidget(label(QStringLiteral("lbAboutDescription"),
                            uiText(QStringLiteral("str_about_description"))));
    column->addSpacing(8);
    column->addWidget(label(QStringLiteral("lbAboutCopyright"), vexalCopyright()));
    column->addWidget(label(QStringLiteral("lbAboutLicense"),
                            uiText(QStringLiteral("str_about_license")).arg(vexalLicense())));
    column->addSpacing(8);
    // The first two arguments are the Qt version the program was built against and the version
    // running now, so the two can differ.
    column->addWidget(label(QStringLiteral("lbAboutVersions"),
                            uiText(QStringLiteral("str_about_versions"))
                                .arg(QString::fromLatin1(QT_VERSION_STR),
                                     QString::fromLatin1(qVersion()), chartLibraryVersion())));
    // The stretch keeps the labels at the top of the column when the row is taller than they need.
    column->addStretch(1);
    row->addLayout(column, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}
