/*
 * Shows the completion entries as a floating list that never takes the focus. The view keeps its
 * entries and its list items in the same order, so a row number is an index into the entries. A
 * private delegate paints each row from those entries and the skin. The view tracks the row under
 * the mouse apart from the selection, and it reports either one changing through onHoverChanged. A
 * left click on a row reports through onChoose.
 */
#include "panels/completion_list_view.h"

#include "core/library/library_tree.h"
#include "core/settings/app_options.h"
#include "panels/skin_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace {

// Each row: the hover fill, a mark, the entry's text in its kind's colour
// in the upper part and its categories in the lower part, smaller and
// halfway to the background.
class CompletionItemDelegate : public QStyledItemDelegate {
public:
    // The view is the delegate's Qt parent and so owns it; FView is used for the entries, the
    // hovered row, the font and the row height.
    explicit CompletionItemDelegate(CompletionListView* view)
        : QStyledItemDelegate(view), FView(view) {}

    // Takes the top part of the row for the text and the rest for the categories; with a 20-pixel
    // row, lround(20 / 2.5) = 8, so the text gets 12 pixels and the categories 8. The mark is half
    // the icon width square, centred icon / 6 + icon / 2 from the leading edge; with a 16-pixel
    // icon that is 8 by 8, centred 10 pixels in.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        const auto& entries = FView->entries();
        // A row past the entries draws nothing.
        if (row < 0 || row >= int(entries.size())) return;
        const TCompletionEntry& entry = entries[size_t(row)];
        const TAppSkin& skin = AppOptions.Skin;
        const QColor background = FView->palette().color(QPalette::Base);
        const bool hot = (option.state & QStyle::State_Selected) || row == FView->hoveredRow();
        painter->save();
        painter->fillRect(option.rect, hot ? toQColor(skin._tabHover) : background);
        const QColor color =
            entry.node ? libraryKindColor(entry.node->kind) : toQColor(skin.variable);
        const int icon = FView->iconWidth();
        const bool rtl = option.direction == Qt::RightToLeft;
        const int upper = option.rect.height() - int(std::lround(option.rect.height() / 2.5));
        QRect mark(0, 0, icon / 2, icon / 2);
        mark.moveCenter(QPoint(rtl ? option.rect.right() - icon / 6 - icon / 2
                                   : option.rect.left() + icon / 6 + icon / 2,
                               option.rect.top() + upper / 2));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(halfway(color, background));
        painter->drawRoundedRect(mark, 2, 2);

        // The text starts after the mark, for example lround(16 * 1.2) = 19 pixels in. It keeps 2
        // pixels on the far side, mirrored for right-to-left.
        const int inset = int(std::lround(icon * 1.2));
        QRect text = option.rect.adjusted(rtl ? 2 : inset, 0, rtl ? -inset : -2, 0);
        const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        QFont font = FView->font();
        painter->setFont(font);
        painter->setPen(color);
        const QRect top(text.left(), text.top(), text.width(), upper);
        painter->drawText(top, align,
                          QFontMetrics(font).elidedText(entry.text, Qt::ElideRight, top.width()));
        if (entry.node && !entry.node->_infoPath.isEmpty()) {
            // A font sized in pixels reports -1 points here; the floor keeps the size at 1 point
            // or more.
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.7));
            painter->setFont(font);
            painter->setPen(halfway(toQColor(skin.plainText), background));
            const QRect bottom(text.left(), text.top() + upper, text.width(),
                               text.height() - upper);
            painter->drawText(bottom, align | Qt::AlignTop,
                              QFontMetrics(font).elidedText(entry.node->_infoPath, Qt::ElideRight,
                                                            bottom.width()));
        }
        painter->restore();
    }

    // Every row is as wide as the viewport and FRowHeight tall; the view has uniform item sizes,
    // so all rows share this one size.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {FView->viewport()->width(), FView->rowHeight()};
    }

private:
    CompletionListView* FView;
};

} // namespace

CompletionListView::CompletionListView(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("lstSuggest"));
    // Without the focus the editor keeps the keys. Viewport mouse tracking lets mouseMoveEvent see
    // moves with no button held.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setUniformItemSizes(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new CompletionItemDelegate(this));
    // Selection changes made by keys also reach onHoverChanged, so the shown help follows the
    // selection.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (onHoverChanged) onHoverChanged();
    });
    hide();
}

void CompletionListView::setEntries(std::vector<TCompletionEntry> entries) {
    // The entries are replaced before the items, so a callback fired by clear or setCurrentRow
    // already reads the new entries.
    FEntries = std::move(entries);
    FHovered = -1;
    clear();
    for (const TCompletionEntry& entry : FEntries)
        addItem(entry.text);
    if (!FEntries.empty()) setCurrentRow(0);
}

const TCompletionEntry* CompletionListView::selectedEntry() const {
    const int row = currentRow();
    return row >= 0 && row < int(FEntries.size()) ? &FEntries[size_t(row)] : nullptr;
}

void CompletionListView::moveSelection(int rows) {
    if (FEntries.empty()) return;
    // Clamped to the ends; with 10 entries, row 8 moved by 5 lands on 9.
    const int row = std::clamp(currentRow() + rows, 0, int(FEntries.size()) - 1);
    setCurrentRow(row);
    scrollToItem(item(row));
}

int CompletionListView::visibleRows() const {
    // A 170-pixel viewport with 20-pixel rows gives 8; a viewport shorter than a row still counts
    // as 1.
    return std::max(1, viewport()->height() / std::max(1, FRowHeight));
}

void CompletionListView::setRowHeight(int height) {
    FRowHeight = std::max(1, height);
    // Lays the items out again so they take the new height from sizeHint at once.
    doItemsLayout();
}

int CompletionListView::iconWidth() const {
    return fontMetrics().height();
}

int CompletionListView::wantedWidth() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const TCompletionEntry& entry : FEntries) {
        widest = std::max(widest, metrics.horizontalAdvance(entry.text));
        if (entry.node)
            widest = std::max(widest, int(metrics.horizontalAdvance(entry.node->_infoPath) * 0.7));
    }
    const int scrollBar =
        int(FEntries.size()) * FRowHeight > height() ? verticalScrollBar()->sizeHint().width() : 0;
    // For example, widest 150 and icon 16 give 150 + 64 = 214; widest 100 gives 164, which is
    // raised to 200.
    return std::max(200, widest + 4 * iconWidth() + scrollBar);
}

void CompletionListView::applySkin(const QFont& font, const QColor& background) {
    setFont(font);
    QPalette colors = palette();
    // The delegate reads Base as the row background.
    colors.setColor(QPalette::Base, background);
    colors.setColor(QPalette::Window, background);
    colors.setColor(QPalette::WindowText, halfway(toQColor(AppOptions.Skin.appFont), background));
    setPalette(colors);
}

void CompletionListView::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    setHovered(index.isValid() ? index.row() : -1);
    QListWidget::mouseMoveEvent(event);
}

void CompletionListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Other buttons and clicks below the last row are dropped without the base handler.
    if (event->button() != Qt::LeftButton || !index.isValid()) return;
    setCurrentRow(index.row());
    if (onChoose) onChoose();
}

void CompletionListView::leaveEvent(QEvent* event) {
    // Leaving clears the hover, so only the selected row stays filled.
    setHovered(-1);
    QListWidget::leaveEvent(event);
}

void CompletionListView::setHovered(int row) {
    // Moves within the same row cause no repaint and no callback.
    if (row == FHovered) return;
    FHovered = row;
    viewport()->update();
    if (onHoverChanged) onHoverChanged();
}
