#pragma once

#include <QString>
#include <functional>

class QActionGroup;
class QMenu;
class QWidget;
class SheetHost;
class TLangController;

// The interface language of the window: chosen at start-up from the
// settings, offered in the Language menu (one radio item per language
// file found, its code as the hint), and changed there. A change loads the
// texts the parts read by id, translates the window's named parts, stores
// the code in the settings and tells the window, which brings the rest of
// its texts along. A language that cannot be loaded is said in a warning.
class LanguageController {
public:
    LanguageController(SheetHost& host, QWidget* window, QMenu* menu);

    // Picks the start-up language and fills the menu; onChanged is called
    // for the language picked.
    void start();
    void setLanguage(const QString& code);
    QString language() const;

    std::function<void()> onChanged;

private:
    void rebuildMenu();
    void languageChanged();

    SheetHost& FHost;
    QMenu* FMenu;
    TLangController* FLang;
    QActionGroup* FGroup = nullptr;
};
