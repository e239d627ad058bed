/*
 * Builds and draws the calculator toolbar. BuildToolbar reads the toolbar file named in the
 * options, or the default one when that setting is blank or its file is missing, and lays out its
 * keys. It creates a TCalcLabel for each key, plus a title key and a close key on the first row.
 * Each key paints from the colour showColor last set; entering, leaving, pressing and releasing
 * switch between its three backgrounds, and a release inside the key reaches the panel's onClick.
 * The panel's width follows the widest row, and placeTitleRow puts the close key back at that
 * row's right end after each build and resize.
 */
#include "panels/toolbar_panel.h"

#include "core/settings/app_options.h"
#include "core/settings/toolbar_file.h"
#include "panels/skin_colors.h"
#include "panels/ui_texts.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The toolbar font, or the system's fixed-pitch font when it is missing.
QFont toolbarFont() {
    QFont font(AppOptions.TBFontName);
    // A size of zero or less falls back to 11 points.
    const int size = AppOptions.TBFontSize > 0 ? AppOptions.TBFontSize : 11;
    if (!QFontDatabase::hasFamily(AppOptions.TBFontName))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Set after any fallback, so the configured size also applies to the system font.
    font.setPointSize(size);
    return font;
}

// Scales the point size and rounds it, never below 1: 11 pt times 0.7 is 7.7, which gives 8, and
// 11 times 1.3 is 14.3, which gives 14.
QFont scaled(const QFont& font, double factor) {
    QFont result = font;
    result.setPointSize(std::max(1, int(std::lround(font.pointSize() * factor))));
    return result;
}

} // namespace

TCalcLabel::TCalcLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // paintEvent draws with this alignment; the title key later switches it to left and vertically
    // centred.
    setAlignment(Qt::AlignCenter);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

// Besides the background, this also picks the border: paintEvent draws the plain border only while
// the shown colour equals BgColor, and the hot border otherwise.
void TCalcLabel::showColor(TColor color, bool hot) {
    FShown = color;
    FHot = hot;
    update();
}

void TCalcLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    // Only keys with a tag of zero or more get the rounded border; the title and close keys, with
    // negative tags, are drawn flat.
    if (Tag >= 0) {
        // The corners outside the rounded border show the panel behind.
        painter.fillRect(area, toQColor(cornerColor));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(toQColor(FShown == BgColor ? borderColor : hotBorderColor));
        painter.setBrush(toQColor(FShown));
        // Shrunk by one pixel on the right and bottom, so the pen's outline stays inside the
        // widget.
        painter.drawRoundedRect(area.adjusted(0, 0, -1, -1), 2, 2);
    } else {
        painter.fillRect(area, toQColor(FShown));
    }
    painter.setFont(font());
    painter.setPen(toQColor(FHot ? hotTextColor : textColor));
    // The text keeps 2 pixels clear of each side.
    const QRect textArea = area.adjusted(2, 0, -2, 0);
    const QString shown =
        ellipsis ? fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()) : text();
    painter.drawText(textArea, int(alignment()) | Qt::TextSingleLine, shown);
}

void TCalcLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    showColor(BgHotColor, true);
}

void TCalcLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    showColor(BgColor, false);
}

void TCalcLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) showColor(BgPressed, true);
}

void TCalcLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    showColor(BgHotColor, true);
    // The click fires only when the release falls inside the key, so dragging off the key before
    // releasing cancels it.
    if (rect().contains(event->position().toPoint()) && onClick) onClick(this);
}

ToolbarPanel::ToolbarPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("pButtons"));
}

TCalcLabel* ToolbarPanel::key(const QString& caption) const {
    // Only the file keys are searched, so the title and close keys are never returned.
    for (TCalcLabel* key : FKeys)
        if (key->text() == caption) return key;
    return nullptr;
}

void ToolbarPanel::setDockedRight(bool right) {
    FDockedRight = right;
}

void ToolbarPanel::clearKeys() {
    for (TCalcLabel* key : FKeys)
        delete key;
    // The pointers are reset to null, so placeTitleRow does nothing until the next build creates
    // the title and close keys again.
    FKeys.clear();
    delete FTitle;
    delete FClose;
    FTitle = FClose = nullptr;
}

TCalcLabel* ToolbarPanel::CreateToolbarButton(const QString& caption, const QString& hintTitle,
                                              const QString& command, int left, int top, int width,
                                              int height, bool small, bool adjust) {
    const TAppSkin& skin = AppOptions.Skin;
    auto* key = new TCalcLabel(caption, this);
    key->setGeometry(left, top, width, height);
    // With no hint, the tooltip shows the command, which may be empty.
    key->setToolTip(hintTitle.isEmpty() ? command : hintTitle);
    key->command = command;
    // A key captioned " = " with no command gets the key "=" and so the larger bold font.
    key->commandKey = (command.isEmpty() ? caption : command).trimmed().toLower();
    key->small = small;
    if (small)
        key->setFont(scaled(FFont, 0.7));
    else if (key->commandKey == u'=') {
        QFont bold = scaled(FFont, 1.3);
        bold.setBold(true);
        key->setFont(bold);
    } else {
        key->setFont(FFont);
    }
    const int appearance = AppOptions.ButtonsPnlClr;
    // Only file keys pass adjust as true; the title and close keys keep the skin's own corner and
    // border colours.
    const TToolbarColors colors = toolbarKeyColors(key->commandKey, skin, adjust, appearance);
    key->BgColor = colors.normal;
    key->BgHotColor = colors.hot;
    key->BgPressed = colors.pressed;
    key->textColor = skin.appFont;
    key->hotTextColor = skin.hotFont;
    const auto adjusted = [adjust, appearance](TColor c) {
        return adjust ? AdjustToolbarColor(c, appearance) : c;
    };
    key->cornerColor = adjusted(skin.appBackground);
    key->borderColor = adjusted(skin._thinDivider);
    key->hotBorderColor = adjusted(skin.divider);
    key->showColor(key->BgColor, false);
    // Forwards through the panel's onClick when the click happens, so that callback can be set or
    // changed after the keys exist.
    key->onClick = [this](TCalcLabel* clicked) {
        if (onClick) onClick(clicked);
    };
    // Children created after the panel is shown stay hidden unless shown.
    key->show();
    return key;
}

void ToolbarPanel::BuildToolbar() {
    const QString setting = AppOptions.ButtonsPnlCfg;
    // This check is skipped only while keys exist, so a toolbar with no keys is built again on
    // every call; forceRebuild sets "*", which no real setting matches.
    if (!FKeys.empty() && FBuiltFor == setting) return;
    clearKeys();
    QString path = ToolbarPath(setting);
    if (setting.trimmed().isEmpty() || !QFileInfo(path).isFile()) path = ToolbarPath(QString());
    // This records the setting as given, not the path it resolved to, so the check above compares
    // like with like.
    FBuiltFor = setting;
    FFont = toolbarFont();
    QPalette colors = palette();
    colors.setColor(QPalette::Window, toQColor(AppOptions.Skin.appBackground));
    setPalette(colors);

    const int leftPadding = FDockedRight ? 0 : sidePadding;
    const int rightPadding = FDockedRight ? sidePadding : 0;
    const TToolbarMetrics m(QFontInfo(FFont).pixelSize());
    bool ok = false;
    // ok stays false when no file exists, and the title and close keys are then hidden.
    const QStringList lines = QFileInfo(path).isFile() ? readToolbarFile(path, &ok) : QStringList();
    const TToolbarLayout layout = layoutToolbar(lines, m.H, leftPadding, topPadding);

    // The title row starts a quarter of m.H above the top padding.
    const int x = leftPadding, y = topPadding - m.H / 4;
    QString name = ToolbarDisplayName(path);
    if (name.isEmpty()) name = QFileInfo(path).completeBaseName();
    FTitle = CreateToolbarButton(u' ' + name, uiText(QStringLiteral("str_toolbar_select")),
                                 QString(), x, y, 4 * m.H, m.R, false, false);
    QFont titleFont = scaled(FFont, 1.2);
    titleFont.setBold(true);
    FTitle->setFont(titleFont);
    FTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FTitle->Tag = -1000;
    FClose = CreateToolbarButton(QStringLiteral(" × "), QString(), QString(), x, y,
                                 2 * m.H - m.H / 2 - 1, m.R, false, false);
    FClose->ellipsis = false;
    FClose->Tag = -1001;
    // Nothing to show when even the default toolbar is missing.
    if (!ok) {
        FTitle->hide();
        FClose->hide();
    }

    for (const TToolbarKey& item : layout.keys)
        FKeys.push_back(CreateToolbarButton(item.caption, QString(), item.command, item.left,
                                            item.top, item.width, item.height, item.small, true));
    // Wide enough for the widest key row and for the title row's minimum.
    FWidest = std::max(layout.widest, x + FTitle->width() + FClose->width() + 2 * m.G);
    // Only when docked right is room added past the widest row: 32 pixels, so a widest row of 300
    // gives a width of 332.
    setFixedWidth(FWidest + (FDockedRight ? std::max(leftPadding, rightPadding) : 0));
    placeTitleRow();
}

// The close key sits at the right end of the widest row; the title takes
// the room left of it.
void ToolbarPanel::placeTitleRow() {
    if (!FTitle || !FClose) return;
    // A gap of a quarter of the font's pixel size: 4 pixels for a 16-pixel font.
    const int g = int(0.25 * QFontInfo(FFont).pixelSize());
    FClose->move(FWidest - FClose->width() - g, FClose->y());
    // The title ends one gap before the close key and is never narrower than 1 pixel.
    FTitle->resize(std::max(1, FClose->x() - g - FTitle->x()), FTitle->height());
}

void ToolbarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The keys' positions do not follow the width by themselves, so the title row is placed again.
    placeTitleRow();
}

// The outer edge: the last pixel column when docked right, the first two
// when docked left.
void ToolbarPanel::mousePressEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    const bool edge = FDockedRight ? x >= width() - 1 : x <= 1;
    if (edge && event->button() == Qt::LeftButton && onEdgeClick) onEdgeClick();
}
