/*
 * Shows the library as a searchable tree beside a help pane, with custom row painting and branch
 * triangles, and forwards insert, ignore-list and close requests through the panel's callbacks.
 * build() rebuilds FTree and mirrors it into QTreeWidgetItems, keeping FItems as the map from each
 * node to its row; every later lookup (selecting, removing, filtering) goes through that map.
 * Typing in the search box restarts a 200 ms single-shot timer whose timeout runs tmrSearchTimer,
 * which filters the rows or restores the whole tree. FOpenBeforeSearch and FFiltered together
 * remember the folders' open state from before a search so that clearing the term restores it.
 */
#include "panels/library_panel.h"

#include "core/library/library_search.h"
#include "core/settings/app_options.h"
#include "panels/sheet_host.h"
#include "panels/skin_colors.h"
#include "panels/ui_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Item data role holding the TVLibInfo pointer of a row; it is set in mirror and read back by
// infoOf and the delegate.
constexpr int infoRole = Qt::UserRole + 1;

// Rows painted by the program: the kind's colour, the hover and selection
// fill of the skin, and the folders a search shows only for the matches
// inside them dimmed toward the background.
class LibraryItemDelegate : public QStyledItemDelegate {
public:
    explicit LibraryItemDelegate(LibraryTreeView* view) : QStyledItemDelegate(view), FView(view) {}

    // Fills the row when it is selected, hovered or focused, then draws only the elided caption in
    // the colour of its kind; the style's own item drawing is not used.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const TVLibInfo* node = index.data(infoRole).value<TVLibInfo*>();
        const QColor background = toQColor(AppOptions.Skin.appBackground);
        // The fill depends on whether the tree has focus, matching the Highlight colours applySkin
        // gives the tree, so the indentation the style fills and the row look the same.
        if (option.state &
            (QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus))
            painter->fillRect(option.rect,
                              toQColor(FView->hasFocus() ? AppOptions.Skin._tabHover
                                                         : AppOptions.Skin._thinDivider));
        // A row without a node pointer falls back to the plain text colour.
        QColor color = node ? libraryKindColor(node->kind) : toQColor(AppOptions.Skin.plainText);
        // While a search is on, a row shown only because a match lies below it (or above, for a
        // found folder's contents) is blended toward the background twice.
        if (node && !FView->searchTerm.isEmpty() &&
            libraryMatch(*node, FView->searchTerm, true) == LibraryMatch::None)
            color = halfway(halfway(color, background), background);
        painter->save();
        painter->setPen(color);
        // 4 px inset on the left and 2 px on the right before eliding to the remaining width.
        const QRect text = option.rect.adjusted(4, 0, -2, 0);
        painter->drawText(
            text, Qt::AlignVCenter | Qt::AlignLeft,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    // The owning view, read for its focus and its current search term.
    LibraryTreeView* FView;
};

} // namespace

// Lets QVariant hold a TVLibInfo pointer, as mirror stores and infoOf reads back.
Q_DECLARE_METATYPE(TVLibInfo*)

LibraryTreeView::LibraryTreeView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("tvSuggest"));
    setHeaderHidden(true);
    setColumnCount(1);
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    // Mouse tracking makes hover states reach the delegate while no button is pressed.
    setMouseTracking(true);
    setIndentation(14);
    // Double-click is handled by tvSuggestDblClick, which toggles folders itself; leaving Qt's
    // toggle on would open and close them again.
    setExpandsOnDoubleClick(false);
    setItemDelegate(new LibraryItemDelegate(this));
    // Right clicks emit customContextMenuRequested, which the panel turns into its popup menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

// A null item gives nullptr, so callers may pass currentItem() directly.
TVLibInfo* LibraryTreeView::infoOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, infoRole).value<TVLibInfo*>() : nullptr;
}

// A small filled triangle, down when open and right when closed; no images.
void LibraryTreeView::drawBranches(QPainter* painter, const QRect& rect,
                                   const QModelIndex& index) const {
    // Rows without children get no triangle.
    if (!model()->hasChildren(index)) return;
    const int size = 4;
    // The triangle sits in the middle of the last indentation step: with the indentation of 14, 7
    // px left of the branch area's right edge.
    const QPoint centre(rect.right() - indentation() / 2, rect.center().y());
    QPainterPath path;
    if (isExpanded(index)) {
        // Open: a downward triangle 8 px wide and 5 px high around the centre.
        path.moveTo(centre.x() - size, centre.y() - size / 2);
        path.lineTo(centre.x() + size, centre.y() - size / 2);
        path.lineTo(centre.x(), centre.y() + size / 2 + 1);
    } else {
        // Closed: a rightward triangle 8 px high and 5 px wide.
        path.moveTo(centre.x() - size / 2, centre.y() - size);
        path.lineTo(centre.x() + size / 2 + 1, centre.y());
        path.lineTo(centre.x() - size / 2, centre.y() + size);
    }
    path.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, toQColor(AppOptions.Skin.appFont));
    painter->restore();
}

LibraryPanel::LibraryPanel(SheetHost& host, QWidget* parent) : QWidget(parent), FHost(host) {
    setObjectName(QStringLiteral("pSuggest"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 16, 6, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    lbCaption = new QLabel(uiText(QStringLiteral("lbSuggestCaption.Caption")), this);
    lbCaption->setObjectName(QStringLiteral("lbSuggestCaption"));
    lbClose = new QToolButton(this);
    lbClose->setObjectName(QStringLiteral("lbSuggestClose"));
    lbClose->setText(QStringLiteral("x"));
    lbClose->setAutoRaise(true);
    lbClose->setCursor(Qt::PointingHandCursor);
    header->addWidget(lbCaption, 1);
    header->addWidget(lbClose);
    column->addLayout(header);

    btnedSearch = new QLineEdit(this);
    btnedSearch->setObjectName(QStringLiteral("btnedSearch"));
    btnedSearch->setPlaceholderText(uiText(QStringLiteral("btnedSearch.TextHint")));
    btnedSearch->setClearButtonEnabled(true);
    // The panel filters key presses of the search box and the tree, see eventFilter.
    btnedSearch->installEventFilter(this);
    column->addWidget(btnedSearch);

    splHelp = new QSplitter(Qt::Vertical, this);
    splHelp->setChildrenCollapsible(false);
    tvSuggest = new LibraryTreeView(splHelp);
    tvSuggest->installEventFilter(this);
    mHelp = new QPlainTextEdit(splHelp);
    mHelp->setObjectName(QStringLiteral("mHelp"));
    mHelp->setReadOnly(true);
    mHelp->setFrameShape(QFrame::NoFrame);
    // Help texts break between words; only a word wider than the panel is
    // broken inside.
    mHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mHelp->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    splHelp->addWidget(tvSuggest);
    splHelp->addWidget(mHelp);
    // The tree gets four parts of the extra height for every one part the help text gets.
    splHelp->setStretchFactor(0, 4);
    splHelp->setStretchFactor(1, 1);
    column->addWidget(splHelp, 1);

    tmrSearch = new QTimer(this);
    tmrSearch->setObjectName(QStringLiteral("tmrSearch"));
    // Single-shot and restarted by every text change, so a search runs once, 200 ms after the last
    // keystroke.
    tmrSearch->setSingleShot(true);
    tmrSearch->setInterval(200);

    pumSuggest = new QMenu(this);
    pumSuggest->setObjectName(QStringLiteral("pumSuggest"));
    miAddToIgnoreList = pumSuggest->addAction(uiText(QStringLiteral("miAddToIgnoreList.Caption")));
    miAddToIgnoreList->setObjectName(QStringLiteral("miAddToIgnoreList"));
    pumSuggest->addSeparator();
    miLoadIgnoreList = pumSuggest->addAction(uiText(QStringLiteral("miLoadIgnoreList.Caption")));
    miLoadIgnoreList->setObjectName(QStringLiteral("miLoadIgnoreListPopup"));

    connect(lbClose, &QToolButton::clicked, this, [this] {
        if (onClose) onClose();
    });
    connect(btnedSearch, &QLineEdit::textChanged, tmrSearch, qOverload<>(&QTimer::start));
    connect(tmrSearch, &QTimer::timeout, this, &LibraryPanel::tmrSearchTimer);
    connect(tvSuggest, &QTreeWidget::currentItemChanged, this, &LibraryPanel::tvSuggestChange);
    connect(tvSuggest, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { tvSuggestDblClick(item); });
    connect(tvSuggest, &QWidget::customContextMenuRequested, this, &LibraryPanel::pumSuggestPopup);
    connect(miAddToIgnoreList, &QAction::triggered, this, [this] {
        // The menu action does nothing without a handler or a selected entry.
        if (onAddToIgnoreList && selectedNode()) onAddToIgnoreList(selectedNode());
    });
    connect(miLoadIgnoreList, &QAction::triggered, this, [this] {
        if (onLoadIgnoreList) onLoadIgnoreList();
    });
}

QStringList LibraryPanel::build() {
    // Repainting is off while every row is rebuilt and refiltered.
    tvSuggest->setUpdatesEnabled(false);
    tvSuggest->clear();
    // FTree is rebuilt below, so every stored node pointer, including the remembered open folders,
    // would dangle; all are dropped first.
    FItems.clear();
    FOpenBeforeSearch.clear();
    FFiltered = false;
    const QStringList unread = BuildLibraryTree(FTree);
    mirror(FTree.tops, nullptr);
    // A search still in the box is applied to the new tree at once.
    if (!tvSuggest->searchTerm.isEmpty()) filterTree(tvSuggest->searchTerm);
    tvSuggest->setUpdatesEnabled(true);
    // Rows as high as the search box.
    const int height = btnedSearch->sizeHint().height();
    // The row height is taken from the search box's size hint when the tree is built.
    tvSuggest->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(height));
    mHelp->clear();
    return unread;
}

// Depth-first: each node's children are attached to its item before the item's level is added in
// one batch to the parent or the top level.
void LibraryPanel::mirror(const std::vector<std::unique_ptr<TVLibInfo>>& nodes,
                          QTreeWidgetItem* parent) {
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(nodes.size()));
    for (const auto& node : nodes) {
        auto* item = new QTreeWidgetItem(QStringList(node->caption));
        item->setData(0, infoRole, QVariant::fromValue(node.get()));
        if (!node->_descr.isEmpty()) item->setToolTip(0, node->_descr);
        // FItems gets one entry per node, the map selectNode, removeNode and the filter rely on.
        FItems.insert(node.get(), item);
        items.append(item);
        mirror(node->children, item);
    }
    if (parent)
        parent->addChildren(items);
    else
        tvSuggest->addTopLevelItems(items);
}

TVLibInfo* LibraryPanel::selectedNode() const {
    return LibraryTreeView::infoOf(tvSuggest->currentItem());
}

void LibraryPanel::selectNode(TVLibInfo* node) {
    // A node without a row, such as one never mirrored, is ignored.
    QTreeWidgetItem* item = FItems.value(node);
    if (!item) return;
    // Every ancestor is opened so the row can be scrolled into view.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    tvSuggest->setCurrentItem(item);
    tvSuggest->scrollToItem(item);
}

// The selection moves to the next sibling, or, for the last sibling, to the next node in tree
// order.
void LibraryPanel::removeNode(TVLibInfo* node) {
    QTreeWidgetItem* item = FItems.value(node);
    if (!item) return;
    TVLibInfo* next = nullptr;
    const auto& siblings = node->parent ? node->parent->children : FTree.tops;
    // The node's position among its siblings, found by pointer; -1 leaves no next sibling.
    int index = -1;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == node) index = int(i);
    if (index >= 0 && size_t(index) + 1 < siblings.size()) next = siblings[size_t(index) + 1].get();
    if (!next) {
        // With no next sibling the node's children are cleared before the next node in tree order
        // is sought, so the removed subtree is not where the lookup leads.
        node->children.clear();
        next = FTree.nextNode(node);
    }
    // Drops from FItems the node and every descendant still attached to it.
    std::function<void(const TVLibInfo*)> forget = [&](const TVLibInfo* gone) {
        FItems.remove(gone);
        for (const auto& child : gone->children)
            forget(child.get());
    };
    forget(node);
    // Deleting the item takes its child rows with it; the node itself is deleted from the model
    // afterwards.
    delete item;
    FTree.deleteNode(node);
    if (next) selectNode(next);
}

void LibraryPanel::applySkin() {
    const TAppSkin& skin = AppOptions.Skin;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(skin.appBackground));
    palette.setColor(QPalette::Base, toQColor(skin.appBackground));
    palette.setColor(QPalette::WindowText, toQColor(skin.appFont));
    palette.setColor(QPalette::Text, toQColor(skin.appFont));
    palette.setColor(QPalette::PlaceholderText, toQColor(skin.pageNormal));
    palette.setColor(QPalette::Button, toQColor(skin.appBackground));
    palette.setColor(QPalette::ButtonText, toQColor(skin.appFont));
    setPalette(palette);
    for (QWidget* widget : {static_cast<QWidget*>(btnedSearch), static_cast<QWidget*>(tvSuggest),
                            static_cast<QWidget*>(mHelp)})
        widget->setPalette(palette);
    // The style fills the indentation of the selected row: in the fill the
    // rows are painted with, not in the system's highlight.
    QPalette tree = palette;
    // Active and inactive Highlight repeat the two fills the delegate paints, so the selected
    // row's indentation uses the same colour.
    tree.setColor(QPalette::Active, QPalette::Highlight, toQColor(skin._tabHover));
    tree.setColor(QPalette::Inactive, QPalette::Highlight, toQColor(skin._thinDivider));
    tvSuggest->setPalette(tree);
    QFont font(AppOptions.LBFontName, AppOptions.LBFontSize);
    // A library font the system cannot match exactly is replaced by the default family at the
    // configured size.
    if (!QFontInfo(font).exactMatch()) font.setFamily(QFont().defaultFamily());
    tvSuggest->setFont(font);
    // The minimum width depends on the fonts just set, so it is recomputed here.
    setMinimumWidth(minimumPanelWidth());
}

void LibraryPanel::tmrSearchTimer() {
    // Stopping matters when the search runs early from the search box, so the timer does not run
    // it a second time.
    tmrSearch->stop();
    const QString term = btnedSearch->text().trimmed().toLower();
    tvSuggest->searchTerm = term;
    tvSuggest->setUpdatesEnabled(false);
    TVLibInfo* best = nullptr;
    // An empty term (after trimming) ends the search; otherwise the tree is filtered and the best
    // match is returned.
    if (term.isEmpty())
        showWholeTree();
    else
        best = filterTree(term);
    tvSuggest->setUpdatesEnabled(true);
    if (!term.isEmpty()) {
        if (best)
            selectNode(best);
        else
            tvSuggest->setCurrentItem(nullptr);
        return;
    }
    QTreeWidgetItem* item = tvSuggest->currentItem();
    // An entry inside a folder that is closed again gives way to the folder.
    for (QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
        if (!up->isExpanded()) item = up;
    // With nothing selected the first top-level row is chosen.
    if (!item) item = tvSuggest->topLevelItem(0);
    if (item) {
        tvSuggest->setCurrentItem(item);
        tvSuggest->scrollToItem(item);
    }
}

// The entries a term finds stay, with the folders above them, opened; a
// folder found by its own name keeps its entries, closed. The rest is
// hidden. Gives the best match, or nullptr.
TVLibInfo* LibraryPanel::filterTree(const QString& term) {
    // The open folders are recorded only when a search begins; refining the term keeps the state
    // from before the first term.
    if (!FFiltered) {
        FOpenBeforeSearch.clear();
        for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
            if (it.value()->isExpanded()) FOpenBeforeSearch.insert(it.key());
        FFiltered = true;
    }
    LibrarySearch search;
    search.helpText = true;
    const std::vector<TVLibInfo*> found = rankLibraryMatches(FTree, term, search);
    QSet<const TVLibInfo*> shown;
    QSet<const TVLibInfo*> opened;
    QSet<const TVLibInfo*> foundFolders;
    for (const TVLibInfo* node : found) {
        shown.insert(node);
        if (node->isFolder) foundFolders.insert(node);
        // Each match's ancestors are opened and shown; the walk stops at an ancestor already
        // opened, whose own ancestors were added then.
        for (const TVLibInfo* up = node->parent; up && !opened.contains(up); up = up->parent) {
            opened.insert(up);
            shown.insert(up);
        }
    }
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it) {
        const TVLibInfo* node = it.key();
        bool visible = shown.contains(node);
        // A row is also shown when any ancestor is a found folder, so a folder found by name keeps
        // all its entries.
        for (const TVLibInfo* up = node->parent; up && !visible; up = up->parent)
            visible = foundFolders.contains(up);
        it.value()->setHidden(!visible);
        // Only ancestors of matches are open; a found folder that holds no other match stays
        // closed. Example: a term matching entry E in folder F under T, and folder G by name,
        // shows T, F, E, G and G's entries, with only T and F open.
        it.value()->setExpanded(opened.contains(node));
    }
    // The first ranked match is the best one.
    return found.empty() ? nullptr : found.front();
}

void LibraryPanel::showWholeTree() {
    // Nothing to restore when no search has filtered the tree.
    if (!FFiltered) return;
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it) {
        it.value()->setHidden(false);
        // Each folder is reopened exactly as it was when the search began.
        it.value()->setExpanded(FOpenBeforeSearch.contains(it.key()));
    }
    FOpenBeforeSearch.clear();
    FFiltered = false;
}

int LibraryPanel::minimumPanelWidth() const {
    constexpr int leastWidth = 220;
    const QMargins margins = layout()->contentsMargins();
    // Room for 26 average characters of the wider of the two fonts plus the margins, never under
    // 220: with 7 px characters and margins of 6 and 6, 182 + 12 = 194 gives 220; with 9 px, 234 +
    // 12 = 246.
    const int text = std::max(tvSuggest->fontMetrics().averageCharWidth(),
                              mHelp->fontMetrics().averageCharWidth()) *
                     26;
    return std::max(leastWidth, text + margins.left() + margins.right());
}

bool LibraryPanel::hasFocusInside() const {
    return tvSuggest->hasFocus() || btnedSearch->hasFocus() || mHelp->hasFocus();
}

void LibraryPanel::tvSuggestChange() {
    const TVLibInfo* node = selectedNode();
    // No selection empties the help text.
    mHelp->setPlainText(node ? node->_descr : QString());
}

void LibraryPanel::tvSuggestDblClick(QTreeWidgetItem* item) {
    TVLibInfo* node = LibraryTreeView::infoOf(item);
    if (!node) return;
    // An entry that cannot be inserted, such as a folder, opens or closes instead.
    if (!node->insertable()) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    if (onInsert) onInsert(node);
}

// Enter inserts the entry; on a folder that cannot be inserted it opens or
// closes the folder.
bool LibraryPanel::tvSuggestKeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    // Enter is consumed even with no current row; any other key goes on to the tree.
    if (QTreeWidgetItem* item = tvSuggest->currentItem()) tvSuggestDblClick(item);
    return true;
}

// Enter in a search box with a term moves to the tree.
bool LibraryPanel::btnedSearchKeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down ||
        ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
         !btnedSearch->text().isEmpty())) {
        // A search still waiting on the timer runs now, so the tree shows the term's results
        // before it takes the focus.
        if (tmrSearch->isActive()) tmrSearchTimer();
        tvSuggest->setFocus();
        return true;
    }
    return false;
}

// Key presses of the tree and the search box go to their handlers, whose result decides whether
// the key is consumed.
bool LibraryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == tvSuggest) return tvSuggestKeyPress(key);
        if (watched == btnedSearch) return btnedSearchKeyPress(key);
    }
    return QWidget::eventFilter(watched, event);
}

void LibraryPanel::pumSuggestPopup(const QPoint& pos) {
    const TVLibInfo* node = selectedNode();
    // Adding to the ignore list is enabled only for a selected entry that has a non-empty
    // ignore-list entry; the click position does not change the selection.
    miAddToIgnoreList->setEnabled(node && !ignoreListEntry(*node).isEmpty());
    // The position comes in viewport coordinates and is mapped to the screen for the popup.
    pumSuggest->popup(tvSuggest->viewport()->mapToGlobal(pos));
}
