/*
 * Drives the toolbar panel. It places the panel at either end of the row, shows and hides it, and
 * turns its key clicks into queued actions. A 20 ms single-shot timer runs these once the click
 * completes, waiting while calculating reports true. The context menu lists the toolbar files
 * above a fixed separator, refilled on each showing, and offers edit, delete and docking items;
 * choosing, deleting or redocking writes AppOptions and rebuilds the panel. Showing a right-docked
 * panel, or docking it right, first hides the library panel and stores its width in
 * SuggestPnlSize. The onHidden, onKey, onEditToolbar and calculating callbacks are each skipped
 * when unset.
 */
#include "panels/toolbar_controller.h"

#include "core/base/core_info.h"
#include "core/settings/app_options.h"
#include "core/settings/toolbar_file.h"
#include "panels/named_items.h"
#include "panels/sheet_host.h"
#include "panels/toolbar_panel.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Menu items of toolbars hold the file's base name.
constexpr const char* toolbarBaseProperty = "toolbarBase";

// The name a toolbar is shown with: the language's name of a predefined
// one, else the file's base name.
QString toolbarCaption(const QString& file) {
    // Without a display name, the file's complete base name is used. Otherwise the name is
    // compared with the display names derived from the str_toolbar_0 to str_toolbar_3 texts looked
    // up with an empty second argument. A match returns that plain str_toolbar_i text; no match
    // returns the display name itself.
    const QString display = ToolbarDisplayName(file);
    if (display.isEmpty()) return QFileInfo(file).completeBaseName();
    for (int i = 0; i < 4; ++i) {
        const QString english = ToolbarDisplayName(
            ToolbarFileName(uiText(QStringLiteral("str_toolbar_%1").arg(i), QString())));
        if (english == display) return uiText(QStringLiteral("str_toolbar_%1").arg(i));
    }
    return display;
}

// A click on the document page within 3 pixels of its left edge, where the
// toolbar docked on the left would be.
class LeftEdgeClick : public QObject {
public:
    LeftEdgeClick(QObject* parent, std::function<void()> onClick)
        : QObject(parent), FClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only left presses with x below 3 are consumed; every other event passes through to the
        // page.
        if (mouse->button() != Qt::LeftButton || mouse->position().x() >= 3) return false;
        FClick();
        return true;
    }

private:
    std::function<void()> FClick;
};

} // namespace

ToolbarController::ToolbarController(SheetHost& host, QHBoxLayout* row, QWidget* documentPage,
                                     QWidget* libraryPanel)
    : FHost(host), FRow(row), FLibrary(libraryPanel), FPanel(new ToolbarPanel(row->parentWidget())),
      FDelay(new QTimer(FPanel)) {
    FPanel->setObjectName(QStringLiteral("pButtons"));
    FPanel->hide();
    row->addWidget(FPanel);
    FPanel->onClick = [this](TCalcLabel* key) { keyClicked(key); };
    FPanel->onEdgeClick = [this] { toggle(); };
    documentPage->installEventFilter(new LeftEdgeClick(documentPage, [this] {
        // Clicking the page's left edge toggles the panel only while it is set to dock on the
        // left.
        if (!FPanel->dockedRight()) toggle();
    }));
    FDelay->setObjectName(QStringLiteral("tmrDelayedAny"));
    // Restarting the timer while it is pending pushes the run back, and queued entries pile up in
    // FDelayed until then.
    FDelay->setInterval(20);
    FDelay->setSingleShot(true);
    QObject::connect(FDelay, &QTimer::timeout, FPanel, [this] { runDelayed(); });
    createMenu();
}

void ToolbarController::createMenu() {
    FMenu = new QMenu(FPanel->window());
    FMenu->setObjectName(QStringLiteral("pumButtons"));
    // The separator marks the end of the toolbar list: fillMenu inserts toolbar items before it
    // and removes only items above it.
    FMenuSeparator = FMenu->addSeparator();
    QAction* edit = FMenu->addAction(captionOf(QStringLiteral("miEditToolbar")));
    QAction* remove = FMenu->addAction(captionOf(QStringLiteral("miDeleteToolbar")));
    QMenu* position = FMenu->addMenu(captionOf(QStringLiteral("miToolbarPos")));
    FDockLeft = position->addAction(captionOf(QStringLiteral("miToolbarPosLeft")));
    FDockRight = position->addAction(captionOf(QStringLiteral("miToolbarPosRight")));
    for (QAction* item : {FDockLeft, FDockRight})
        item->setCheckable(true);
    const std::pair<QAction*, const char*> names[] = {{FMenuSeparator, "miToolbarSeparator"},
                                                      {edit, "miEditToolbar"},
                                                      {remove, "miDeleteToolbar"},
                                                      {FDockLeft, "miToolbarPosLeft"},
                                                      {FDockRight, "miToolbarPosRight"}};
    for (const auto& [item, name] : names)
        item->setObjectName(QLatin1String(name));
    QObject::connect(edit, &QAction::triggered, FMenu, [this] { editToolbar(); });
    QObject::connect(remove, &QAction::triggered, FMenu, [this] { deleteToolbar(); });
    QObject::connect(FDockLeft, &QAction::triggered, FMenu, [this] { dock(false); });
    QObject::connect(FDockRight, &QAction::triggered, FMenu, [this] { dock(true); });
    // The menu lists the toolbars above its first separator.
    QObject::connect(FMenu, &QMenu::aboutToShow, FMenu, [this] {
        fillMenu();
        // The dock checks are set from the panel's state on each opening, so they stay exclusive
        // without a group.
        FDockLeft->setChecked(!FPanel->dockedRight());
        FDockRight->setChecked(FPanel->dockedRight());
    });
}

// The padding goes to the outer side.
void ToolbarController::setDockedRight(bool right) {
    FPanel->setDockedRight(right);
    // The panel is removed first so the layout never holds it twice; on the right it is appended,
    // and on the left it is inserted at index 0.
    FRow->removeWidget(FPanel);
    if (right)
        FRow->addWidget(FPanel);
    else
        FRow->insertWidget(0, FPanel);
}

// The toolbar on the right and the library panel never share the edge.
void ToolbarController::toggle() {
    if (FPanel->isVisible()) {
        FPanel->hide();
        if (onHidden) onHidden();
        return;
    }
    // The library's width is stored in SuggestPnlSize before the library is hidden.
    if (FPanel->dockedRight() && FLibrary->isVisible()) {
        AppOptions.SuggestPnlSize = FLibrary->width();
        FLibrary->hide();
    }
    FPanel->show();
    // Built after show, so a hidden panel builds only on its next toggle.
    FPanel->BuildToolbar();
}

void ToolbarController::rebuild() {
    FPanel->forceRebuild();
    // A hidden panel builds later, because toggle() always calls BuildToolbar when showing it.
    if (FPanel->isVisible()) FPanel->BuildToolbar();
}

// The close key hides the toolbar; the title opens its menu and any other
// key carries out its command, both a moment later so the click completes.
void ToolbarController::keyClicked(TCalcLabel* key) {
    if (key->Tag == -1001) {
        toggle();
        return;
    }
    if (key->Tag == -1000)
        FDelayed.append(QStringLiteral("*menu"));
    else
        FDelayed.append(u'=' + (key->command.isEmpty() ? key->text().trimmed() : key->command));
    FDelay->start();
}

void ToolbarController::runDelayed() {
    // While calculating reports true, the timer restarts and the queue waits; afterwards the whole
    // queue drains in order.
    if (calculating && calculating()) {
        FDelay->start();
        return;
    }
    while (!FDelayed.isEmpty()) {
        const QString param = FDelayed.takeFirst();
        if (param == QLatin1String("*menu")) {
            const TCalcLabel* title = FPanel->title();
            // The menu opens below the title, or at the panel's top-left corner when there is no
            // title.
            FMenu->popup(title ? title->mapToGlobal(QPoint(0, title->height()))
                               : FPanel->mapToGlobal(QPoint(0, 0)));
        } else if (param.startsWith(u'=') && onKey) {
            onKey(param.mid(1));
        }
    }
}

void ToolbarController::fillMenu() {
    for (QAction* item : FMenu->actions()) {
        // Breaking at the separator keeps it and every item after it.
        if (item == FMenuSeparator) break;
        FMenu->removeAction(item);
        item->deleteLater();
    }
    // An empty setting compares as "__default"; the comparison ignores case.
    const QString current =
        AppOptions.ButtonsPnlCfg.isEmpty() ? QStringLiteral("__default") : AppOptions.ButtonsPnlCfg;
    for (const QString& file : toolbarFiles()) {
        const QString base = QFileInfo(file).completeBaseName();
        auto* item = new QAction(toolbarCaption(file), FMenu);
        item->setProperty(toolbarBaseProperty, base);
        if (base.compare(current, Qt::CaseInsensitive) == 0) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            FMenu->setDefaultAction(item);
        }
        // Each item captures its own action, whose property holds the base name that chooseToolbar
        // stores.
        QObject::connect(item, &QAction::triggered, FMenu, [this, item] { chooseToolbar(item); });
        FMenu->insertAction(FMenuSeparator, item);
    }
    // No item is the default when the current toolbar's file is gone.
    if (FMenu->defaultAction() && !FMenu->defaultAction()->property(toolbarBaseProperty).isValid())
        FMenu->setDefaultAction(nullptr);
}

void ToolbarController::chooseToolbar(QAction* item) {
    // The chosen file's base name becomes the setting, and the panel is rebuilt with it.
    AppOptions.ButtonsPnlCfg = item->property(toolbarBaseProperty).toString();
    FPanel->forceRebuild();
    FPanel->BuildToolbar();
}

// The current toolbar's file as a plain-text sheet, saved back with Save.
void ToolbarController::editToolbar() {
    const QString setting = AppOptions.ButtonsPnlCfg;
    QString name = ToolbarDisplayName(setting);
    if (name.isEmpty()) name = setting;
    name.remove(u'&');
    QString text;
    QFile file(ToolbarPath(setting));
    // A missing or unreadable file gives empty text, but onEditToolbar is still called.
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        // Three leading bytes that match this prefix are dropped before the UTF-8 decoding.
        if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
        text = QString::fromUtf8(bytes);
        // CRLF line ends become LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    if (onEditToolbar) onEditToolbar(name, text);
}

void ToolbarController::deleteToolbar() {
    const QString setting = AppOptions.ButtonsPnlCfg;
    WindowDialogs& dialogs = FHost.dialogs();
    // Predefined toolbars are refused with a warning.
    if (isPredefinedToolbar(setting)) {
        dialogs.message(QMessageBox::Warning, applicationTitle(),
                        uiText(QStringLiteral("msg_cannotdeletetoolbar")), QMessageBox::Ok);
        return;
    }
    const auto answer = dialogs.message(QMessageBox::Question, applicationTitle(),
                                        uiText(QStringLiteral("msg_deletetoolbar")).arg(setting),
                                        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    QFile::remove(ToolbarPath(setting));
    // An empty setting is what fillMenu matches against "__default".
    AppOptions.ButtonsPnlCfg.clear();
    FPanel->forceRebuild();
    FPanel->BuildToolbar();
}

void ToolbarController::dock(bool right) {
    // Docking right follows the same rule as toggle(): the library's width is stored and the
    // library is hidden.
    if (right && FLibrary->isVisible()) {
        AppOptions.SuggestPnlSize = FLibrary->width();
        FLibrary->hide();
    }
    setDockedRight(right);
    FPanel->forceRebuild();
    FPanel->BuildToolbar();
}
