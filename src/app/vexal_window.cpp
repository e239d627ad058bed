#include "app/vexal_window.h"

#include "app/window_host.h"
#include "core/base/core_info.h"
#include "core/money/curl_runner.h"
#include "panels/chart_commands.h"
#include "panels/completion_controller.h"
#include "panels/find_bar.h"
#include "panels/find_controller.h"
#include "panels/help_controller.h"
#include "panels/language_controller.h"
#include "panels/library_menu.h"
#include "panels/output_controller.h"
#include "panels/rates_controller.h"
#include "panels/sheet_tabs_controller.h"
#include "panels/status_bar_controller.h"
#include "panels/toolbar_controller.h"
#include "panels/toolbar_panel.h"
#include "panels/ui_texts.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>

namespace {

// The program's icon in every size made at build time.
QIcon applicationIcon() {
    QIcon icon;
    const QDir sizes(AppOptions.FolderData + QStringLiteral("icons/hicolor"));
    for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = sizes.filePath(size + QStringLiteral("/apps/vexal.png"));
        if (QFileInfo::exists(file)) icon.addFile(file);
    }
    return icon;
}

} // namespace

TfrmVexal::TfrmVexal(QWidget* parent) : QMainWindow(parent) {
    FormCreate();
}

TfrmVexal::~TfrmVexal() {
    FUpdates->stop();
    if (&host() == FHost.get()) setHost(nullptr);
    // The editor outlives the window's fields: closing the widgets moves
    // its focus, which must no longer reach the commands.
    reInput->onFocusIn = {};
    reInput->onFocusOut = {};
    reInput->onKeyDone = {};
    reInput->onContextMenu = {};
    disconnect(reInput, nullptr, this, nullptr);
}

void TfrmVexal::FormCreate() {
    // The version is compiled in; there is no resource that could fail.
    FVersion = vexalVersion();
    FCopyright = vexalCopyright();
    FCopyright2 = QStringLiteral("%1 The Vexal developers").arg(QDate::currentDate().year());

    FModified = false;
    FQLink.Clear();
    FUndoHistory = std::make_unique<TVSheetUndoHistory>();
    FDocument = std::make_unique<TVDocument>();

    FRecalc = new RecalcScheduler(this);
    FRecalc->onRun = [this](bool byEdit) { return calculateShownSheet(byEdit); };
    createTimers();
    createActions();
    createRegions();
    createSheetCommands();
    createMenus();
    connectEditor();
    createCompletion();
    connectCommands();
    nameParts();
    FUpdates = new UpdateChecker(*this, *pHomePage, FVersion, this);
    setWindowIcon(applicationIcon());

    FHost = std::make_unique<WindowHost>(this, reInput);
    FHost->onStatus = [this](const QString& text) { FStatus->showMessage(text); };
    // A document names a host the user has not allowed yet: the user
    // decides, and a host allowed is kept with the settings.
    FHost->onAllowHost = [this](const QString& hostName, const QString& address) {
        const QString text = uiText(QStringLiteral("msg_allowhost")).arg(hostName, address);
        return Dialogs.cautiousQuestion(uiText(QStringLiteral("str_allowhost")).arg(hostName), text,
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    setHost(FHost.get());
    // Downloads stopped by a window closed before this one run again.
    resumeRunningPrograms();

    applyHorzScrollbar();
    setMinimumSize(620, 420);
    setWindowBounds();
    ApplySkinAndFonts(true);
    ApplyMainMenu();
    InitCurlPath();

    if (AppOptions.AutoCalcInterval > 0 && AppOptions.AutoCalcInterval < tmrSelection->interval())
        AppOptions.AutoCalcInterval = tmrSelection->interval() + 10;
    FRecalc->setDelay(AppOptions.AutoCalcInterval);
    FLanguage = std::make_unique<LanguageController>(*this, this, miLanguage);
    // Everything else that shows language texts follows: the title, the
    // find bar, the library tree and the calculated sheets (total
    // captions, chart texts).
    FLanguage->onChanged = [this] {
        UpdateWindowTitle();
        if (FFind) FFind->bar()->retranslate();
        if (!FLibrary) return;
        libraryStale();
        recalcWithoutModifying();
    };
    FLanguage->start();
    UpdateWindowTitle();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) StartParameter = arguments[1];
    tmrAfterStart->start();
}

void TfrmVexal::createTimers() {
    // Named, so that tests can wait for them.
    const auto make = [this](const char* name, int interval, bool singleShot = false) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setInterval(interval);
        timer->setSingleShot(singleShot);
        return timer;
    };
    tmrAfterStart = make("tmrAfterStart", 50, true);
    tmrSelection = make("tmrSelection", 50);
    tmrDelayedChange = make("tmrDelayedChange", 120);
    tmrResize = make("tmrResize", 500);
    tmrLink = make("tmrLink", 150);
    tmrZoom = make("tmrZoom", 1000);
    connect(tmrAfterStart, &QTimer::timeout, this, [this] { tmrAfterStartTimer(); });
    connect(tmrSelection, &QTimer::timeout, this, [this] { tmrSelectionTimer(); });
    connect(tmrResize, &QTimer::timeout, this, [this] { tmrResizeTimer(); });
    connect(tmrLink, &QTimer::timeout, this, [this] { tmrLinkTimer(); });
    connect(tmrZoom, &QTimer::timeout, this, [this] {
        tmrZoom->stop();
        tmrSelection->start();
    });
    connect(tmrDelayedChange, &QTimer::timeout, this, [this] {
        tmrDelayedChange->stop();
        if (!ShowPage(tmrDelayedChange->property("tag").toInt())) tmrDelayedChange->start();
    });
}

// The window's regions, labels and menus carry their names as object names,
// so that the language files and the tests address them.
void TfrmVexal::nameParts() {
    const std::pair<QObject*, const char*> parts[] = {
        {pMain, "pMain"},           {pPages, "pPages"},
        {pDocument, "pDocument"},   {reInput, "reInput"},
        {splSuggest, "splSuggest"}, {pSuggest, "pSuggest"},
        {pPageDots, "pPageDots"},   {shpHomeDot, "shpHomeDot"},
        {pumMain, "pumMain"},       {miMainSeparator, "miMainSeparator"},
    };
    for (const auto& [part, name] : parts)
        part->setObjectName(QString::fromLatin1(name));
}

// The stored bounds, or a first size centred on the screen that holds the
// library panel beside a sheet with its results (1100 x 700, less on a
// smaller screen).
void TfrmVexal::setWindowBounds() {
    const TFormRect& r = AppOptions.FormRect;
    if (r.Right <= r.Left || r.Bottom <= r.Top) {
        QSize size(1100, 700);
        if (const QScreen* screen = QApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            size = size.boundedTo(area.size() * 19 / 20).expandedTo(minimumSize());
            resize(size);
            move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        } else {
            resize(size);
        }
    } else {
        setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    }
}

bool TfrmVexal::SheetPageShown() const {
    return FCurrentPage >= 0;
}

void TfrmVexal::SetModified(bool value) {
    if (value)
        FSavedSheet = -1;
    else
        markSaved();
    if (FModified == value) return;
    FModified = value;
    UpdateWindowTitle();
}

// Results stay reachable in a narrow window: the horizontal scroll bar
// appears whenever a line is wider than the editor; "Show horizontal
// scrollbar" keeps it shown.
void TfrmVexal::applyHorzScrollbar() {
    reInput->setHorizontalScrollBarPolicy(AppOptions.ShowHorzScrollbar ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAsNeeded);
}

// The shown sheet's text is the saved one.
void TfrmVexal::markSaved() {
    FSavedSheet = SheetPageShown() ? FCurrentPage : -1;
    FSavedInput = FSavedSheet >= 0 ? shownInput() : QString();
}

// A change of the shown sheet's text: undoing it can bring the saved text
// back, so the mark of the saved text stays.
void TfrmVexal::setModifiedByText() {
    const int saved = FSavedSheet;
    SetModified(true);
    FSavedSheet = saved;
}

void TfrmVexal::SetFileName(const QString& value) {
    if (!value.isEmpty() && value == FFileName) return;
    FFileName = value;
    FRecalc->setMode(rmAllSheetsToCurrent);
    UpdateWindowTitle();
    if (!value.isEmpty()) {
        for (qsizetype i = RecentFiles.size() - 1; i >= 0; --i)
            if (RecentFiles[i].compare(value, Qt::CaseInsensitive) == 0) RecentFiles.removeAt(i);
        RecentFiles.prepend(value);
        AppOptions._SuggestionLoaded = false;
    }
    AppOptions._CurrentFileName = value;
}

void TfrmVexal::UpdateWindowTitle() {
    const QString mark = FModified ? QStringLiteral("*") : QString();
    if (!FFileName.isEmpty())
        setWindowTitle(QFileInfo(FFileName).completeBaseName() + mark + QStringLiteral(" - ") +
                       applicationTitle());
    else
        setWindowTitle((FProposedFileName.isEmpty() ? applicationTitle() : FProposedFileName) +
                       mark);
}
