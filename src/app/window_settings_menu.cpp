#include "app/vexal_window.h"
#include "core/currency_library.h"
#include "core/skin.h"
#include "core/unit_library.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>

namespace {

const QString applicationTitle = QStringLiteral("Vexal");

QAction* radioItem(QMenu* menu, const QString& caption, QActionGroup* group, int tag) {
    QAction* item = menu->addAction(caption);
    item->setCheckable(true);
    item->setData(tag);
    group->addAction(item);
    return item;
}

// Checks the item of a radio submenu whose tag is the value.
void checkTagged(QMenu* menu, int value) {
    for (QAction* item : menu->actions())
        if (item->isCheckable()) item->setChecked(item->data().toInt() == value);
}

} // namespace

// A check item bound to an option: the click toggles it and runs the
// consequence; the menu refresh shows its value.
QAction* TfrmVexal::optionItem(QMenu* menu, const QString& caption, bool& option,
                               std::function<void()> then) {
    QAction* item = menu->addAction(caption);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [&option, then = std::move(then)] {
        option = !option;
        if (then) then();
    });
    FOptionItems.emplace_back(item, &option);
    return item;
}

// The View menu's switches of the sheet page.
void TfrmVexal::addViewSwitches(QMenu* menu) {
    optionItem(menu, tr("Show tabs"), AppOptions.ShowTabs, [this] { UpdateTabBarVisibility(); });
    optionItem(menu, tr("Show single sheet"), AppOptions.ShowSingleSheet,
               [this] { UpdateTabBarVisibility(); });
    optionItem(menu, tr("Show page dots"), AppOptions.ShowPageDots,
               [this] { UpdatePageDotsVisibility(); });
    optionItem(menu, tr("Show home page on start"), AppOptions.HomePageOnStart);
}

QMenu* TfrmVexal::createSettingsMenu() {
    auto* menu = new QMenu(tr("Settings"), this);
    miSkin = menu->addMenu(tr("Skin"));
    FSkinGroup = new QActionGroup(this);
    miPrintSkin = menu->addMenu(tr("Skin for printing"));
    FPrintSkinGroup = new QActionGroup(this);
    miLanguage = menu->addMenu(tr("Language"));
    miLanguage->setEnabled(false);
    menu->addSeparator();

    QMenu* decimal = menu->addMenu(tr("Decimal separator"));
    auto* decimalGroup = new QActionGroup(this);
    miDecimalDot = radioItem(decimal, tr(".  (dot)"), decimalGroup, '.');
    miDecimalComma = radioItem(decimal, tr(",  (comma)"), decimalGroup, ',');
    for (QAction* item : decimal->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            setSeparators(QChar(item->data().toInt()),
                          AppOptions.RegionalSettings.ThousandSeparator);
        });
    miThousandsSep = menu->addMenu(tr("Thousands separator"));
    auto* thousandsGroup = new QActionGroup(this);
    radioItem(miThousandsSep, tr("None"), thousandsGroup, 0);
    radioItem(miThousandsSep, tr("Space"), thousandsGroup, ' ');
    radioItem(miThousandsSep, tr(",  (comma)"), thousandsGroup, ',');
    radioItem(miThousandsSep, tr(".  (dot)"), thousandsGroup, '.');
    for (QAction* item : miThousandsSep->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            setSeparators(AppOptions.RegionalSettings.DecimalSeparator,
                          QChar(item->data().toInt()));
        });

    miRounding = menu->addMenu(tr("Rounding"));
    auto* roundingGroup = new QActionGroup(this);
    radioItem(miRounding, tr("No rounding"), roundingGroup, rkNoRounding);
    for (int places = 1; places <= 6; ++places)
        radioItem(miRounding, tr("%1 decimal place").arg(places), roundingGroup, places);
    radioItem(miRounding, tr("Integers"), roundingGroup, rkIntegers);
    radioItem(miRounding, tr("Thousands"), roundingGroup, rkThousands);
    radioItem(miRounding, tr("Millions"), roundingGroup, rkMillions);
    radioItem(miRounding, tr("Billions"), roundingGroup, rkBillions);
    for (QAction* item : miRounding->actions())
        connect(item, &QAction::triggered, this, [this, item] {
            AppOptions.RoundingKind = TRoundingKind(item->data().toInt());
            recalcWithoutModifying();
        });
    const auto recalc = [this] { recalcWithoutModifying(); };
    optionItem(menu, tr("Scientific notation"), AppOptions.ENotation, recalc);
    menu->addSeparator();

    miAutoCalcDelay = menu->addAction(tr("Auto-calculation delay"));
    miAutoCalcDelay->setStatusTip(tr("Auto-calculation delay"));
    connect(miAutoCalcDelay, &QAction::triggered, this, [this] { miAutoCalcDelayClick(); });
    optionItem(menu, tr("Automatic formatting"), AppOptions.AutoSrcFormat, recalc);
    optionItem(menu, tr("Check syntax of pasted numbers"), AppOptions.UsePasteCorrections);
    optionItem(menu, tr("Check pasted currency symbols"), AppOptions.CheckPastedCurrSymb);
    optionItem(menu, tr("Recognize units"), AppOptions.UseUnits,
               [this] { libraryChanged(LoadUnits); });
    optionItem(menu, tr("Recognize currencies"), AppOptions.UseCurrencies,
               [this] { libraryChanged(LoadCurrencies); });
    optionItem(menu, tr("Recognize emoticons"), AppOptions.UseEmoticons, recalc);
    menu->addSeparator();

    miAddUSEsDest = menu->addMenu(tr("Destination of used files"));
    auto* destinationGroup = new QActionGroup(this);
    radioItem(miAddUSEsDest, tr("Previous line"), destinationGroup, audPreviousLine);
    radioItem(miAddUSEsDest, tr("Top of the sheet"), destinationGroup, audTopOfSheet);
    radioItem(miAddUSEsDest, tr("Bottom of hidden sheet"), destinationGroup, audBottomOfHidden);
    radioItem(miAddUSEsDest, tr("Top of hidden sheet"), destinationGroup, audTopOfHidden);
    for (QAction* item : miAddUSEsDest->actions())
        connect(item, &QAction::triggered, this,
                [item] { AppOptions.AddUSEsDest = TAddUSEsDestination(item->data().toInt()); });

    menu->addAction(miShowHiddenSheets);
    optionItem(menu, tr("Skip home page from TABs"), AppOptions.SkipHomePageFromTab);
    optionItem(menu, tr("Open file at cursor in a new window"), AppOptions.OpenAtCursorInNewWindow);
    // The library panel is not part of this window yet: the switch is kept
    // for when it is.
    optionItem(menu, tr("Library as a menu"), AppOptions.LibraryAsMenu);
    optionItem(menu, tr("Check updates on start"), AppOptions.CheckUpdatesOnStart);
    optionItem(menu, tr("Print to PDF"), AppOptions.PrintToPDF);
    miButtonsAppearance = menu->addMenu(tr("Toolbar appearance"));
    auto* appearanceGroup = new QActionGroup(this);
    radioItem(miButtonsAppearance, tr("Lighter"), appearanceGroup, 1);
    radioItem(miButtonsAppearance, tr("Normal"), appearanceGroup, 0);
    radioItem(miButtonsAppearance, tr("Darker"), appearanceGroup, -1);
    for (QAction* item : miButtonsAppearance->actions())
        connect(item, &QAction::triggered, this,
                [item] { AppOptions.ButtonsPnlClr = item->data().toInt(); });
    menu->addSeparator();
    miUseMainMenu =
        optionItem(menu, tr("Use main menu"), AppOptions.UseMainMenu, [this] { ApplyMainMenu(); });
    return menu;
}

// The menu shows the current values each time it opens.
void TfrmVexal::refreshSettingsItems() {
    for (const auto& [item, option] : FOptionItems)
        item->setChecked(*option);
    refreshRefDateItem();
    updateSheetActions();
    checkTagged(miRounding, AppOptions.RoundingKind);
    checkTagged(miAddUSEsDest, AppOptions.AddUSEsDest);
    const int delay = AppOptions.AutoCalcInterval;
    miAutoCalcDelay->setText(
        miAutoCalcDelay->statusTip() +
        (delay == 0 ? QStringLiteral("  [ENTER]") : QStringLiteral("  [%1ms]").arg(delay)));
    const TFormatSettings& rs = AppOptions.RegionalSettings;
    (rs.DecimalSeparator == QChar(',') ? miDecimalComma : miDecimalDot)->setChecked(true);
    const QChar thousands = rs.ThousandSeparator;
    checkTagged(miThousandsSep,
                thousands.isNull() || thousands == QChar(' ') || thousands == QChar(',')
                    ? thousands.unicode()
                    : '.');
    const int appearance = AppOptions.ButtonsPnlClr;
    checkTagged(miButtonsAppearance, appearance == 1 || appearance == -1 ? appearance : 0);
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
        item->setChecked(name == AppOptions.printSkin);
        connect(item, &QAction::triggered, this, [name] { AppOptions.printSkin = name; });
    }
}

// The two separators never become the same character.
void TfrmVexal::setSeparators(QChar decimal, QChar thousands) {
    if (decimal == thousands) return;
    AppOptions.RegionalSettings.DecimalSeparator = decimal;
    AppOptions.RegionalSettings.ThousandSeparator = thousands;
    recalcWithoutModifying();
}

// A delay at or below the caret timer's 50 ms would cut the pause short:
// it becomes 60; 0 means only Enter calculates; 10 s at most.
void TfrmVexal::miAutoCalcDelayClick() {
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, applicationTitle, miAutoCalcDelay->statusTip() + QStringLiteral(" [ms]:"),
        QLineEdit::Normal, QString::number(AppOptions.AutoCalcInterval), &ok);
    if (!ok) return;
    bool isNumber = false;
    int delay = text.trimmed().toInt(&isNumber);
    if (!isNumber) delay = 200;
    if (delay <= tmrSelection->interval()) delay = delay > 0 ? 60 : 0;
    delay = std::min(delay, 10000);
    AppOptions.AutoCalcInterval = delay;
    tmrChange->setInterval(delay);
}

// Units or currencies switched on or off: the library is read again and
// every sheet up to the shown one is calculated with it.
void TfrmVexal::libraryChanged(void (*reload)()) {
    reload();
    AppOptions._SuggestionLoaded = false;
    FRecalcMode = rmAllSheetsToCurrent;
    recalcWithoutModifying();
}
