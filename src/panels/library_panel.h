#pragma once

#include "core/library/library_tree.h"

#include <QHash>
#include <QSet>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QSplitter;
class QTimer;
class QToolButton;
class SheetHost;

// The library tree as shown: each row painted in the skin's colour of its
// kind, the folders a search keeps around its matches dimmed, and small
// triangles in place of the branch images.
class LibraryTreeView : public QTreeWidget {
public:
    explicit LibraryTreeView(QWidget* parent);
    // The term rows are matched against while a search is on; empty for none.
    QString searchTerm;
    static TVLibInfo* infoOf(const QTreeWidgetItem* item);

protected:
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
};

// The suggestions panel: caption and close label, the search box, the
// library tree and the help text of the selected entry. It mirrors the
// library model it owns; what inserting, ignoring and closing do is the
// window's business, reached through the callbacks.
class LibraryPanel : public QWidget {
public:
    LibraryPanel(SheetHost& host, QWidget* parent);

    // Builds the model and mirrors it; the tree is current afterwards. The
    // library files left out because they could not be read, as "file:
    // reason".
    [[nodiscard]] QStringList build();
    const TVLibTree& model() const { return FTree; }
    TVLibInfo* selectedNode() const;
    // Selects the entry's row, opening its parents.
    void selectNode(TVLibInfo* node);
    // Removes an entry's row and the entry; selects its next sibling, or the
    // next entry in tree order.
    void removeNode(TVLibInfo* node);
    // Colours and fonts of the skin and the library font.
    void applySkin();
    // Runs the search now, as the search timer does: the tree shows only
    // the entries that match and the folders above them, and the best match
    // is selected. An empty term shows the whole tree again, opened as it
    // was before the search.
    void tmrSearchTimer();
    // The narrowest the panel gets: room for the captions and for whole
    // words of the help text in the library font.
    int minimumPanelWidth() const;
    bool searching() const { return !tvSuggest->searchTerm.isEmpty(); }
    // True when the focus is in the tree, the search box or the help text.
    bool hasFocusInside() const;

    QLabel* lbCaption = nullptr;
    QToolButton* lbClose = nullptr;
    QLineEdit* btnedSearch = nullptr;
    LibraryTreeView* tvSuggest = nullptr;
    QPlainTextEdit* mHelp = nullptr;
    QSplitter* splHelp = nullptr;
    QTimer* tmrSearch = nullptr;
    QMenu* pumSuggest = nullptr;
    QAction* miAddToIgnoreList = nullptr;
    QAction* miLoadIgnoreList = nullptr;

    std::function<void(TVLibInfo*)> onInsert;
    std::function<void()> onClose;
    std::function<void(TVLibInfo*)> onAddToIgnoreList;
    std::function<void()> onLoadIgnoreList;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mirror(const std::vector<std::unique_ptr<TVLibInfo>>& nodes, QTreeWidgetItem* parent);
    TVLibInfo* filterTree(const QString& term);
    void showWholeTree();
    void tvSuggestChange();
    void tvSuggestDblClick(QTreeWidgetItem* item);
    bool tvSuggestKeyPress(QKeyEvent* event);
    bool btnedSearchKeyPress(QKeyEvent* event);
    void pumSuggestPopup(const QPoint& pos);

    SheetHost& FHost;
    TVLibTree FTree;
    QHash<const TVLibInfo*, QTreeWidgetItem*> FItems;
    // The folders that were open when the search began.
    QSet<const TVLibInfo*> FOpenBeforeSearch;
    bool FFiltered = false;
};
