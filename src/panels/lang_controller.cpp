/*
 * Connects each form to the one shared language manager. Every TLangController joins a
 * process-wide list. The first one to find the manager's OnLanguageChanged hook empty claims it
 * and becomes the main controller. A language load then reaches that controller's LanguageChanged,
 * which translates its own form, installs Qt's own translations and the layout direction, and
 * calls LanguageChanged on every other listed controller. setWidgetLanguageProperty becomes the
 * manager's PropertySetter when none is set, and carries each named property onto a widget, action
 * or menu. Errors pass through reportUnhandledError, which reports the manager's last error once,
 * until FLCErrorHandled is cleared again.
 */
#include "panels/lang_controller.h"

#include "core/lang/lang_manager.h"
#include "panels/lang_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>
#include <vector>

namespace {

// Every controller alive, in the order they were made.
std::vector<TLangController*>& controllers() {
    // A function-local static, so the list exists before the first controller is built. The
    // constructor appends to it and the destructor erases from it.
    static std::vector<TLangController*> list;
    return list;
}

// Drops each "&" that marks an access key and keeps one "&" of a doubled pair: "Save &As && Close"
// becomes "Save As & Close".
QString withoutAccessKeys(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")))
        .replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

// Property names are compared case-sensitively with the upper-case names below. The result is true
// only when the target's kind takes the property; otherwise it is false and nothing is changed.
bool setWidgetLanguageProperty(QObject* target, const QString& property, const QString& text) {
    if (property == u"CAPTION") {
        if (auto* action = qobject_cast<QAction*>(target)) {
            // A tooltip that only repeated the caption follows it.
            if (action->toolTip() == withoutAccessKeys(action->text()) ||
                action->toolTip() == action->text())
                action->setToolTip(withoutAccessKeys(text));
            // Set after the tooltip test above, because that test compares the tooltip with the
            // old caption.
            action->setText(text);
            return true;
        }
        // The comma expression calls the setter and then yields true.
        if (auto* menu = qobject_cast<QMenu*>(target)) return menu->setTitle(text), true;
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            return button->setText(text), true;
        if (auto* label = qobject_cast<QLabel*>(target)) return label->setText(text), true;
        if (auto* box = qobject_cast<QGroupBox*>(target)) return box->setTitle(text), true;
        // A tile shows its caption in a label of that name.
        if (auto* label =
                target->findChild<QLabel*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly))
            return label->setText(text), true;
        return false;
    }
    if (property == u"HINT") {
        if (auto* action = qobject_cast<QAction*>(target)) {
            // An empty hint does not blank the tooltip; the tooltip falls back to the caption
            // without its access keys.
            action->setToolTip(text.isEmpty() ? withoutAccessKeys(action->text()) : text);
            action->setStatusTip(text);
            return true;
        }
        if (auto* label = target->findChild<QLabel*>(QStringLiteral("description"),
                                                     Qt::FindDirectChildrenOnly))
            return label->setText(text), true;
        if (auto* widget = qobject_cast<QWidget*>(target)) return widget->setToolTip(text), true;
        return false;
    }
    if (property == u"TEXTHINT") {
        if (auto* edit = qobject_cast<QLineEdit*>(target))
            return edit->setPlaceholderText(text), true;
        return false;
    }
    if (property == u"ITEMS") {
        // The lines name the items in order; items beyond them keep theirs.
        const QStringList lines = text.split(u'\n');
        if (auto* combo = qobject_cast<QComboBox*>(target)) {
            // Both lists bound the loop, so extra lines are ignored too: with 3 items and the text
            // "A\nB", items 0 and 1 get renamed and item 2 keeps its text.
            for (int i = 0; i < std::min(int(lines.size()), combo->count()); ++i)
                combo->setItemText(i, lines[i]);
            return true;
        }
        if (auto* list = qobject_cast<QListWidget*>(target)) {
            for (int i = 0; i < std::min(int(lines.size()), list->count()); ++i)
                list->item(i)->setText(lines[i]);
            return true;
        }
        return false;
    }
    // Only when the manager allows special properties; otherwise SHORTCUT falls through to false.
    // PortableText reads the "Ctrl+S" form whatever the locale.
    if (property == u"SHORTCUT" && LangManager().AllowSpecialProps) {
        if (auto* action = qobject_cast<QAction*>(target)) {
            action->setShortcut(QKeySequence::fromString(text, QKeySequence::PortableText));
            return true;
        }
    }
    return false;
}

// Only a controller made while the hook is free becomes main. Later ones find the hook taken and
// only join the list.
TLangController::TLangController(QWidget* owner, const QString& formClass)
    : QObject(owner), FOwner(owner), FFormClass(formClass) {
    TLanguageManager& manager = ::LangManager();
    if (!manager.OnLanguageChanged) {
        manager.OnLanguageChanged = [this] { LanguageChanged(); };
        FIsMainController = true;
    }
    if (!manager.PropertySetter) manager.PropertySetter = setWidgetLanguageProperty;
    controllers().push_back(this);
}

TLangController::~TLangController() {
    auto& list = controllers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Freeing the hook lets the next controller built, or the next SetLanguageCode call, claim the
    // main role.
    if (FIsMainController) ::LangManager().OnLanguageChanged = {};
}

TLanguageManager* TLangController::LangManager() const {
    return &::LangManager();
}

QString TLangController::LanguageCode() const {
    return LangManager()->LanguageCode();
}

QString TLangController::LanguageName() const {
    return LangManager()->LanguageName();
}

QString TLangController::LastError() const {
    return LangManager()->LastError();
}

Qt::LayoutDirection TLangController::BiDiMode() const {
    return LangManager()->BiDiMode() == TLanguageManager::TBiDiMode::bdRightToLeft
               ? Qt::RightToLeft
               : Qt::LeftToRight;
}

void TLangController::reportUnhandledError() {
    // FLCErrorHandled is set before the handler runs, so the same error is not reported twice.
    // OnError, when set, replaces the default warning.
    if (FLCErrorHandled || LastError().isEmpty()) return;
    FLCErrorHandled = true;
    if (OnError)
        OnError();
    else
        ReportError();
}

void TLangController::Loaded() {
    TLanguageManager& manager = *LangManager();
    // A non-main controller, or any controller once a language is loaded, only retranslates its
    // form. It does nothing while no language is loaded.
    if (!FIsMainController || !manager.LanguageCode().isEmpty()) {
        if (!manager.LanguageCode().isEmpty()) LanguageChanged();
        return;
    }
    QString requested;
    if (OnInitLangManager) {
        // DefaultLangCode is cleared so that only a code the hook itself writes counts as
        // requested. The property's own value is restored afterwards.
        const QString saved = DefaultLangCode;
        DefaultLangCode.clear();
        OnInitLangManager();
        requested = DefaultLangCode;
        DefaultLangCode = saved;
    }
    FLCErrorHandled = false;
    if (!requested.isEmpty()) manager.SetLanguageCode(requested);
    // If the requested code did not load, the order is: the user's system language, then
    // DefaultLangCode, then "en" (only with AutoInitLanguage). Without AutoInitLanguage, only
    // DefaultLangCode is tried.
    if (manager.LanguageCode().isEmpty()) {
        if (AutoInitLanguage) {
            const QString user = TLanguageManager::UserLanguageCode();
            if (!user.isEmpty()) manager.SetLanguageCode(user);
            if (manager.LanguageCode().isEmpty())
                manager.SetLanguageCode(DefaultLangCode.isEmpty() ? QStringLiteral("en")
                                                                  : DefaultLangCode);
        } else if (!DefaultLangCode.isEmpty()) {
            manager.SetLanguageCode(DefaultLangCode);
        }
    }
    // The requested code stays as the default afterwards, even when it failed to load.
    if (!requested.isEmpty()) DefaultLangCode = requested;
    reportUnhandledError();
}

void TLangController::SetLanguageCode(const QString& code) {
    TLanguageManager& manager = *LangManager();
    // A case-insensitive match returns at once, so picking "EN" while "en" is loaded reloads
    // nothing.
    if (code.compare(manager.LanguageCode(), Qt::CaseInsensitive) == 0) return;
    if (!manager.OnLanguageChanged) {
        manager.OnLanguageChanged = [this] { LanguageChanged(); };
        FIsMainController = true;
    }
    // The init hook runs only before the first load, letting it set things up before any language
    // exists.
    if (FIsMainController && OnInitLangManager && manager.LanguageCode().isEmpty())
        OnInitLangManager();
    FLCErrorHandled = false;
    manager.SetLanguageCode(code);
    reportUnhandledError();
}

namespace {

// Qt's own texts (the key names of shortcuts, "Ctrl" and "Shift", and the
// standard dialogs' buttons) in the interface language, from Qt's
// translations; English where there are none.
void applyQtTranslation(const QString& code) {
    // These statics keep the single installed translator and the code it was tried for. Since the
    // code is recorded before loading, a code that fails is not tried again until another code
    // comes first.
    static QTranslator* translator = nullptr;
    static QString loaded;
    if (code == loaded) return;
    loaded = code;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    // English needs no translator; Qt's built-in texts are English.
    if (code.isEmpty() || code.startsWith(QLatin1String("en"))) return;
    auto* next = new QTranslator;
    if (next->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(next);
        translator = next;
    } else {
        delete next;
    }
}

} // namespace

void TLangController::LanguageChanged() {
    // This runs first, so that texts read by id are loaded before the form is translated and
    // before OnLanguageChanged runs.
    if (OnBeforeLangChange) OnBeforeLangChange();
    if (!LangManager()->LangVCL(FOwner, FFormClass)) {
        FLCErrorHandled = false;
        reportUnhandledError();
    }
    if (FOwner) FOwner->setLayoutDirection(BiDiMode());
    if (OnLanguageChanged) OnLanguageChanged();
    if (FIsMainController) {
        applyQtTranslation(LangManager()->LanguageCode());
        QApplication::setLayoutDirection(BiDiMode());
        // The list is copied, because handlers called in the loop may build or destroy controllers
        // and change the vector.
        const std::vector<TLangController*> others = controllers();
        for (TLangController* other : others)
            if (other != this) other->LanguageChanged();
    }
    // Marks the change as handled, so a later reportUnhandledError stays silent until a new
    // operation clears the flag.
    FLCErrorHandled = true;
}

void TLangController::ReportError() {
    if (!DefaultErrorMessage) return;
    QString text;
    // The warning reads "Name (code): [objectName (ClassName)] error". Each prefix is left out
    // when its part is missing.
    if (!LanguageCode().isEmpty())
        text += LanguageName() + QStringLiteral(" (") + LanguageCode() + QStringLiteral("): ");
    if (FOwner)
        text += QStringLiteral("[") + FOwner->objectName() + QStringLiteral(" (") +
                QString::fromLatin1(FOwner->metaObject()->className()) + QStringLiteral(")] ");
    text += LastError();
    LangMessageDlg(FOwner, QString(), text, TMsgDlgType::mtWarning, QMessageBox::Ok);
}

const QStringList& TLangController::availLangs() {
    // The list is cached until RefreshLanguages. A failed read still caches what was gathered.
    if (!FAvailLangs) {
        QStringList languages;
        if (!LangManager()->GetAvailableLanguages(languages)) {
            FLCErrorHandled = false;
            reportUnhandledError();
        }
        // Lines are sorted by the name after the first "=", ignoring case: "de=Deutsch" comes
        // before "en=English".
        std::sort(languages.begin(), languages.end(), [](const QString& a, const QString& b) {
            return a.section(u'=', 1).compare(b.section(u'=', 1), Qt::CaseInsensitive) < 0;
        });
        FAvailLangs = languages;
    }
    return *FAvailLangs;
}

bool TLangController::GetAvailableLanguages(QStringList& languages) {
    RefreshLanguages();
    // Appends to the caller's list rather than replacing it. It re-reads first, and always returns
    // true.
    languages += availLangs();
    return true;
}

int TLangController::LanguagesCount() {
    return int(availLangs().size());
}

QString TLangController::LanguageCodes(int index) {
    const QStringList& list = availLangs();
    // The code is the part before the first "="; the name is everything after it, so a name that
    // contains "=" keeps it. An index out of range gives an empty string.
    return index >= 0 && index < list.size() ? list[index].section(u'=', 0, 0) : QString();
}

QString TLangController::LanguageNames(int index) {
    const QStringList& list = availLangs();
    return index >= 0 && index < list.size() ? list[index].section(u'=', 1) : QString();
}

int TLangController::LanguageIndexByCode(const QString& code) {
    const QStringList& list = availLangs();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].section(u'=', 0, 0).compare(code, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TLangController::RefreshLanguages() {
    FAvailLangs.reset();
}

void TLangController::Refresh() {
    if (!LanguageCode().isEmpty()) LanguageChanged();
}
