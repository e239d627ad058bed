/*
 * Builds and runs the sheet tab bar: a fixed-height panel holding a scroll area, whose strip
 * carries one SheetTab per document sheet, then a "+" label and a one-pixel border below.
 * rebuild() recreates the tabs from the document and routes each tab's clicks back to the host,
 * which shows pages. highlight() and renameTab() then call scrollIntoView(), which caps the scroll
 * area's width at the tabs' total so the "+" sits right after the last tab. The sheet menu holds
 * the host's commands. updateVisibility() ties the bar's visibility and the page's top margin to
 * the options and the count of visible sheets.
 */
#include "panels/sheet_tabs_controller.h"

#include "core/calc/document.h"
#include "core/settings/app_options.h"
#include "panels/sheet_host.h"
#include "panels/skin_colors.h"
#include "panels/ui_texts.h"
#include "panels/window_widgets.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Auto-fill makes the Window colour that paintPanelColors sets show as the panel's background.
QWidget* makeTabPanel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// Turns the wheel over the sheet tabs into sideways scrolling.
class TabWheelScroller : public QObject {
public:
    explicit TabWheelScroller(QScrollArea* area) : QObject(area), FArea(area) {}

protected:
    // Every wheel event on the viewport is consumed (returning true), so the area never scrolls
    // vertically by itself. A sideways delta wins over a vertical one. Example: a y delta of 120
    // with a page step of 200 moves the bar 120*200/480 = 50 pixels toward the start; a negative
    // delta moves it toward the end.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar* bar = FArea->horizontalScrollBar();
        bar->setValue(bar->value() - steps * bar->pageStep() / 480);
        return true;
    }

private:
    QScrollArea* FArea;
};

} // namespace

SheetTabsController::SheetTabsController(SheetHost& host, QWidget* page)
    : FHost(host), FPage(page) {
    FBar = makeTabPanel(page, "pTabBar");
    // Height 48 less the bottom margin of 16 leaves 32 pixels: 31 for the row and 1 for the
    // border.
    FBar->setFixedHeight(48);
    auto* bar = new QVBoxLayout(FBar);
    bar->setContentsMargins(6, 0, 32, 16);
    bar->setSpacing(0);
    // The tabs scroll sideways inside the bar when they do not fit (the
    // wheel scrolls them too); the "+" stays after the last tab, or at the
    // bar's end while the tabs scroll.
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    FScroll = new QScrollArea(FBar);
    FScroll->setObjectName(QStringLiteral("sbTabs"));
    FScroll->setFrameShape(QFrame::NoFrame);
    // Both bars stay hidden; scrolling comes only from the wheel filter and from scrollIntoView
    // setting the hidden horizontal bar's value.
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setWidgetResizable(true);
    FScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FScroll->viewport()->installEventFilter(new TabWheelScroller(FScroll));
    FStrip = new QWidget(FScroll);
    FStrip->setObjectName(QStringLiteral("pTabs"));
    auto* tabs = new QHBoxLayout(FStrip);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    // The stretch stays last, because rebuild inserts tab i at position i, ahead of it.
    tabs->addStretch(1);
    FScroll->setWidget(FStrip);
    FNewSheet = new ClickLabel(QStringLiteral(" + "), FBar);
    FNewSheet->setObjectName(QStringLiteral("pNewSheet"));
    FNewSheet->setMinimumWidth(32);
    FNewSheet->setAlignment(Qt::AlignCenter);
    FNewSheet->setCursor(Qt::PointingHandCursor);
    // A right click opens the sheet menu without changing the shown sheet (index -1). Any other
    // button triggers the host's add-sheet command, and does nothing if the host has none.
    FNewSheet->onClick = [this](QMouseEvent* event) {
        if (event->button() == Qt::RightButton)
            contextMenu(-1, event->globalPosition().toPoint());
        else if (QAction* add = FHost.command(QStringLiteral("acAddSheet")))
            add->trigger();
    };
    row->addWidget(FScroll, 1);
    row->addWidget(FNewSheet);
    // Once the scroll area reaches its maximum width, this spacer takes the rest of the row, so
    // the "+" stays right after the tabs.
    row->addStretch(0);
    FBorder = makeTabPanel(FBar, "shpTabsBorder");
    FBorder->setFixedHeight(1);
    bar->addLayout(row, 1);
    bar->addWidget(FBorder);
    // The menu is built once, so it holds only the commands the host returns at this point.
    buildMenu();
}

// The sheet commands the host knows, in groups.
void SheetTabsController::buildMenu() {
    FMenu = new QMenu(FBar);
    FMenu->setObjectName(QStringLiteral("pumSheet"));
    const char* const groups[][2] = {{"acAddSheet", "acDelSheet"},
                                     {"acRenameSheet", "acDuplicateSheet"},
                                     {"acMoveLeft", "acMoveRight"},
                                     {"miMarkSheetHidden", "miShowHiddenSheets"}};
    for (const auto& group : groups) {
        // No separator leads the menu: one goes before a group only once some earlier item is in
        // it.
        if (!FMenu->isEmpty()) FMenu->addSeparator();
        for (const char* id : group)
            if (QAction* action = FHost.command(QString::fromLatin1(id))) FMenu->addAction(action);
    }
    // Each time before the menu shows, the host's updateSheetCommands runs first.
    QObject::connect(FMenu, &QMenu::aboutToShow, FMenu, [this] { FHost.updateSheetCommands(); });
}

QString SheetTabsController::tabName(int index) const {
    // An index out of range gives an empty string instead of failing.
    if (index < 0 || index >= count()) return QString();
    return FTabs[size_t(index)]->Label->text();
}

int SheetTabsController::tabWidth(const QString& name) const {
    // 26 pixels of padding on each side plus the caption's advance in the bar's font; for example,
    // a caption 40 pixels wide gives a 92-pixel tab.
    return 2 * 26 + QFontMetrics(FBar->font()).horizontalAdvance(name);
}

void SheetTabsController::rebuild() {
    auto* tabLayout = static_cast<QHBoxLayout*>(FStrip->layout());
    // A tab may be rebuilt from its own menu: it goes once its event is done.
    for (SheetTab* tab : FTabs) {
        tabLayout->removeWidget(tab);
        // Hidden at once, so the old tab disappears before its deferred deletion.
        tab->hide();
        tab->deleteLater();
    }
    FTabs.clear();
    TVDocument& document = FHost.document();
    const TAppSkin& skin = FHost.skin();
    for (int i = 0; i < document.SheetsCount(); ++i) {
        QString name = document.sheetName(i);
        // The generated name is written back into the document, so the document keeps it. For
        // example, an unnamed third sheet becomes the str_sheet text followed by " 3".
        if (name.isEmpty()) {
            name = uiText(QStringLiteral("str_sheet")) + QStringLiteral(" %1").arg(i + 1);
            document.Sheets()[size_t(i)].Name = name;
        }
        const bool hidden = document.GetSheet(i)->HiddenFlag;
        auto* tab = new SheetTab(name, FStrip);
        tab->setFixedWidth(tabWidth(name));
        tab->setMinimumHeight(FNewSheet->sizeHint().height());
        tab->Label->setFont(FNewSheet->font());
        tab->Label->setColors(toQColor(skin.appBackground), toQColor(skin.appFont),
                              toQColor(skin._tabHover), toQColor(skin.hotFont));
        // The tab's position is looked up in FTabs on each click instead of being captured, so it
        // follows the current order. A left click on the sheet already shown does nothing.
        tab->Label->onClick = [this, tab](QMouseEvent* event) {
            const int at = int(std::find(FTabs.begin(), FTabs.end(), tab) - FTabs.begin());
            if (event->button() == Qt::RightButton)
                contextMenu(at, event->globalPosition().toPoint());
            else if (at != FHost.shownSheet())
                FHost.showPage(at);
        };
        QFont labelFont = tab->Label->font();
        labelFont.setItalic(hidden);
        tab->Label->setFont(labelFont);
        // A hidden sheet's tab still exists and keeps its place in FTabs, so tab indexes match
        // sheet numbers even when the tab is not displayed.
        tab->setVisible(!hidden || AppOptions.ShowHiddenPages);
        tabLayout->insertWidget(i, tab);
        FTabs.push_back(tab);
    }
    // Runs after every rebuild, because the number of visible sheets may have changed.
    updateVisibility();
}

// The shown sheet's tab underlined in activeSheet with its caption in
// hotFont.
void SheetTabsController::highlight(int index) {
    const QColor underline = toQColor(FHost.skin().activeSheet);
    for (size_t i = 0; i < FTabs.size(); ++i)
        FTabs[i]->setActive(int(i) == index, underline);
    // Every tab's active state is reset, so -1 or any index out of range clears all underlines and
    // scrolls nothing.
    if (index >= 0 && index < count()) scrollIntoView(index);
}

void SheetTabsController::renameTab(int index, const QString& name) {
    if (index < 0 || index >= count()) return;
    SheetTab* tab = FTabs[size_t(index)];
    tab->Label->setText(name);
    // The width changes with the caption, so the tab is scrolled into view again.
    tab->setFixedWidth(tabWidth(name));
    scrollIntoView(index);
}

void SheetTabsController::contextMenu(int index, const QPoint& globalPos) {
    if (index >= 0 && index != FHost.shownSheet()) FHost.showPage(index);
    FHost.updateSheetCommands();
    FMenu->popup(globalPos);
}

// Scrolls the tabs so that the tab is whole in the bar; with room enough
// for all tabs, back to the start.
void SheetTabsController::scrollIntoView(int index) {
    // Expects a valid index; both callers check the range first.
    const SheetTab* tab = FTabs[size_t(index)];
    int content = 0;
    for (const SheetTab* t : FTabs)
        if (!t->isHidden()) content += t->width();
    // The strip is no wider than its tabs, so that the "+" follows the last.
    FScroll->setMaximumWidth(std::max(content, 1));
    // Activating both layouts applies the new maximum width and the tab widths before the viewport
    // width and the tab positions are read below; without this, they would still hold the old
    // geometry.
    FBar->layout()->activate();
    FStrip->layout()->activate();
    const int view = FScroll->viewport()->width();
    QScrollBar* bar = FScroll->horizontalScrollBar();
    // The range is how far the content extends past the view; for example, tabs totalling 700 in a
    // 500-pixel viewport give 0..200.
    bar->setRange(0, std::max(0, content - view));
    if (view >= content) {
        bar->setValue(0);
        return;
    }
    const int right = tab->x() + tab->width();
    // First the tab's right edge is brought flush with the view's end, then its left edge wins if
    // it lies before the value, so a tab wider than the view shows its start. Example: a tab at x
    // 600 with width 100, a view of 500 and value 0 gives right 700, and 700 > 500 sets the value
    // to 200.
    if (right - bar->value() > view) bar->setValue(right - view);
    if (tab->x() < bar->value()) bar->setValue(tab->x());
}

void SheetTabsController::updateVisibility() {
    // Hidden sheets count toward the visible total only when ShowHiddenPages is on.
    const bool visible = AppOptions.ShowTabs &&
                         (AppOptions.ShowSingleSheet ||
                          FHost.document().VisibleSheetsCount(AppOptions.ShowHiddenPages) > 1);
    FBar->setVisible(visible);
    // The page's top margin grows from 16 to 24 while the bar is hidden.
    if (QLayout* layout = FPage->layout()) layout->setContentsMargins(26, visible ? 16 : 24, 0, 0);
}

void SheetTabsController::applySkin() {
    const TAppSkin& s = FHost.skin();
    const QColor background = toQColor(s.appBackground);
    const QColor text = toQColor(s.appFont);
    // The scroll area, its viewport and the strip get the same two colours as the bar.
    for (QWidget* w : {FBar, static_cast<QWidget*>(FScroll), FScroll->viewport(), FStrip})
        paintPanelColors(w, background, text);
    paintPanelColors(FBorder, toQColor(s.divider), text);
    // The tabs' own colours are set only in rebuild, so existing tabs take a new skin only when
    // they are rebuilt.
    FNewSheet->setColors(background, text, toQColor(s._tabHover), toQColor(s.hotFont));
}

void SheetTabsController::repaintTab(int index) {
    // Out-of-range indexes are ignored.
    if (index >= 0 && index < count()) FTabs[size_t(index)]->update();
}
