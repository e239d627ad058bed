/*
 * Builds the Settings menu and keeps it in step with AppOptions. Check items made by optionItem
 * are bound to a bool in AppOptions and recorded in FOptionItems. Radio submenus keep an int tag
 * in each action's data: a click reads the tag back into the option, and checkTagged matches it
 * when refreshSettingsItems runs as the menu opens. createSettingsMenu must run first, because the
 * refresh uses the submenus and items it stores. Most changes that alter results end in
 * recalcWithoutModifying.
 */
#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "core/money/currency_library.h"
#include "core/money/unit_library.h"
#include "core/settings/skin.h"
#include "panels/named_items.h"
#include "panels/sheet_tabs_controller.h"
#include "panels/status_bar_controller.h"
#include "panels/toolbar_controller.h"
#include "panels/toolbar_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// The tag travels in the action's data; the group makes the submenu's items exclusive.
QAction* radioItem(QMenu* menu, const QString& id, QActionGroup* group, int tag) {
    QAction* item = addCheckItem(menu, id);
    item->setData(tag);
    group->addAction(item);
    return item;
}

// Checks the item of a radio submenu whose tag is the value.
void checkTagged(QMenu* menu, int value) {
    // Non-checkable entries in the submenu are skipped.
    for (QAction* item : menu->actions())
        if (item->isCheckable()) item->setChecked(item->data().toInt() == value);
}

} // namespace

// A check item bound to an option: the click toggles it and runs the
// consequence; the menu refresh shows its value.
QAction* TfrmVexal::optionItem(QMenu* menu, const QString& id, bool& option,
                               std::function<void()> then) {
    QAction* item = addCheckItem(menu, id);
    // The lambda holds a reference to the bool, so the option must outlive the action; every call
    // here passes a member of AppOptions.
    connect(item, &QAction::triggered, this, [&option, then = std::move(then)] {
        // The option is toggled from its own value, not from the action's checked state; the next
        // refresh sets the checkmark from the option.
        option = !option;
        if (then) then();
    });
    // Recorded so that refreshSettingsItems can show each bound value.
    FOptionItems.emplace_back(item, &option);
    return item;
}

// The View menu's switches of the sheet page.
void TfrmVexal::addViewSwitches(QMenu* menu) {
    optionItem(menu, QStringLiteral("miShowTabs"), AppOptions.ShowTabs,
               [this] { FSheetTabs->updateVisibility(); });
    optionItem(menu, QStringLiteral("miShowSingleSheet"), AppOptions.ShowSingleSheet,
               [this] { FSheetTabs->updateVisibility(); });
    optionItem(menu, QStringLiteral("miShowPageDots"), AppOptions.ShowPageDots,
               [this] { UpdatePageDotsVisibility(); });
    // No consequence is passed, so the click only toggles the stored value.
    optionItem(menu, QStringLiteral("miHomePageOnStart"), AppOptions.HomePageOnStart);
    optionItem(menu, QStringLiteral("miShowLineDependencies"), AppOptions.ShowLineDependencies,
               [this] {
                   // The editor look is applied before the recalculation, so the dependency
                   // display and the results match.
                   applyEditorLook(false);
                   recalcWithoutModifying();
               });
}

QMenu* TfrmVexal::createSettingsMenu() {
    auto* menu = newMenu(QStringLiteral("miSettings"), this);
    miSkin = addSubmenu(menu, QStringLiteral("miSkin"));
    FSkinGroup = new QActionGroup(this);
    miPrintSkin = addSubmenu(menu, QStringLiteral("miPrintSkin"));
    FPrintSkinGroup = new QActionGroup(this);
    miLanguage = addSubmenu(menu, QStringLiteral("miLanguage"));
    miLanguage->setEnabled(false);
    menu->addSeparator();

    QMenu* decimal = addSubmenu(menu, QStringLiteral("miDecimalSeparator"));
    auto* decimalGroup = new QActionGroup(this);
    // The tag is the character code itself; a click turns it back with QChar, so the comma item's
    // 44 gives ','.
    miDecimalDot = radioItem(decimal, QStringLiteral("miDecimalDot"), decimalGroup, '.');
    miDecimalComma = radioItem(decimal, QStringLiteral("miDecimalComma"), decimalGroup, ',');
    // Connected only after both items exist, because the loop covers the submenu's actions as they
    // are at this point.
    for (QAction* item : decimal->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            setSeparators(QChar(item->data().toInt()),
                          AppOptions.RegionalSettings.ThousandSeparator);
        });
    miThousandsSep = addSubmenu(menu, QStringLiteral("miThousandsSep"));
    auto* thousandsGroup = new QActionGroup(this);
    // Tag 0 becomes a null QChar, which the refresh recognises with isNull.
    radioItem(miThousandsSep, QStringLiteral("miThousandsNone"), thousandsGroup, 0);
    radioItem(miThousandsSep, QStringLiteral("miThousandsSpace"), thousandsGroup, ' ');
    radioItem(miThousandsSep, QStringLiteral("miThousandsComma"), thousandsGroup, ',');
    radioItem(miThousandsSep, QStringLiteral("miThousandsDot"), thousandsGroup, '.');
    // A choice equal to the decimal separator is refused by setSeparators. The group still checks
    // the clicked item until the menu's next refresh restores the stored value.
    for (QAction* item : miThousandsSep->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            setSeparators(AppOptions.RegionalSettings.DecimalSeparator,
                          QChar(item->data().toInt()));
        });

    miRounding = addSubmenu(menu, QStringLiteral("miRounding"));
    auto* roundingGroup = new QActionGroup(this);
    // Tags 1 to 6 are the place counts and are cast to TRoundingKind on click, like the named
    // kinds.
    radioItem(miRounding, QStringLiteral("miRoundingNone"), roundingGroup, rkNoRounding);
    // One caption per count, so each language writes its own plural.
    for (int places = 1; places <= 6; ++places)
        radioItem(miRounding, QStringLiteral("miRounding%1").arg(places), roundingGroup, places);
    radioItem(miRounding, QStringLiteral("miRoundingIntegers"), roundingGroup, rkIntegers);
    radioItem(miRounding, QStringLiteral("miRoundingThousands"), roundingGroup, rkThousands);
    radioItem(miRounding, QStringLiteral("miRoundingMillions"), roundingGroup, rkMillions);
    radioItem(miRounding, QStringLiteral("miRoundingBillions"), roundingGroup, rkBillions);
    for (QAction* item : miRounding->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            AppOptions.RoundingKind = TRoundingKind(item->data().toInt());
            recalcWithoutModifying();
        });
    // One recalculation lambda is shared by the options that change only how results are produced.
    const auto recalc = [this] { recalcWithoutModifying(); };
    optionItem(menu, QStringLiteral("miENotation"), AppOptions.ENotation, recalc);
    menu->addSeparator();

    miAutoCalcDelay = addItem(menu, QStringLiteral("miAutoCalcDelay"));
    connect(miAutoCalcDelay, &QAction::triggered, this, [this] { miAutoCalcDelayClick(); });
    optionItem(menu, QStringLiteral("miAutoSrcFormat"), AppOptions.AutoSrcFormat, recalc);
    optionItem(menu, QStringLiteral("miUsePasteCorrections"), AppOptions.UsePasteCorrections);
    optionItem(menu, QStringLiteral("miCheckPastedCurrSymb"), AppOptions.CheckPastedCurrSymb);
    // The loader function is passed in, so one handler serves both units and currencies.
    optionItem(menu, QStringLiteral("miUseUnits"), AppOptions.UseUnits,
               [this] { libraryChanged(LoadUnits); });
    optionItem(menu, QStringLiteral("miUseCurrencies"), AppOptions.UseCurrencies,
               [this] { libraryChanged(LoadCurrencies); });
    optionItem(menu, QStringLiteral("miUseEmoticons"), AppOptions.UseEmoticons, recalc);
    menu->addSeparator();

    miAddUSEsDest = addSubmenu(menu, QStringLiteral("miAddUSEsDest"));
    auto* destinationGroup = new QActionGroup(this);
    radioItem(miAddUSEsDest, QStringLiteral("miAddUSEsDest0"), destinationGroup, audPreviousLine);
    radioItem(miAddUSEsDest, QStringLiteral("miAddUSEsDest1"), destinationGroup, audTopOfSheet);
    radioItem(miAddUSEsDest, QStringLiteral("miAddUSEsDest2"), destinationGroup, audBottomOfHidden);
    radioItem(miAddUSEsDest, QStringLiteral("miAddUSEsDest3"), destinationGroup, audTopOfHidden);
    // The destination is only stored; nothing is recalculated.
    for (QAction* item : miAddUSEsDest->actions())
        connect(item, &QAction::triggered, this,
                [item] { AppOptions.AddUSEsDest = TAddUSEsDestination(item->data().toInt()); });

    menu->addAction(action("miShowHiddenSheets"));
    optionItem(menu, QStringLiteral("miSkipHomePageFromTab"), AppOptions.SkipHomePageFromTab);
    optionItem(menu, QStringLiteral("miOpenAtCursorInNewWindow"),
               AppOptions.OpenAtCursorInNewWindow);
    // The library panel is not part of this window yet: the switch is kept
    // for when it is.
    optionItem(menu, QStringLiteral("miLibraryAsMenu"), AppOptions.LibraryAsMenu);
    optionItem(menu, QStringLiteral("miCheckUpdatesOnStart"), AppOptions.CheckUpdatesOnStart);
    optionItem(menu, QStringLiteral("miPrintToPDF"), AppOptions.PrintToPDF);
    miButtonsAppearance = addSubmenu(menu, QStringLiteral("miButtonsAppearance"));
    auto* appearanceGroup = new QActionGroup(this);
    radioItem(miButtonsAppearance, QStringLiteral("miButtonsLighter"), appearanceGroup, 1);
    radioItem(miButtonsAppearance, QStringLiteral("miButtonsNormal"), appearanceGroup, 0);
    radioItem(miButtonsAppearance, QStringLiteral("miButtonsDarker"), appearanceGroup, -1);
    // Tags 1, 0 and -1 go straight into ButtonsPnlClr, and the toolbar is rebuilt to show the new
    // shade.
    for (QAction* item : miButtonsAppearance->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            AppOptions.ButtonsPnlClr = item->data().toInt();
            FToolbar->rebuild();
        });
    menu->addSeparator();
    miUseMainMenu = optionItem(menu, QStringLiteral("miUseMainMenu"), AppOptions.UseMainMenu,
                               [this] { ApplyMainMenu(); });
    return menu;
}

// The menu shows the current values each time it opens.
void TfrmVexal::refreshSettingsItems() {
    for (const auto& [item, option] : FOptionItems)
        item->setChecked(*option);
    FStatus->refreshRefDateItem();
    updateSheetCommands();
    checkTagged(miRounding, AppOptions.RoundingKind);
    checkTagged(miAddUSEsDest, AppOptions.AddUSEsDest);
    const int delay = AppOptions.AutoCalcInterval;
    // The delay is shown in the caption, for example "  [200ms]", or "  [ENTER]" for 0.
    miAutoCalcDelay->setText(
        captionOf(QStringLiteral("miAutoCalcDelay")) +
        (delay == 0 ? QStringLiteral("  [ENTER]") : QStringLiteral("  [%1ms]").arg(delay)));
    const TFormatSettings& rs = AppOptions.RegionalSettings;
    (rs.DecimalSeparator == QChar(',') ? miDecimalComma : miDecimalDot)->setChecked(true);
    const QChar thousands = rs.ThousandSeparator;
    // A null, space or comma separator checks its own item by its code. Any other character, an
    // apostrophe for example, checks the dot item.
    checkTagged(miThousandsSep,
                thousands.isNull() || thousands == QChar(' ') || thousands == QChar(',')
                    ? thousands.unicode()
                    : '.');
    const int appearance = AppOptions.ButtonsPnlClr;
    // Values other than 1 and -1 show Normal checked.
    checkTagged(miButtonsAppearance, appearance == 1 || appearance == -1 ? appearance : 0);
    // The skin submenus are rebuilt on each opening, so they list the skins that ListSkins finds
    // at that moment.
    rebuildSkinMenu();
    rebuildPrintSkinMenu();
}

void TfrmVexal::rebuildPrintSkinMenu() {
    miPrintSkin->clear();
    QStringList names;
    ListSkins(names);
    for (const QString& name : names) {
        QAction* item = miPrintSkin->addAction(name);
        item->setCheckable(true);
        FPrintSkinGroup->addAction(item);
        // The stored print skin is matched by name.
        item->setChecked(name == AppOptions.printSkin);
        // The name is captured by value, so each item keeps its own skin name after the loop ends.
        connect(item, &QAction::triggered, this, [name] { AppOptions.printSkin = name; });
    }
}

// The two separators never become the same character.
void TfrmVexal::setSeparators(QChar decimal, QChar thousands) {
    // For example, decimal ',' with thousands ',' changes nothing and skips the recalculation.
    if (decimal == thousands) return;
    AppOptions.RegionalSettings.DecimalSeparator = decimal;
    AppOptions.RegionalSettings.ThousandSeparator = thousands;
    recalcWithoutModifying();
}

// A delay at or below the caret timer's 50 ms would cut the pause short:
// it becomes 60; 0 means only Enter calculates; 10 s at most.
void TfrmVexal::miAutoCalcDelayClick() {
    bool ok = false;
    const QString text = Dialogs.input(
        applicationTitle(), captionOf(QStringLiteral("miAutoCalcDelay")) + QStringLiteral(" [ms]:"),
        QString::number(AppOptions.AutoCalcInterval), ok);
    // Cancelling the dialog keeps the current delay.
    if (!ok) return;
    bool isNumber = false;
    int delay = text.trimmed().toInt(&isNumber);
    // Input that is not a whole number falls back to 200.
    if (!isNumber) delay = 200;
    // With a caret timer interval of 50: 30 becomes 60, 0 stays 0, and a negative value also
    // becomes 0.
    if (delay <= tmrSelection->interval()) delay = delay > 0 ? 60 : 0;
    // A larger value such as 25000 is capped to 10000 before it is stored and handed to FRecalc.
    delay = std::min(delay, 10000);
    AppOptions.AutoCalcInterval = delay;
    FRecalc->setDelay(delay);
}

// Units or currencies switched on or off: the library is read again and
// every sheet up to the shown one is calculated with it.
void TfrmVexal::libraryChanged(void (*reload)()) {
    // The library is reloaded before the mode is set and the recalculation runs, so the new unit
    // or currency list is what the calculation reads.
    reload();
    AppOptions._SuggestionLoaded = false;
    FRecalc->setMode(rmAllSheetsToCurrent);
    recalcWithoutModifying();
}
