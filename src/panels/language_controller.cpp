#include "panels/language_controller.h"

#include "core/lang/lang_manager.h"
#include "core/settings/app_options.h"
#include "panels/lang_controller.h"
#include "panels/lang_dialogs.h"
#include "panels/sheet_host.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// The form sections of the language files whose components have their
// texts in the table of named texts.
const char* const formSections[] = {"TFRMVEXAL.", "TFRMFINDTEXT."};

// The named texts and component texts of the current language, for the
// parts of the window that read them when they are built or shown. A text
// the language lacks keeps the one of the language before.
void loadUiTexts() {
    const TLanguageManager& manager = LangManager();
    for (const QString& id : uiTextIds()) {
        const QString current = uiText(id);
        QString text = current;
        if (!id.contains(u'.')) {
            text = manager.LangText(id, current);
        } else {
            for (const char* section : formSections) {
                const QString key = QLatin1String(section) + id.toUpper();
                const auto found = manager.Properties().constFind(key);
                if (found == manager.Properties().constEnd()) continue;
                text = *found;
                break;
            }
        }
        if (text != current) setUiText(id, text);
    }
}

} // namespace

LanguageController::LanguageController(SheetHost& host, QWidget* window, QMenu* menu)
    : FHost(host), FMenu(menu), FLang(new TLangController(window, QStringLiteral("TfrmVexal"))) {
    FLang->setObjectName(QStringLiteral("langController"));
    FLang->OnInitLangManager = [this] { FLang->DefaultLangCode = AppOptions.LangCode; };
    FLang->OnBeforeLangChange = [] {
        LoadDialogTexts();
        LangManager().LoadLangConsts();
        loadUiTexts();
    };
    FLang->OnLanguageChanged = [this] { languageChanged(); };
    FLang->OnError = [this] {
        FHost.dialogs().message(QMessageBox::Warning, QString(), FLang->LastError(),
                                QMessageBox::Ok);
    };
}

// Without any language file (a data folder copied in part) the English
// texts compiled in stay, and the menu offers nothing; a warning at every
// start would only stand in the way.
void LanguageController::start() {
    if (FLang->LanguagesCount() > 0) FLang->Loaded();
    rebuildMenu();
}

void LanguageController::rebuildMenu() {
    for (QAction* item : FMenu->actions())
        delete item;
    delete FGroup;
    FGroup = new QActionGroup(FMenu->parent());
    FLang->RefreshLanguages();
    for (int i = 0; i < FLang->LanguagesCount(); ++i) {
        const QString code = FLang->LanguageCodes(i);
        QAction* item = FMenu->addAction(FLang->LanguageNames(i));
        item->setObjectName(QStringLiteral("miLanguage_") + code);
        item->setData(code);
        item->setToolTip(code);
        item->setStatusTip(code);
        item->setCheckable(true);
        item->setChecked(code.compare(FLang->LanguageCode(), Qt::CaseInsensitive) == 0);
        FGroup->addAction(item);
        QObject::connect(item, &QAction::triggered, FMenu, [this, code] { setLanguage(code); });
    }
    FMenu->setEnabled(!FMenu->actions().isEmpty());
}

void LanguageController::setLanguage(const QString& code) {
    FLang->SetLanguageCode(code);
}

QString LanguageController::language() const {
    return FLang->LanguageCode();
}

void LanguageController::languageChanged() {
    const QString code = FLang->LanguageCode();
    if (FGroup)
        for (QAction* item : FGroup->actions())
            item->setChecked(item->data().toString().compare(code, Qt::CaseInsensitive) == 0);
    AppOptions.LangCode = code;
    if (onChanged) onChanged();
}
