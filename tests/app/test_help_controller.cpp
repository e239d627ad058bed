#include "core/settings/app_options.h"
#include "panels/help_controller.h"
#include "panels/library_panel.h"
#include "support_sheet_host.h"
#include "support_window.h"

#include <QAction>
#include <QTextBlock>
#include <QUrl>

namespace {

// The help and library folders of a program folder, without the window;
// the library panel stays hidden until the help asks for it.
class HelpControllerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host.setSheets({{"Sheet 1", {"median(1, 2)", "nothingknown"}}});
        library = new LibraryPanel(host, &host.page());
        library->hide();
        help = std::make_unique<HelpController>(host, *library);
        help->onLoadLibrary = [this] { EXPECT_TRUE(library->build().isEmpty()); };
        host.Dialogs.openUrl = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        QObject::connect(host.addCommand("acSuggest"), &QAction::triggered,
                         [this] { ++libraryShown; });
        host.page().show();
    }
    void caretAt(int line, int column) {
        QTextCursor cursor(host.editor().document()->findBlockByNumber(line));
        cursor.setPosition(cursor.position() + column);
        host.editor().setTextCursor(cursor);
    }

    TestSheetHost host;
    LibraryPanel* library = nullptr;
    std::unique_ptr<HelpController> help;
    QStringList opened;
    int libraryShown = 0;
};

// A function's page by the name before "("; a name without a page or a
// text opens the library instead.
TEST_F(HelpControllerTest, F1OpensThePageOfTheNameAtTheCaretOrTheLibrary) {
    const QString folder = QUrl::fromLocalFile(AppOptions.FolderHelp).toString();
    caretAt(0, 2);
    help->showContextHelp();
    EXPECT_EQ(opened, QStringList({folder + "median.en.html"}));
    EXPECT_EQ(libraryShown, 0);

    caretAt(1, 3);
    help->showContextHelp();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(libraryShown, 1);

    EXPECT_EQ(HelpController::helpPageFor("payment", "finance"),
              AppOptions.FolderHelp + "finance.en.html#payment");
    EXPECT_EQ(HelpController::helpPageFor("nothingknown", ""), "");
}

} // namespace
