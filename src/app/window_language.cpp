// The interface language: the controller of the window, the "Language"
// submenu, and what a change of language recalculates and rebuilds.
#include "app/vexal_window.h"
#include "core/app_options.h"
#include "core/lang_manager.h"
#include "panels/find_bar.h"
#include "panels/find_controller.h"
#include "panels/lang_controller.h"
#include "panels/lang_dialogs.h"
#include "panels/ui_texts.h"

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

void TfrmVexal::createLanguageController() {
    FLang = new TLangController(this, QStringLiteral("TfrmVexal"));
    FLang->OnInitLangManager = [this] { FLang->DefaultLangCode = AppOptions.LangCode; };
    FLang->OnBeforeLangChange = [] {
        LoadDialogTexts();
        LangManager().LoadLangConsts();
        loadUiTexts();
    };
    FLang->OnLanguageChanged = [this] { languageChanged(); };
    FLang->OnError = [this] {
        Dialogs.message(QMessageBox::Warning, QString(), FLang->LastError(), QMessageBox::Ok);
    };
    // Without any language file (a data folder copied in part) the English
    // texts compiled in stay, and the menu offers nothing; a warning at
    // every start would only stand in the way.
    if (FLang->LanguagesCount() > 0) FLang->Loaded();
    rebuildLanguageMenu();
}

// One radio item per language found, captioned with its name, its code as
// the hint; the current one checked.
void TfrmVexal::rebuildLanguageMenu() {
    for (QAction* item : miLanguage->actions())
        delete item;
    delete FLanguageGroup;
    FLanguageGroup = new QActionGroup(this);
    FLang->RefreshLanguages();
    for (int i = 0; i < FLang->LanguagesCount(); ++i) {
        const QString code = FLang->LanguageCodes(i);
        QAction* item = miLanguage->addAction(FLang->LanguageNames(i));
        item->setObjectName(QStringLiteral("miLanguage_") + code);
        item->setData(code);
        item->setToolTip(code);
        item->setStatusTip(code);
        item->setCheckable(true);
        item->setChecked(code.compare(FLang->LanguageCode(), Qt::CaseInsensitive) == 0);
        FLanguageGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, code] { SetInterfaceLanguage(code); });
    }
    miLanguage->setEnabled(!miLanguage->actions().isEmpty());
}

void TfrmVexal::SetInterfaceLanguage(const QString& code) {
    FLang->SetLanguageCode(code);
}

QString TfrmVexal::InterfaceLanguage() const {
    return FLang->LanguageCode();
}

// Everything that shows language texts follows: the checked item, the
// stored code, the title, the library tree and the calculated sheets
// (total captions, chart texts).
void TfrmVexal::languageChanged() {
    const QString code = FLang->LanguageCode();
    if (FLanguageGroup)
        for (QAction* item : FLanguageGroup->actions())
            item->setChecked(item->data().toString().compare(code, Qt::CaseInsensitive) == 0);
    AppOptions.LangCode = code;
    UpdateWindowTitle();
    if (FFind) FFind->bar()->retranslate();
    if (!FLibrary) return;
    libraryStale();
    recalcWithoutModifying();
}
