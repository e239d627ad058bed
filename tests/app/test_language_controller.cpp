#include "core/settings/app_options.h"
#include "panels/language_controller.h"
#include "panels/ui_texts.h"
#include "support_sheet_host.h"
#include "support_window.h"

#include <QAction>
#include <QMenu>

namespace {

// The language files of a program folder, without the window: a page with
// one named menu stands in for the parts the language files name.
class LanguageControllerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        auto* file = new QMenu(QStringLiteral("File"), &host.page());
        file->setObjectName(QStringLiteral("miFile"));
        menu = new QMenu(&host.page());
        language = std::make_unique<LanguageController>(host, &host.page(), menu);
        language->onChanged = [this] { ++changes; };
        language->start();
        host.Dialogs.message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                      QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Ok;
        };
    }

    QAction* item(const char* code) {
        return menu->findChild<QAction*>(QStringLiteral("miLanguage_") + QLatin1String(code));
    }
    QString fileMenuTitle() { return host.page().findChild<QMenu*>("miFile")->title(); }

    TestSheetHost host;
    QMenu* menu = nullptr;
    std::unique_ptr<LanguageController> language;
    int changes = 0;
    QStringList messages;
};

// One checked item per language file; choosing one translates the named
// parts and the texts read by id, and is kept in the settings.
TEST_F(LanguageControllerTest, TheMenuOffersTheLanguagesAndSwitchesBetweenThem) {
    ASSERT_TRUE(item("en") && item("de") && item("cs"));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(item("en")->isChecked());
    EXPECT_EQ(language->language(), "en");

    const int before = changes;
    item("de")->trigger();
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(language->language(), "de");
    EXPECT_EQ(AppOptions.LangCode, "de");
    EXPECT_TRUE(item("de")->isChecked());
    EXPECT_FALSE(item("en")->isChecked());
    EXPECT_EQ(fileMenuTitle(), "Datei");
    EXPECT_EQ(uiText("lbFind.Caption"), "Suchen nach:");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LanguageControllerTest, AMissingLanguageIsSaidAndTheCurrentOneStays) {
    item("de")->trigger();
    language->setLanguage("xx");
    EXPECT_EQ(messages, QStringList({"Language not found (xx)"}));
    EXPECT_EQ(AppOptions.LangCode, "de");
    EXPECT_EQ(fileMenuTitle(), "Datei");
}

} // namespace
