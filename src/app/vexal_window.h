#pragma once

#include "app/input_editor.h"
#include "app/link_info.h"
#include "app/row_highlighter.h"
#include "app/window_dialogs.h"
#include "app/window_widgets.h"
#include "core/app_options.h"
#include "core/document.h"
#include "core/undo_history.h"

#include <QMainWindow>
#include <QPoint>
#include <QTimer>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class QStackedWidget;
class TfrmFindText;
class WindowHost;

// The main window: the sheet page (tabs and editor), the home page, the
// library panel and toolbar areas, the page dots and the status bar, with
// the commands, the popup menu and the timers that pace the recalculation.
class TfrmVexal : public QMainWindow {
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
    void UpdateTabBarVisibility();

    // Recalculation and status.
    void tmrChangeTimer(QObject* sender);
    void tmrSelectionTimer();
    void UpdateTotalLabel();
    QString CaretStatusText() const;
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

    // Find and replace.
    bool ShowFindDialog();
    bool ShowReplaceDialog();
    bool FindNextOccurrence();
    void ReplaceOccurrences();
    TfrmFindText* FindDialog() const { return FFindDialog; }

    // The questions the commands ask; tests answer them in place of the user.
    WindowDialogs Dialogs;

    // The document named on the command line, read when the window was
    // created and loaded 50 ms later.
    QString StartParameter;

    // Regions.
    QWidget* pMain = nullptr;
    QStackedWidget* pPages = nullptr;
    QWidget* pDocument = nullptr;
    QWidget* pTabBar = nullptr;
    QWidget* pTabs = nullptr;
    QWidget* shpTabsBorder = nullptr;
    ClickLabel* pNewSheet = nullptr;
    InputEditor* reInput = nullptr;
    QWidget* pHomePage = nullptr;
    QSplitter* splSuggest = nullptr;
    QWidget* pSuggest = nullptr;
    QWidget* pButtons = nullptr;
    QWidget* pPageDots = nullptr;
    PageDot* shpHomeDot = nullptr;
    QWidget* pStatus = nullptr;
    ClickLabel* lbRowCol = nullptr;
    ClickLabel* lbTotal = nullptr;
    ClickLabel* lbRefDateSelector = nullptr;
    ClickLabel* lbToolbarStatus = nullptr;
    ClickLabel* lbLibraryStatus = nullptr;
    ClickLabel* lbNextStatus = nullptr;
    RowHighlighter* FHighlighter = nullptr;

    // Timers, all created stopped.
    QTimer* tmrAfterStart = nullptr;
    QTimer* tmrChange = nullptr;
    QTimer* tmrSelection = nullptr;
    QTimer* tmrDelayedChange = nullptr;
    QTimer* tmrResize = nullptr;
    QTimer* tmrLink = nullptr;
    QTimer* tmrZoom = nullptr;
    QTimer* tmrSearch = nullptr;
    QTimer* tmrHideSuggest = nullptr;
    QTimer* tmrCheckUpdates = nullptr;
    QTimer* tmrDelayedAny = nullptr;
    // The change timer's pending request: 0 none, 1 Enter, 2 keypad decimal
    // key, 3 next number, 4 previous number.
    int tmrChangeTag = 0;
    int lbTotalTag = 0;
    QString lbTotalHint;

    // Commands.
    QAction *acNew, *acOpen, *acSave, *acSaveAs, *acSaveAsSnippet, *acSaveAsSample,
        *acSaveAsDeclaration, *acSaveSelAsSnippet, *acExport, *acExportAll, *acPrint, *acPrintAll,
        *acExit, *acCut, *acCopy, *acPaste, *acUndo, *acRedo, *acClear, *acFindText, *acFindNext,
        *acReplaceText, *acGoToLine, *acToggleComment, *acSingleLine, *acDoubleLine,
        *acSurroundWPar, *acOpenFileAtCursor, *acRecalc, *acRecalcAll, *acAddSheet, *acDelSheet,
        *acRenameSheet, *acDuplicateSheet, *acMoveLeft, *acMoveRight, *acHomePage, *acSuggest,
        *acButtons, *acCodeCompletion, *acCodeCompletionLocal, *acChartsPopup;
    QAction* acPage[9] = {};
    QAction *miCarryOver, *miNextNumber, *miPrevNumber;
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Building the window.
    void FormCreate();
    void createTimers();
    void createRegions();
    QWidget* createDocumentPage();
    QWidget* createStatusBar();
    void createActions();
    void createMenus();
    QMenu* createFileMenu();
    QMenu* createEditMenu();
    QMenu* createViewMenu();
    QMenu* createToolsMenu();
    QMenu* createSettingsMenu();
    QMenu* createHelpMenu();
    void connectEditor();
    void connectCommands();
    using Command = void (TfrmVexal::*)();
    void bindCommands(std::initializer_list<std::pair<QAction*, Command>> commands);
    void connectEditingCommands();
    void connectFileCommands();
    void connectFindCommands();
    void addFontItems(QMenu* menu);
    void addDefaultUsedFilesItems(QMenu* menu);
    void setWindowBounds();

    // Start and close.
    void tmrAfterStartTimer();
    void loadStartDocument(const QString& parameter);
    void FormClose();
    void tmrResizeTimer();

    // Colours.
    void applyWindowColors();
    void applyEditorLook(bool initial);
    void applyStatusColors();

    // Menus.
    void pumMainPopup();
    void rebuildSkinMenu();
    void miSkinClick(const QString& name);
    void miResultsIndicatorClick();
    void miResultsMinSpacingClick();
    void miLineSpacingClick(int value);
    void miZoomClick();
    void recalcWithoutModifying();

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
    void acRecalcExecute();
    void acRecalcAllExecute();
    void acPasteExecute();
    void acExitExecute();
    void recalculateNow();
    void finishPendingEnter();
    void recordUndoStep();
    void setEditorPointerHidden(bool hidden);
    void removeLinkUnderline();
    void tmrLinkTimer();
    void addHeaderSheets();
    void updateEnabledActions();

    // Editing commands (window_editing.cpp).
    void updateEditingActions();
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
    void updateFileActions();
    void acNewExecute();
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
    void showMessage(const QString& text, QMessageBox::Icon icon = QMessageBox::Information);

    // Find and replace (window_find.cpp).
    void acFindTextExecute();
    void acReplaceTextExecute();
    void acFindNextExecute();
    bool showFindOrReplace(bool replacing);
    bool searchSheetFrom(int index, const QString& text, int from);
    bool sheetContains(int index, const QString& text) const;

    // Editor event attachment: while detached, the editor's change and
    // selection reactions do nothing.
    void detachEditorEvents() { ++FEventsDetached; }
    void attachEditorEvents();

    std::unique_ptr<TVDocument> FDocument;
    std::unique_ptr<TVSheetUndoHistory> FUndoHistory;
    std::unique_ptr<WindowHost> FHost;
    bool FLoading = false;
    bool FModified = false;
    QString FFileName;
    QString FProposedFileName;
    TRecalcMode FRecalcMode = rmAllSheetsToCurrent;
    QPoint FLastMouse{-1, -1};
    QString FVersion;
    QString FCopyright;
    QString FCopyright2;
    int FRedrawCount = 0;
    QPoint FCCStart{-1, -1};
    QPoint FCCEnd{-1, -1};
    QString FCCText;
    bool FCCLocal = false;
    QString FDelayedParam;
    TVLinkInfo FQLink;

    int FCurrentPage = 0;
    int FEventsDetached = 0;
    bool FEditInProgress = false; // an edit was reported in the event being handled
    bool FPointerHidden = false;
    std::vector<SheetTab*> FTabs;
    std::vector<PageDot*> FDots;
    QActionGroup* FSkinGroup = nullptr;
    TfrmFindText* FFindDialog = nullptr;
};
