#pragma once

#include "app/action_registry.h"
#include "app/input_editor.h"
#include "app/link_info.h"
#include "app/recalc_scheduler.h"
#include "app/row_highlighter.h"
#include "core/calc/document.h"
#include "core/calc/undo_history.h"
#include "core/library/completion_list.h"
#include "core/output/sheet_output.h"
#include "core/settings/app_options.h"
#include "panels/home_page.h"
#include "panels/sheet_host.h"
#include "panels/update_checker.h"
#include "panels/window_dialogs.h"
#include "panels/window_widgets.h"

#include <QMainWindow>
#include <QPoint>
#include <QTextCursor>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class QStackedWidget;
class ChartCommands;
class CompletionController;
class FindController;
class HelpController;
class LanguageController;
class LibraryMenu;
class LibraryPanel;
class OutputController;
class RatesController;
class SheetTabsController;
class StatusBarController;
class ToolbarController;
class WindowHost;
struct TVLibInfo;

// The main window: the sheet page (tabs and editor) and the page dots,
// composed with its parts of the panels library, which see it as a
// SheetHost: the home page, the sheet tabs, the status bar, find and
// replace, completion, the toolbar, the library menu, context help, export
// and print, exchange rates on purpose and the interface language. It keeps the editor, the
// commands of its action registry, the popup menu, and the scheduler that
// paces the recalculation.
class TfrmVexal : public QMainWindow, public SheetHost {
public:
    explicit TfrmVexal(QWidget* parent = nullptr);
    ~TfrmVexal() override;

    // The open document and its state.
    TVDocument& Document() { return *FDocument; }
    bool Modified() const { return FModified; }
    void SetModified(bool value);
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value);
    void UpdateWindowTitle();
    int CurrentPage() const { return FCurrentPage; }
    bool SheetPageShown() const;

    // Colours, fonts and drawing.
    void ApplySkinAndFonts(bool initial);
    void BeginRedrawLock();
    void EndRedrawLock();
    void ApplyMainMenu();
    void SetEditorZoom(int percent);
    void SetLineSpacing(int value);

    // Sheets and pages.
    void StoreEditorToSheet();
    bool ShowPage(int index);
    void RebuildSheetTabs();
    void HighlightPage(int index);
    int AddSheet(const QString& name);
    int InsertSheetAt(int index, const QString& name);
    void DeleteSheetAt(int index);
    void UpdatePageDotsVisibility();
    // Ctrl+Tab (forward) and Ctrl+Shift+Tab: the next or previous page,
    // switched once no recalculation is pending.
    void switchPageByTab(bool forward);

    // Recalculation and status.
    RecalcScheduler& Recalc() { return *FRecalc; }
    void tmrSelectionTimer();
    QString EvaluateSelection(const QString& text);
    QString PastedText(const QString& clipboardText) const;

    // Editing commands and the editor helpers they share.
    QString LineResultValue(int line) const;
    bool SelectNextNumber(bool wrapped);
    bool SelectPreviousNumber(bool wrapped);
    bool SmartEnd(bool extend);
    void SelectWordAtCaret(bool extended);

    // Document files.
    bool AskToSaveChanges();
    void OpenDocument(const QString& fileName = QString(), bool asCopy = false,
                      const QString& proposedName = QString());
    QString UsedFileOfLine(int line) const;

    // The function library panel, inserting its entries and the ignore list
    // (window_library.cpp).
    void acSuggestExecute(bool fromCommand);
    bool InsertLibraryItem(TVLibInfo* node);
    void SelectUsedFile();
    void buildLibrary();
    void libraryStale();
    LibraryPanel& libraryPanel();
    void addToIgnoreList(TVLibInfo* node);
    void loadIgnoreList();
    void saveIgnoreList();

    // The commands of the calculator toolbar's keys (window_toolbar.cpp).
    void ToolbarButtonClick(const QString& command);
    void miSaveAsToolbarClick();

    // Code completion: Ctrl+Space from the library, Ctrl+Shift+Space from
    // the document's own names.
    const CompletionController& completion() const { return *FCompletion; }

    // The document to load once the window shows, in place of the one
    // named on the command line.
    void setStartDocument(const QString& fileName) { StartParameter = fileName; }

    // The update check and the version it compares.
    UpdateChecker& Updates() { return *FUpdates; }
    const QString& Version() const { return FVersion; }

    // The command of an id (its object name); nullptr for an unknown id.
    QAction* action(const QString& id) const;

    // What the parts of the window see of it.
    TVDocument& document() override { return *FDocument; }
    int shownSheet() const override { return FCurrentPage; }
    QString editorText() const override;
    int selectionStart() const override;
    int selectionLength() const override;
    void insertText(const QString& text) override;
    QPlainTextEdit* editorWidget() const override;
    void placeCursor(const QTextCursor& cursor) override;
    bool showSheet(int index) override;
    bool showPage(int index) override { return ShowPage(index); }
    void scheduleRecalc() override;
    void flushRecalc() override;
    void recalculate(SheetHost::Recalc sheets, bool asEdit) override;
    void storeEditor() override { StoreEditorToSheet(); }
    QString fileName() const override { return FFileName; }
    bool documentModified() const override { return FModified; }
    void setDocumentModified(bool modified) override { SetModified(modified); }
    void showStatus(const QString& text) override;
    WindowDialogs& dialogs() override { return Dialogs; }
    const TAppSkin& skin() const override { return AppOptions.Skin; }
    QAction* command(const QString& id) const override { return action(id); }
    // What the sheet commands can do on the shown page, and the captions of
    // the page commands.
    void updateSheetCommands() override;
    void openDocument(const QString& fileName) override { OpenDocument(fileName); }
    QString documentName() const override;
    QPoint caretMenuPosition() const override;

    // The chart commands and menus.
    ChartCommands* Charts() const { return FCharts.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The questions the commands ask; tests answer them in place of the user
    // through dialogs().
    WindowDialogs Dialogs;
    // The document named on the command line, read when the window was
    // created and loaded 50 ms later.
    QString StartParameter;

    // Regions.
    QWidget* pMain = nullptr;
    QStackedWidget* pPages = nullptr;
    QWidget* pDocument = nullptr;
    InputEditor* reInput = nullptr;
    HomePage* pHomePage = nullptr;
    QSplitter* splSuggest = nullptr;
    QWidget* pSuggest = nullptr;
    QWidget* pPageDots = nullptr;
    PageDot* shpHomeDot = nullptr;
    RowHighlighter* FHighlighter = nullptr;

    // Timers, all created stopped.
    QTimer* tmrAfterStart = nullptr;
    QTimer* tmrSelection = nullptr;
    QTimer* tmrDelayedChange = nullptr;
    QTimer* tmrResize = nullptr;
    QTimer* tmrLink = nullptr;
    QTimer* tmrZoom = nullptr;

    // Items of the menus that show a setting or a state.
    QAction *miFont = nullptr, *miToolbarFont = nullptr, *miLibraryFont = nullptr;
    QAction *miAddToDefUSEs = nullptr, *miRemoveFromDefUSEs = nullptr, *miLoadDefUSEs = nullptr,
            *miSaveDefUSEs = nullptr;
    QMenu* miRecentFiles = nullptr;

    // The main popup menu and its submenus.
    QMenu* pumMain = nullptr;
    QMenu *miFile, *miEdit, *miView, *miTools, *miSettings, *miHelp, *miSkin, *miLanguage;
    QAction* miMainSeparator = nullptr; // the separator before "File"
    QAction *miResultsIndicator, *miResultsMinSpacing, *miAlignLeft, *miAlignRight,
        *miSpacingSingle, *miSpacing125, *miSpacing15, *miSpacingDouble, *miTotalsBold,
        *miShowHorzScrollbar, *miZoom, *miUseMainMenu;
    // Settings and view items that show an option or a value.
    QAction *miAutoCalcDelay = nullptr, *miDecimalDot = nullptr, *miDecimalComma = nullptr;
    QMenu *miThousandsSep = nullptr, *miRounding = nullptr, *miAddUSEsDest = nullptr,
          *miPrintSkin = nullptr, *miButtonsAppearance = nullptr;

    // Building the window.
    void FormCreate();
    void createTimers();
    void createRegions();
    QWidget* createDocumentPage();
    void createActions();
    void createMenus();
    QMenu* createFileMenu();
    QMenu* createEditMenu();
    QMenu* createViewMenu();
    QMenu* createToolsMenu();
    QMenu* createSettingsMenu();
    QMenu* createHelpMenu();
    void createSheetCommands();
    void addViewSwitches(QMenu* menu);
    void connectEditor();
    void connectCommands();
    void nameParts();
    void connectEditingCommands();
    void connectFileCommands();
    void addFontItems(QMenu* menu);
    void addDefaultUsedFilesItems(QMenu* menu);
    void connectLibrary();
    void insertFunctionCall(const QString& id);
    void insertSnippet(const TVLibInfo& node);
    void insertDeclaration(const TVLibInfo& node);
    void createCompletion();
    void setWindowBounds();
    void sendEditorKey(int key);
    bool runToolbarSpecial(const QString& token);
    void toolbarInsert(const QString& token);
    void finishToolbarLine();
    void insertToolbarDocument(QString name);
    bool insertSnippetFile(const QString& path);

    // Start and close.
    void tmrAfterStartTimer();
    void loadStartDocument(const QString& parameter);
    bool refusedToLoad(const QString& name, const FileResult& read);
    void saveSettings();
    void FormClose();
    void tmrResizeTimer();

    // Colours.
    void applyWindowColors();
    void applyEditorLook(bool initial);

    // Menus.
    void pumMainPopup();
    void rebuildSkinMenu();
    void miSkinClick(const QString& name);
    void miResultsIndicatorClick();
    void miResultsMinSpacingClick();
    void miLineSpacingClick(int value);
    void miZoomClick();
    void recalcWithoutModifying();
    void refreshSettingsItems();
    void rebuildPrintSkinMenu();
    void miAutoCalcDelayClick();
    void setSeparators(QChar decimal, QChar thousands);
    void libraryChanged(void (*reload)());
    QAction* optionItem(QMenu* menu, const QString& caption, bool& option,
                        std::function<void()> then = {});

    // Sheet commands.
    void acAddSheetExecute();
    void acDelSheetExecute();
    void acRenameSheetExecute();
    void acDuplicateSheetExecute();
    void moveSheet(int delta);
    void miMarkSheetHiddenClick();
    void miShowHiddenSheetsClick();
    void acPageExecute(int k);
    void dotHover(PageDot* dot, bool entered);

    // Home page and status bar.
    void showCaretStatus();

    // Editor events.
    void reInputChange();
    void reInputSelectionChange();
    bool reInputKeyDown(QKeyEvent* event);
    void reInputKeyUp(QKeyEvent* event);
    void reInputEnter();
    void reInputExit();
    bool reInputMouseWheel(QWheelEvent* event);
    void reInputMouseMove(QMouseEvent* event);
    void reInputMouseUp(QMouseEvent* event);
    bool calculateShownSheet(bool byEdit);
    void acRecalcExecute();
    void acRecalcAllExecute();
    void acPasteExecute();
    void acExitExecute();
    void miAboutClick();
    void miAssociateVexalFilesClick();
    void recalculateNow();
    void finishPendingEnter();
    void recordUndoStep();
    void setEditorPointerHidden(bool hidden);
    void removeLinkUnderline();
    void tmrLinkTimer();
    void addHeaderSheets();
    void updateEnabledActions();

    // Editing commands (window_editing.cpp).
    void acCutExecute();
    void acCopyExecute();
    void acClearExecute();
    void acUndoExecute();
    void acRedoExecute();
    void loadUndoStep();
    void miCarryOverClick();
    void navigateNumber(bool forward);
    void acToggleCommentExecute();
    void acSingleLineExecute();
    void acDoubleLineExecute();
    void acSurroundWParExecute();
    void acGoToLineExecute();
    void chooseFont(QString& name, int& size, const QString& caption);
    void recalcAfterCommand();

    // Document files (window_files.cpp).
    void acNewExecute();
    void acCloseDocumentExecute();
    void acReopenDocumentExecute();
    QString lastClosedDocument() const;
    void newDocument();
    void acSaveExecute();
    bool saveDocumentAs(const QString& fileName);
    void acSaveAsExecute();
    void saveIntoLibraryFolder(QAction* action, const QString& folder);
    void acSaveSelAsSnippetExecute();

    void acOpenFileAtCursorExecute();
    void showLoadedDocument();
    void rebuildRecentFilesMenu();
    void updateDefaultUsedFilesItems();
    void loadDefaultUsedFilesList();
    void saveDefaultUsedFilesList();
    void showListSheet(const QString& name, const QString& text);
    int shownListSheet() const;
    void closeListSheet(int index);
    void showMessage(const QString& text, QMessageBox::Icon icon = QMessageBox::Information);

    // Editor event attachment: while detached, the editor's change and
    // selection reactions do nothing.
    void detachEditorEvents() { ++FEventsDetached; }
    void attachEditorEvents();

    ActionRegistry FActions{this};
    std::unique_ptr<TVDocument> FDocument;
    std::unique_ptr<TVSheetUndoHistory> FUndoHistory;
    std::unique_ptr<WindowHost> FHost;
    RecalcScheduler* FRecalc = nullptr;
    // Sheet headers met by the last calculation, made sheets by the next run.
    QStringList FHeaderSheets;
    bool FModified = false;
    // The shown sheet's input when the document was last unmodified, so that
    // undoing back to it takes the modified mark away (sheet -1: none); and
    // its input at its last calculation.
    int FSavedSheet = -1;
    QString FSavedInput;
    QString FLastInput;
    QString shownInput() const;
    void markSaved();
    void applyHorzScrollbar();
    void setModifiedByText();
    QString FFileName;
    QString FProposedFileName;
    QPoint FLastMouse{-1, -1};
    QString FVersion;
    QString FCopyright;
    QString FCopyright2;
    UpdateChecker* FUpdates = nullptr;
    int FRedrawCount = 0;
    TVLinkInfo FQLink;

    int FCurrentPage = 0;
    int FEventsDetached = 0;
    bool FEditInProgress = false; // an edit was reported in the event being handled
    bool FPointerHidden = false;
    // A settings file that cannot be written is said once a session, and
    // each library file that cannot be read once.
    bool FSettingsFailureShown = false;
    QStringList FUnreadLibraryFilesShown;
    std::vector<PageDot*> FDots;
    QActionGroup* FSkinGroup = nullptr;
    std::unique_ptr<FindController> FFind;
    std::unique_ptr<SheetTabsController> FSheetTabs;
    std::unique_ptr<StatusBarController> FStatus;
    std::unique_ptr<CompletionController> FCompletion;
    std::unique_ptr<OutputController> FOutput;
    std::unique_ptr<ToolbarController> FToolbar;
    std::unique_ptr<HelpController> FHelp;
    std::unique_ptr<RatesController> FRates;
    std::unique_ptr<LibraryMenu> FLibraryMenu;
    // Where the document last closed with Ctrl+W stood, for reopening it.
    struct ClosedPlace {
        QString fileName;
        int sheet = -1;
        int selStart = 0;
        int selLength = 0;
        int firstVisibleLine = 0;
    } FClosedPlace;
    LibraryPanel* FLibrary = nullptr;
    std::unique_ptr<ChartCommands> FCharts;
    QActionGroup* FPrintSkinGroup = nullptr;
    std::unique_ptr<LanguageController> FLanguage;
    // The check items and the options they show.
    std::vector<std::pair<QAction*, bool*>> FOptionItems;
};
