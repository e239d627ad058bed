/*
 * Checks that items of the Settings and View menus change the application options, apply them at
 * once to the shown results or the bars, and show the current option as a check mark or caption.
 * Each test triggers actions found by caption, then reads AppOptions, the editor's results or the
 * window's parts. Before comparing marks it fires the main menu's aboutToShow, since the menu
 * takes its marks and captions from the options when it opens. Answers to input dialogs are queued
 * with answerInputDialog before the action that opens the dialog. Display settings are expected to
 * leave the document unmodified.
 */
#include "../core/qt_print.h"
#include "core/settings/app_options.h"
#include "support_dialogs.h"
#include "support_window.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTest>

namespace {

class SettingsTest : public WindowTest {
protected:
    // Opens the main menu's refresh as opening the menu does.
    void refreshMenu() { emit part<QMenu>("pumMain")->aboutToShow(); }
    // Looks for the item with that caption in the Settings menu or in its named submenu; a missing
    // item or submenu is recorded as a failure naming it, and the result is null.
    QAction* settingsItem(const QString& caption, const QString& submenu = QString()) {
        QMenu* menu = part<QMenu>("miSettings");
        if (!submenu.isEmpty()) {
            QAction* sub = findMenuItem(menu, submenu);
            EXPECT_TRUE(sub && sub->menu()) << submenu.toStdString();
            if (!sub || !sub->menu()) return nullptr;
            menu = sub->menu();
        }
        QAction* item = findMenuItem(menu, caption);
        // EXPECT rather than ASSERT, since a gtest ASSERT can only return from a function
        // returning void.
        EXPECT_TRUE(item) << caption.toStdString();
        return item;
    }
    QAction* viewItem(const QString& caption) {
        return findMenuItem(part<QMenu>("miView"), caption);
    }
    // The result of a line without its indicator and alignment blanks.
    QString result(int line) {
        // section keeps the field after the first tab, and mid drops as many characters as the
        // result indicator has before the blanks are trimmed.
        return editor().lineText(line).section('\t', 1).mid(AppOptions.ResultInd.size()).trimmed();
    }
};

// Display settings recalculate the shown sheet at once, without marking
// the document modified.
TEST_F(SettingsTest, RoundingAndNotationChangeTheShownResults) {
    startWithLines({"2/3", "1500000"});
    ASSERT_TRUE(waitUntilIdle());
    // Default two-place rounding shows 2/3 as 0.67; four places show 0.6667.
    EXPECT_EQ(result(0), "0.67");
    settingsItem("4 decimal places", "Rounding")->trigger();
    EXPECT_EQ(AppOptions.RoundingKind, rkDecimal4);
    EXPECT_EQ(result(0), "0.6667");
    settingsItem("No rounding", "Rounding")->trigger();
    settingsItem("Scientific notation")->trigger();
    EXPECT_TRUE(AppOptions.ENotation);
    EXPECT_TRUE(result(1).contains('E', Qt::CaseInsensitive)) << result(1).toStdString();
    // Changing the display only recalculates, so the document stays unmodified.
    EXPECT_FALSE(window->Modified());
    // Check marks are compared only after the refresh, which sets them from the options.
    refreshMenu();
    EXPECT_TRUE(settingsItem("No rounding", "Rounding")->isChecked());
    EXPECT_TRUE(settingsItem("Scientific notation")->isChecked());
}

// The decimal and the thousands separator never become the same.
TEST_F(SettingsTest, SeparatorsThatWouldClashAreIgnored) {
    // The options file sets the comma as thousands separator before the window starts.
    loadOptions({"[viewing]", "thousandsSep=,"});
    startWithLines({"1234.5"});
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(AppOptions.RegionalSettings.ThousandSeparator, QChar(','));
    // A comma decimal separator would clash with the comma thousands separator, so the choice is
    // ignored and the dot stays.
    settingsItem(",  (comma)", "Decimal separator")->trigger();
    EXPECT_EQ(AppOptions.RegionalSettings.DecimalSeparator, QChar('.'));
    refreshMenu();
    EXPECT_TRUE(settingsItem(".  (dot)", "Decimal separator")->isChecked());

    // With the space as thousands separator the comma is free, and 1234.5 shows grouped, with two
    // decimals, as "1 234,50".
    settingsItem("Space", "Thousands separator")->trigger();
    settingsItem(",  (comma)", "Decimal separator")->trigger();
    EXPECT_EQ(AppOptions.RegionalSettings.DecimalSeparator, QChar(','));
    EXPECT_EQ(result(0), "1 234,50");
    refreshMenu();
    EXPECT_TRUE(settingsItem("Space", "Thousands separator")->isChecked());
}

TEST_F(SettingsTest, TheAutoCalculationDelayKeepsItsLimits) {
    struct Case {
        const char* typed;
        int stored;
        const char* caption;
    };
    // 30 is stored as 60 while 51 is kept as typed; 0 is kept and captioned ENTER; 20000 is cut to
    // 10000; text that is not a number gives 200. The "abc" case follows the 10000 one, so an
    // unreadable answer does not keep the previous value.
    const Case cases[] = {
        {"30", 60, "Auto-calculation delay  [60ms]"},
        {"0", 0, "Auto-calculation delay  [ENTER]"},
        {"20000", 10000, "Auto-calculation delay  [10000ms]"},
        {"abc", 200, "Auto-calculation delay  [200ms]"},
        {"51", 51, "Auto-calculation delay  [51ms]"},
    };
    startWithLines({"1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The answer is queued before the trigger because the dialog runs inside the trigger.
        answerInputDialog(c.typed);
        settingsItem("Auto-calculation delay")->trigger();
        EXPECT_EQ(lastDialogPrompt(), "Auto-calculation delay [ms]:");
        EXPECT_EQ(AppOptions.AutoCalcInterval, c.stored);
        // The recalculation takes the new delay at once, not just the stored option.
        EXPECT_EQ(window->Recalc().currentDelay(), c.stored);
        refreshMenu();
        EXPECT_EQ(settingsItem("Auto-calculation delay")->text(), c.caption);
    }
}

TEST_F(SettingsTest, SwitchingUnitsOffReloadsTheLibraryAndRecalculates) {
    // Units are switched on in the options file, so "2 km in m" is calculated without an error
    // mark.
    loadOptions({"[misc]", "useUnits=1"});
    startWithLines({"2 km in m"});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(result(0).contains('!')) << result(0).toStdString();
    settingsItem("Recognize units")->trigger();
    EXPECT_FALSE(AppOptions.UseUnits);
    // With units off, the same line shows an error marked by "!"; switching them back on
    // recalculates it cleanly.
    EXPECT_TRUE(result(0).contains('!')) << result(0).toStdString();
    settingsItem("Recognize units")->trigger();
    EXPECT_FALSE(result(0).contains('!')) << result(0).toStdString();
    EXPECT_FALSE(window->Modified());
}

TEST_F(SettingsTest, ViewSwitchesShowAndHideTheBars) {
    startWithLines({"1"});
    // A document with one sheet shows no tab bar until "Show single sheet" is on.
    EXPECT_FALSE(part("pTabBar")->isVisible());
    viewItem("Show single sheet")->trigger();
    EXPECT_TRUE(AppOptions.ShowSingleSheet);
    EXPECT_TRUE(part("pTabBar")->isVisible());
    viewItem("Show tabs")->trigger();
    EXPECT_FALSE(part("pTabBar")->isVisible());
    // Turning the tabs off leaves the page dots, which have their own switch.
    EXPECT_TRUE(part("pPageDots")->isVisible());
    viewItem("Show page dots")->trigger();
    EXPECT_FALSE(part("pPageDots")->isVisible());
    refreshMenu();
    EXPECT_FALSE(viewItem("Show tabs")->isChecked());
    EXPECT_TRUE(viewItem("Show single sheet")->isChecked());
    EXPECT_FALSE(viewItem("Show page dots")->isChecked());
}

// Items whose features come later keep their option; the menu shows the
// options as they are when it opens.
TEST_F(SettingsTest, CheckItemsStoreTheirOptions) {
    startWithLines({"1"});
    const std::pair<const char*, bool*> items[] = {
        {"Skip home page from TABs", &AppOptions.SkipHomePageFromTab},
        {"Open file at cursor in a new window", &AppOptions.OpenAtCursorInNewWindow},
        {"Library as a menu", &AppOptions.LibraryAsMenu},
        {"Check updates on start", &AppOptions.CheckUpdatesOnStart},
        {"Print to PDF", &AppOptions.PrintToPDF},
        {"Recognize emoticons", &AppOptions.UseEmoticons},
        {"Check syntax of pasted numbers", &AppOptions.UsePasteCorrections},
    };
    // Each item must flip its option; the option is then set back directly, so the check mark
    // after the refresh reflects the options and not the last click.
    for (const auto& [caption, option] : items) {
        SCOPED_TRACE(caption);
        const bool before = *option;
        settingsItem(caption)->trigger();
        EXPECT_EQ(*option, !before);
        *option = before;
        refreshMenu();
        EXPECT_EQ(settingsItem(caption)->isChecked(), before);
    }
    settingsItem("Top of the sheet", "Destination of used files")->trigger();
    EXPECT_EQ(AppOptions.AddUSEsDest, audTopOfSheet);
    settingsItem("Darker", "Toolbar appearance")->trigger();
    // "Darker" stores -1; the option is then set to 7 directly, and after the refresh "Normal" is
    // the checked item.
    EXPECT_EQ(AppOptions.ButtonsPnlClr, -1);
    AppOptions.ButtonsPnlClr = 7;
    refreshMenu();
    EXPECT_TRUE(settingsItem("Normal", "Toolbar appearance")->isChecked());
}

TEST_F(SettingsTest, SkinMenusListTheSkinFiles) {
    startWithLines({"1"});
    refreshMenu();
    // The skin items come from the skin files in the test folder, and Dark is checked at the
    // start.
    QAction* light = settingsItem("Light", "Skin");
    ASSERT_TRUE(light);
    EXPECT_TRUE(settingsItem("Dark", "Skin")->isChecked());
    light->trigger();
    EXPECT_EQ(AppOptions.Skin.Name, "Light");
    // The printing skin is a separate option: choosing it leaves the screen skin as it was.
    settingsItem("Dark", "Skin for printing")->trigger();
    EXPECT_EQ(AppOptions.printSkin, "Dark");
    EXPECT_EQ(AppOptions.Skin.Name, "Light");
    refreshMenu();
    EXPECT_TRUE(settingsItem("Dark", "Skin for printing")->isChecked());
    EXPECT_TRUE(settingsItem("Light", "Skin")->isChecked());
}

TEST_F(SettingsTest, WithoutSkinFilesBothSkinMenusAreEmpty) {
    // The skins folder is removed and the options are loaded again before the window starts, so
    // both menus are built with no files to list.
    QDir(folder.path() + "/skins").removeRecursively();
    loadOptions();
    startWithLines({"1"});
    refreshMenu();
    EXPECT_TRUE(findMenuItem(part<QMenu>("miSettings"), "Skin")->menu()->isEmpty());
    EXPECT_TRUE(findMenuItem(part<QMenu>("miSettings"), "Skin for printing")->menu()->isEmpty());
}

} // namespace
