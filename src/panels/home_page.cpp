/*
 * Builds the home page: a column of command tiles (new, open, suggestions, toolbar) that trigger
 * the host's actions, and a column with the recent files and a news box below them that stays
 * hidden until showNews. Each list item carries its path and a sample flag in custom roles, and a
 * custom delegate paints it in two lines, highlighting the row in its Hovered field. Hovered is
 * shared state: entering a row with the mouse, a change of current row, refresh and removal all
 * set it, while painting and the context menu's open and remove actions read it. refresh fills the
 * list from RecentFiles and must run before the list shows anything.
 */
#include "panels/home_page.h"

#include "core/settings/app_options.h"
#include "engine/path_utils.h"
#include "panels/sheet_host.h"
#include "panels/skin_colors.h"
#include "panels/ui_texts.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Custom item roles: the full path, and whether the file lies in the samples folder.
constexpr int pathRole = Qt::UserRole;
constexpr int sampleRole = Qt::UserRole + 1;

// The font of the descriptions under the titles.
QFont descriptionFont(const QFont& font) {
    QFont smaller = font;
    // 85% of the size but at least 6 points, e.g. 9 pt gives 7.65 pt and 6 pt stays 6; a font
    // sized in pixels reports -1 and so also gets 6 points.
    smaller.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.85));
    return smaller;
}

// One entry of the home page: an icon, a title and a description; the whole
// entry reacts to hovering and runs its command when clicked.
class HomeEntry : public QWidget {
public:
    HomeEntry(const QIcon& icon, const QString& title, const QString& description, QAction* command,
              QWidget* parent)
        : QWidget(parent), FCommand(command) {
        // The palette's Window colour is painted only with auto fill on, and the hover colour is
        // set through that colour.
        setAutoFillBackground(true);
        setCursor(Qt::PointingHandCursor);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(8, 6, 16, 6);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(0);
        auto* picture = new QLabel(this);
        picture->setPixmap(icon.pixmap(24, 24));
        auto* caption = new QLabel(title, this);
        // Named so that the language files reach the tile's two texts.
        caption->setObjectName(QStringLiteral("caption"));
        QFont titleFont = caption->font();
        titleFont.setBold(true);
        caption->setFont(titleFont);
        auto* text = new QLabel(description, this);
        text->setObjectName(QStringLiteral("description"));
        text->setFont(descriptionFont(text->font()));
        grid->setColumnStretch(1, 1);
        // The icon spans both rows, left of the title and the description.
        grid->addWidget(picture, 0, 0, 2, 1);
        grid->addWidget(caption, 0, 1);
        grid->addWidget(text, 1, 1);
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        QWidget::enterEvent(event);
        setBackground(toQColor(AppOptions.Skin._tabHover));
    }
    void leaveEvent(QEvent* event) override {
        QWidget::leaveEvent(event);
        // Restores the parent's window colour, since this tile's own palette now holds the hover
        // colour.
        setBackground(parentWidget()->palette().color(QPalette::Window));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QWidget::mouseReleaseEvent(event);
        // Runs only when released inside the tile, so pressing and then dragging out does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            FCommand->trigger();
    }

private:
    void setBackground(const QColor& color) {
        QPalette p = palette();
        p.setColor(QPalette::Window, color);
        setPalette(p);
    }

    QAction* FCommand;
};

// The recent files, each in two lines: the name, in the title colour for a
// sample, and below it the path, dimmed and shortened in its middle.
class RecentFileDelegate : public QStyledItemDelegate {
public:
    explicit RecentFileDelegate(QListWidget* list) : QStyledItemDelegate(list), FList(list) {}

    // The row drawn highlighted and acted on by the context menu; -1 means none.
    int Hovered = -1;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Two text lines plus 12 pixels, at the width the view offers.
        return {option.rect.width(), QFontMetrics(option.font).height() * 2 + 12};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const TAppSkin& s = AppOptions.Skin;
        const QColor background = toQColor(s.appBackground);
        QRect r = option.rect;
        // Paints across the viewport's full width so the highlight fills the row.
        r.setWidth(FList->viewport()->width());
        // The highlight shows only while the list has focus.
        const bool hot = index.row() == Hovered && FList->hasFocus();
        painter->fillRect(r, hot ? toQColor(s._tabHover) : background);
        // The 16-pixel icon is indented a third of a line height and centred vertically; the text
        // starts 24 pixels past the icon's left and stops 6 pixels before the right edge.
        const int iconLeft = r.left() + option.fontMetrics.height() / 3;
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, QRect(iconLeft, r.top() + (r.height() - 16) / 2, 16, 16));
        const int left = iconLeft + 24;
        const int width = r.right() - 6 - left;
        // The name sits at the bottom of the upper half and the path at the top of the lower half,
        // so the two lines meet in the middle.
        const int half = r.height() / 2;

        painter->setFont(option.font);
        painter->setPen(toQColor(index.data(sampleRole).toBool() ? s.title : s.appFont));
        const QString name = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, width);
        painter->drawText(QRect(left, r.top(), width, half), Qt::AlignLeft | Qt::AlignBottom, name);

        const QFont small = descriptionFont(option.font);
        painter->setFont(small);
        // The path's colour is MixColors of the text and background colours.
        painter->setPen(toQColor(MixColors(s.appFont, s.appBackground)));
        const QString path =
            QFontMetrics(small).elidedText(index.data(pathRole).toString(), Qt::ElideMiddle, width);
        painter->drawText(QRect(left, r.top() + half, width, r.height() - half),
                          Qt::AlignLeft | Qt::AlignTop, path);
    }

private:
    QListWidget* FList;
};

RecentFileDelegate* delegateOf(QListWidget* list) {
    // The cast relies on the RecentFileDelegate the constructor installs.
    return static_cast<RecentFileDelegate*>(list->itemDelegate());
}

} // namespace

HomePage::HomePage(SheetHost& host, QWidget* parent) : QWidget(parent), FHost(host) {
    setObjectName(QStringLiteral("pHomePage"));
    setAutoFillBackground(true);
    setContentsMargins(26, 16, 32, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(32);

    auto* entries = new QVBoxLayout();
    entries->setSpacing(4);
    // The id names the tile and is the key of its caption and its hint (empty when the hint is
    // missing); command names the host action the tile triggers.
    const auto entry = [this](QStyle::StandardPixmap icon, const char* id, const char* command) {
        const QString name = QString::fromLatin1(id);
        auto* item =
            new HomeEntry(style()->standardIcon(icon), uiText(name + QStringLiteral(".Caption")),
                          uiText(name + QStringLiteral(".Hint"), QString()),
                          FHost.command(QString::fromLatin1(command)), this);
        item->setObjectName(name);
        return item;
    };
    entries->addWidget(entry(QStyle::SP_FileIcon, "heNewFile", "acNew"));
    entries->addWidget(entry(QStyle::SP_DialogOpenButton, "heOpenFile", "acOpen"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    entries->addWidget(line);
    entries->addWidget(entry(QStyle::SP_FileDialogContentsView, "heSuggestions", "acSuggest"));
    entries->addWidget(entry(QStyle::SP_FileDialogListView, "heToolbar", "acButtons"));
    entries->addStretch(1);

    auto* recent = new QVBoxLayout();
    recent->setSpacing(6);
    // Named, so that the language files reach it as they reach the others.
    auto* recentCaption = new QLabel(uiText(QStringLiteral("lbRecentFiles.Caption")), this);
    recentCaption->setObjectName(QStringLiteral("lbRecentFiles"));
    recent->addWidget(recentCaption);
    lvRecentFiles = new QListWidget(this);
    lvRecentFiles->setObjectName(QStringLiteral("lvRecentFiles"));
    lvRecentFiles->setFrameShape(QFrame::NoFrame);
    // Mouse tracking makes the list emit entered while no button is pressed, which the hover
    // highlight needs.
    lvRecentFiles->setMouseTracking(true);
    lvRecentFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvRecentFiles->setItemDelegate(new RecentFileDelegate(lvRecentFiles));
    // Hovering a row makes it the Hovered one and shows a pointing hand; moving onto the empty
    // viewport only restores the cursor.
    connect(lvRecentFiles, &QListWidget::entered, this, [this](const QModelIndex& index) {
        delegateOf(lvRecentFiles)->Hovered = index.row();
        lvRecentFiles->viewport()->setCursor(Qt::PointingHandCursor);
        lvRecentFiles->viewport()->update();
    });
    connect(lvRecentFiles, &QListWidget::viewportEntered, this,
            [this] { lvRecentFiles->viewport()->unsetCursor(); });
    // Keyboard moves change the current row, so keys and mouse share one highlight.
    connect(lvRecentFiles, &QListWidget::currentRowChanged, this, [this](int at) {
        delegateOf(lvRecentFiles)->Hovered = at;
        lvRecentFiles->viewport()->update();
    });
    connect(lvRecentFiles, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { openRecentFile(lvRecentFiles->row(item)); });
    connect(lvRecentFiles, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openRecentFile(lvRecentFiles->row(item)); });

    auto* open = new QAction(uiText(QStringLiteral("miOpenRecentFile.Caption")), lvRecentFiles);
    open->setObjectName(QStringLiteral("miOpenRecentFile"));
    // Acts on the Hovered row, which after a keyboard move is also the current row.
    connect(open, &QAction::triggered, this,
            [this] { openRecentFile(delegateOf(lvRecentFiles)->Hovered); });
    auto* remove = new QAction(uiText(QStringLiteral("miRemoveRecentFile.Caption")), lvRecentFiles);
    remove->setObjectName(QStringLiteral("miRemoveRecentFile"));
    // Ctrl+Delete works only while the list itself has focus.
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, [this] { removeRecentFile(); });
    lvRecentFiles->addActions({open, remove});
    // Right-clicking shows the actions added to the list as its menu.
    lvRecentFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    recent->addWidget(lvRecentFiles, 1);

    // The news of the update check, shown only when there is news.
    pNewsAndUpdates = new QWidget(this);
    pNewsAndUpdates->setObjectName(QStringLiteral("pNewsAndUpdates"));
    auto* news = new QVBoxLayout(pNewsAndUpdates);
    news->setContentsMargins(0, 8, 0, 0);
    auto* caption = new QLabel(uiText(QStringLiteral("lbNews.Caption")), pNewsAndUpdates);
    caption->setObjectName(QStringLiteral("lbNews"));
    news->addWidget(caption);
    mNews = new QPlainTextEdit(pNewsAndUpdates);
    mNews->setObjectName(QStringLiteral("mNews"));
    mNews->setReadOnly(true);
    mNews->setFrameShape(QFrame::NoFrame);
    // The news box grows to at most eight lines of its font.
    mNews->setMaximumHeight(QFontMetrics(mNews->font()).height() * 8);
    news->addWidget(mNews);
    pNewsAndUpdates->hide();
    recent->addWidget(pNewsAndUpdates);

    // Tiles and recent files share the width in the ratio 2:3.
    row->addLayout(entries, 2);
    row->addLayout(recent, 3);
}

// The list shows RecentFiles in order; a file inside the samples folder is
// marked as a sample. The first entry is chosen.
void HomePage::refresh() {
    lvRecentFiles->clear();
    const QIcon document = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& path : std::as_const(RecentFiles)) {
        auto* item =
            new QListWidgetItem(document, QFileInfo(path).completeBaseName(), lvRecentFiles);
        item->setData(pathRole, path);
        item->setData(sampleRole, IsInFolderOf(path, AppOptions.FolderSamples));
        item->setToolTip(path);
    }
    if (lvRecentFiles->count() > 0) {
        lvRecentFiles->setCurrentRow(0);
        lvRecentFiles->scrollToItem(lvRecentFiles->item(0));
    }
    // Set directly so that an empty list also gets -1.
    delegateOf(lvRecentFiles)->Hovered = lvRecentFiles->count() > 0 ? 0 : -1;
}

void HomePage::showNews(const QString& text) {
    mNews->setPlainText(text);
    pNewsAndUpdates->show();
}

QString HomePage::newsText() const {
    return mNews->toPlainText();
}

void HomePage::focusList() {
    if (lvRecentFiles->isVisible()) lvRecentFiles->setFocus();
}

void HomePage::openRecentFile(int row) {
    const QListWidgetItem* item = lvRecentFiles->item(row);
    // A row of -1 or past the end gives no item, and nothing opens.
    if (!item) return;
    FHost.openDocument(item->data(pathRole).toString());
}

// Forgets the hovered file; the entry now at its place (or the last one)
// is chosen.
void HomePage::removeRecentFile() {
    const int row = delegateOf(lvRecentFiles)->Hovered;
    QListWidgetItem* item = lvRecentFiles->item(row);
    if (!item) return;
    // removeAll drops every copy of the path from RecentFiles.
    RecentFiles.removeAll(item->data(pathRole).toString());
    delete item;
    // Clearing this flag makes the help lookup read the library again through onLoadLibrary before
    // its next use.
    AppOptions._SuggestionLoaded = false;
    // Example: with three files, removing row 2 leaves two and chooses row 1; removing the only
    // file gives -1, so no row is chosen and nothing is hovered.
    const int next = std::min(row, lvRecentFiles->count() - 1);
    if (next >= 0) lvRecentFiles->setCurrentRow(next);
    delegateOf(lvRecentFiles)->Hovered = next;
    lvRecentFiles->setFocus();
    lvRecentFiles->viewport()->update();
}
