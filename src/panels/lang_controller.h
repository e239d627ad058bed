#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class TLanguageManager;

// The language of one form: picks the language at start-up, translates the
// form when the language changes (the main controller, the first one made,
// carries the change to every other form), offers the languages found and
// reports errors once per change.
class TLangController : public QObject {
public:
    // formClass names the form's section in the language files.
    TLangController(QWidget* owner, const QString& formClass);
    ~TLangController() override;

    bool AutoInitLanguage = true;
    bool DefaultErrorMessage = true;
    QString DefaultLangCode;
    std::function<void()> OnBeforeLangChange;
    std::function<void()> OnError;
    std::function<void()> OnInitLangManager;
    std::function<void()> OnLanguageChanged;

    // Chooses the start-up language once the form is built.
    void Loaded();

    TLanguageManager* LangManager() const;
    QString LanguageCode() const;
    void SetLanguageCode(const QString& code);
    QString LanguageName() const;
    QString LastError() const;
    Qt::LayoutDirection BiDiMode() const;
    bool IsMainController() const { return FIsMainController; }

    // code=name lines of the languages found; false when reading failed.
    bool GetAvailableLanguages(QStringList& languages);
    int LanguagesCount();
    QString LanguageCodes(int index);
    QString LanguageNames(int index);
    int LanguageIndexByCode(const QString& code);
    void RefreshLanguages();
    // Applies the current language to the form again.
    void Refresh();

    // The manager's language was loaded: translate the form (and, for the
    // main controller, every other form).
    void LanguageChanged();
    // The warning with the manager's error, unless OnError takes it.
    void ReportError();

private:
    void reportUnhandledError();
    const QStringList& availLangs();

    QWidget* FOwner;
    QString FFormClass;
    std::optional<QStringList> FAvailLangs;
    bool FIsMainController = false;
    bool FLCErrorHandled = false;
};

// Sets the captions, hints, placeholder texts, list items and shortcuts of
// the widgets, actions and menus the language files name.
bool setWidgetLanguageProperty(QObject* target, const QString& property, const QString& text);
