#pragma once

#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class SheetHost;

// The home page: "New file", "Open file" and the panels' entries on the
// left, the recent files on the right (click or Enter opens one, Ctrl+Del
// or the right-click menu removes it from the list), and the news of the
// update check below them once there are any.
class HomePage : public QWidget {
public:
    HomePage(SheetHost& host, QWidget* parent);

    // Fills the list from the recent files; the first entry is chosen.
    void refresh();
    // Gives the list the focus when it is shown.
    void focusList();
    // Puts the text into the news panel and shows it.
    void showNews(const QString& text);
    QString newsText() const;

    // "News and updates:" with the news of the update check.
    QWidget* pNewsAndUpdates = nullptr;
    QPlainTextEdit* mNews = nullptr;

private:
    void openRecentFile(int row);
    void removeRecentFile();

    SheetHost& FHost;
    QListWidget* lvRecentFiles;
};
