/*
 * Colours the application, the window's panels and the editor from the skin in AppOptions, and
 * holds the window's nested redraw lock and the editor zoom. ApplySkinAndFonts styles the window,
 * then the editor, then the status bar. On a later call it also stores the shown sheet's text and
 * holds the redraw lock around the work. After styling, that call rebuilds the toolbar, highlights
 * the current page and recalculates without marking the document modified. BeginRedrawLock and
 * EndRedrawLock share FRedrawCount, so only the outermost pair turns painting off and back on.
 */
#include "app/vexal_window.h"
#include "panels/find_bar.h"
#include "panels/find_controller.h"
#include "panels/library_panel.h"
#include "panels/sheet_tabs_controller.h"
#include "panels/skin_colors.h"
#include "panels/status_bar_controller.h"
#include "panels/toolbar_controller.h"
#include "panels/toolbar_panel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <cmath>

namespace {

// The stored font, or the system's fixed-pitch font when it is missing.
QFont windowFont() {
    QFont font(AppOptions.FontName);
    // A size of zero or less falls back to 11 points.
    font.setPointSize(AppOptions.FontSize > 0 ? AppOptions.FontSize : 11);
    // The fallback font still takes the size chosen above.
    if (!QFontDatabase::hasFamily(AppOptions.FontName)) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(font.pointSize());
        return fixed;
    }
    return font;
}

// The palette of everything the window does not colour itself: message
// boxes, file dialogs, menus and tooltips follow the skin.
QPalette skinPalette(const TAppSkin& s) {
    const QColor background = toQColor(s.appBackground);
    const QColor text = toQColor(s.appFont);
    // A background with lightness below 128 counts as dark: raised and field colours are then
    // lighter than it, otherwise darker or barely lighter.
    const bool dark = background.lightness() < 128;
    const QColor raised = dark ? background.lighter(135) : background.darker(108);
    const QColor field = dark ? background.lighter(115) : background.lighter(103);
    QColor muted = text;
    muted.setAlpha(130);
    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, field);
    p.setColor(QPalette::AlternateBase, raised);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, raised);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, raised);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, muted);
    // On a light skin a factor of 100 leaves the hover colour unchanged.
    p.setColor(QPalette::Highlight, toQColor(s._tabHover).lighter(dark ? 160 : 100));
    p.setColor(QPalette::HighlightedText, toQColor(s.hotFont));
    p.setColor(QPalette::Link, toQColor(s.hotFont));
    p.setColor(QPalette::Light, raised.lighter(130));
    p.setColor(QPalette::Midlight, raised.lighter(115));
    p.setColor(QPalette::Mid, raised.darker(130));
    p.setColor(QPalette::Dark, raised.darker(160));
    p.setColor(QPalette::Shadow, Qt::black);
    // Disabled text in all three text roles uses the half-transparent text colour (alpha 130).
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    return p;
}

} // namespace

// Every region takes the skin's colours and the fonts: first the window and
// its panels, then the editor, then the status bar.
void TfrmVexal::ApplySkinAndFonts(bool initial) {
    if (!initial) {
        // The shown sheet's text is stored before the editor is restyled.
        if (SheetPageShown()) StoreEditorToSheet();
        BeginRedrawLock();
    }
    applyWindowColors();
    applyEditorLook(initial);
    FStatus->applySkin(font());
    if (!initial) {
        FToolbar->rebuild();
        HighlightPage(FCurrentPage);
        // Recalculates only while a sheet page is shown and no document is loading.
        if (FCurrentPage >= 0 && !FRecalc->loading()) recalcWithoutModifying();
        EndRedrawLock();
    }
}

void TfrmVexal::applyWindowColors() {
    const TAppSkin& s = AppOptions.Skin;
    const QColor background = toQColor(s.appBackground);
    const QColor text = toQColor(s.appFont);
    setFont(windowFont());
    // Set application-wide, so dialogs, menus and tooltips follow the skin too.
    QApplication::setPalette(skinPalette(s));
    for (QWidget* w :
         {static_cast<QWidget*>(this), pMain, static_cast<QWidget*>(pPages), pDocument,
          static_cast<QWidget*>(pHomePage), pSuggest, static_cast<QWidget*>(FToolbar->panel()),
          pPageDots, FStatus->widget(), static_cast<QWidget*>(splSuggest)})
        paintPanelColors(w, background, text);
    paintPanelColors(menuBar(), background, text);
    FSheetTabs->applySkin();
    shpHomeDot->setColor(toQColor(s.pageNormal));
    FLibrary->applySkin();
    FFind->bar()->applySkin();
}

void TfrmVexal::applyEditorLook(bool initial) {
    const TAppSkin& s = AppOptions.Skin;
    QPalette p = reInput->palette();
    p.setColor(QPalette::Base, toQColor(s.appBackground));
    p.setColor(QPalette::Window, toQColor(s.appBackground));
    p.setColor(QPalette::Text, toQColor(s.plainText));
    p.setColor(QPalette::Highlight, toQColor(s._tabHover).lighter(160));
    p.setColor(QPalette::HighlightedText, toQColor(s.hotFont));
    reInput->setPalette(p);
    reInput->viewport()->setPalette(p);
    reInput->setBaseFont(windowFont());
    FHighlighter->setSkin(s, AppOptions.TotalsBold, AppOptions.ResultChar);
    reInput->setDependencyMarks(AppOptions.ShowLineDependencies, toQColor(s.variable),
                                toQColor(s.title));
    SetEditorZoom(AppOptions.Zoom);
    // On the first call line spacing is just set. Later calls freeze the editor and put its state
    // back after the spacing change. They then cancel any pending calculation and rehighlight the
    // text.
    if (initial) {
        SetLineSpacing(AppOptions.LineSpacing);
        return;
    }
    const EditorState state = reInput->state();
    reInput->freeze();
    SetLineSpacing(AppOptions.LineSpacing);
    reInput->restoreState(state);
    reInput->unfreeze();
    FRecalc->cancel();
    FHighlighter->rehighlight();
}

void TfrmVexal::BeginRedrawLock() {
    // Post-increment: only the lock taken at count 0 turns painting off.
    if (FRedrawCount++ == 0) setUpdatesEnabled(false);
}

void TfrmVexal::EndRedrawLock() {
    // An End without a matching Begin is ignored, so the count never goes below zero.
    if (FRedrawCount == 0) return;
    if (--FRedrawCount == 0) {
        setUpdatesEnabled(true);
        repaint();
    }
}

// The zoom ratio is a numerator over 64, so 100 % is exactly 64/64.
void TfrmVexal::SetEditorZoom(int percent) {
    // 100 % gives 63 + 1 = 64 and 200 % gives 128. 50 % gives 32.5, which rounds to 32 under the
    // default rounding mode.
    const double scaled = percent <= 100 ? percent * 0.63 + 1 : percent * 0.64;
    const int numerator = int(std::nearbyint(scaled)); // halves to even
    // Numerators of 1 or less, or 4096 and up, leave the zoom as it was; 0 % gives 1 and is
    // ignored.
    if (numerator > 1 && numerator < 4096) reInput->setZoomRatio(numerator);
}

void TfrmVexal::SetLineSpacing(int value) {
    reInput->setLineSpacing(value);
}
