#include "panels/rates_controller.h"
#include "support_sheet_host.h"

namespace {

class RatesCommandsTest : public PartTest {
protected:
    void SetUp() override {
        PartTest::SetUp();
        host.Dialogs.message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                      QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Ok;
        };
    }

    RatesController rates{host};
    QStringList messages;
};

// Refreshing the stored rates takes the editor's text into the document,
// calculates every sheet without it counting as an edit, and marks the
// document changed; from the home page it does nothing.
TEST_F(RatesCommandsTest, RefreshingCalculatesEverySheetAndMarksTheDocumentChanged) {
    host.setSheets({{"One", {"1 + 1"}}, {"Two", {"2"}}});
    host.editor().setPlainText("1 + 2");
    rates.refreshStored();
    EXPECT_EQ(host.document().GetSheet(0)->lines(), QStringList({"1 + 2"}));
    EXPECT_EQ(host.recalculations,
              (std::vector<std::pair<SheetHost::Recalc, bool>>{{SheetHost::Recalc::All, false}}));
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(messages, QStringList({"Stored rates refreshed: 0 amounts changed."}));

    host.setSheets({});
    host.modified = false;
    rates.refreshStored();
    EXPECT_FALSE(host.modified);
    EXPECT_EQ(messages.size(), 1);
}

} // namespace
