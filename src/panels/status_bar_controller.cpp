/*
 * Builds the status bar as a fixed-height widget whose six ClickLabels are placed by hand rather
 * than by a layout: an event filter calls place() on each resize or layout request, which sets the
 * right-hand items from the edge inward and then fits the total and the message into what remains.
 * The total label shows the document's current total, named after the matching kind in the totals
 * menu; showSelectionValue can lend the label to a selection's value and later restore the saved
 * text. The date selector and the attached menu item read and write the document's reference date,
 * and each change refreshes the selector and asks the host to recalculate.
 */
#include "panels/status_bar_controller.h"

#include "core/base/core_info.h"
#include "core/base/keywords.h"
#include "core/calc/document.h"
#include "core/lang/lang_consts.h"
#include "core/settings/app_options.h"
#include "core/settings/result_format.h"
#include "engine/date_time.h"
#include "engine/date_utils.h"
#include "panels/named_items.h"
#include "panels/sheet_host.h"
#include "panels/skin_colors.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"
#include "panels/window_widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace {

// Places the status items whenever the bar changes size or one of its
// labels asks for a new size (a new text).
class StatusPlacer : public QObject {
public:
    StatusPlacer(QObject* parent, std::function<void()> place)
        : QObject(parent), FPlace(std::move(place)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returns false, so the bar still handles these events itself.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) FPlace();
        return false;
    }

private:
    std::function<void()> FPlace;
};

// A reference date on the first of January stands for its whole year.
bool isFirstOfYear(const QDate& date) {
    // The validity check keeps an undecodable date from counting as the first of January.
    return date.isValid() && date.month() == 1 && date.day() == 1;
}

} // namespace

// The line and column are 1-based and measured from the caret's block start; for example, a caret
// at position 15 in the third block, which starts at 10, gives " 3 : 6 ".
QString caretStatusText(const QTextCursor& cursor) {
    const int lineStart = cursor.block().position();
    const int column = cursor.hasSelection() ? cursor.selectionEnd() - lineStart + 1
                                             : cursor.selectionStart() - lineStart + 1;
    return QStringLiteral(" %1 : %2 ").arg(cursor.blockNumber() + 1).arg(column);
}

StatusBarController::StatusBarController(SheetHost& host, QWidget* parent)
    : FHost(host), FBar(new QWidget(parent)) {
    FBar->setObjectName(QStringLiteral("pStatus"));
    FBar->setAutoFillBackground(true);
    FBar->setFixedHeight(37);
    // place() reuses the right-hand labels' width from here and recomputes only the date's, the
    // total's and the message's widths.
    const auto label = [this](const char* name, int width, Qt::Alignment alignment) {
        auto* l = new ClickLabel(QString(), FBar);
        l->setObjectName(QLatin1String(name));
        l->resize(width, 37);
        l->setAlignment(alignment | Qt::AlignVCenter);
        return l;
    };
    FMessage = label("lbRowCol", 64, Qt::AlignLeft);
    FTotal = label("lbTotal", 80, Qt::AlignHCenter);
    FTotal->setCursor(Qt::PointingHandCursor);
    FTotal->setElided(true);
    FMessage->setElided(true);
    FTotal->onClick = [this](QMouseEvent*) { totalClicked(); };
    FRefDate = label("lbRefDateSelector", 80, Qt::AlignHCenter);
    FRefDate->setCursor(Qt::PointingHandCursor);
    FRefDate->onClick = [this](QMouseEvent* event) { refDateClicked(event); };
    FRefDate->hide();
    FToolbarSwitch = label("lbToolbarStatus", 32, Qt::AlignHCenter);
    FToolbarSwitch->setText(QStringLiteral("▦"));
    FToolbarSwitch->setToolTip(uiText(QStringLiteral("lbToolbarStatus.Hint")));
    FToolbarSwitch->onClick = [this](QMouseEvent*) {
        FHost.command(QStringLiteral("acButtons"))->trigger();
    };
    FLibrarySwitch = label("lbLibraryStatus", 32, Qt::AlignHCenter);
    FLibrarySwitch->setText(QStringLiteral("ƒ"));
    FLibrarySwitch->setToolTip(uiText(QStringLiteral("lbLibraryStatus.Hint")));
    FLibrarySwitch->onClick = [this](QMouseEvent*) {
        FHost.command(QStringLiteral("acSuggest"))->trigger();
    };
    FMenuLabel = label("lbNextStatus", 48, Qt::AlignHCenter);
    FMenuLabel->setText(QStringLiteral(" ≡ "));
    FMenuLabel->setCursor(Qt::PointingHandCursor);
    FMenuLabel->onClick = [this](QMouseEvent*) {
        // Opens below the label's bottom-left corner; nothing happens if no onMainMenu handler is
        // set.
        if (onMainMenu) onMainMenu(FMenuLabel->mapToGlobal(QPoint(0, FMenuLabel->height())));
    };
    createTotalsMenu();
    // Installed last, after every label exists, because place() touches all of them.
    FBar->installEventFilter(new StatusPlacer(FBar, [this] { place(); }));
}

// The kinds of total; only the kind of the document is checked, and a
// kind not in the menu checks none. A choice calculates the sheet again.
void StatusBarController::createTotalsMenu() {
    FTotalsMenu = new QMenu(FBar->window());
    FTotalsMenu->setObjectName(QStringLiteral("pumTotals"));
    auto* group = new QActionGroup(FTotalsMenu);
    // Each action's data holds the kind as an int; the aboutToShow handler and showTotal compare
    // it with the document's ShowTotal().
    static const std::pair<TTotalIdent, const char*> kinds[] = {
        {tiTotal, "miTotal"},     {tiCount, "miCount"},     {tiAverage, "miAverage"},
        {tiMedian, "miMedian"},   {tiMinimum, "miMinimum"}, {tiMaximum, "miMaximum"},
        {tiProduct, "miProduct"},
    };
    for (const auto& [ident, id] : kinds) {
        QAction* item = addItem(FTotalsMenu, QString::fromLatin1(id));
        item->setCheckable(true);
        item->setData(int(ident));
        group->addAction(item);
        // The kind is captured by value per item. Choosing one stores it in the document and asks
        // the host to recalculate the shown sheet.
        QObject::connect(item, &QAction::triggered, FBar, [this, kind = ident] {
            FHost.document().SetShowTotal(kind);
            FHost.recalculate(SheetHost::Recalc::Shown, true);
        });
    }
    // ExclusiveOptional allows no item to be checked, which fits a document kind outside this
    // list.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QObject::connect(FTotalsMenu, &QMenu::aboutToShow, FBar, [this] {
        // The checks are synced from the document on every opening, so they follow changes made
        // elsewhere.
        for (QAction* item : FTotalsMenu->actions())
            item->setChecked(item->data().toInt() == int(FHost.document().ShowTotal()));
    });
}

// From the right edge: the menu label, the library and toolbar icons and,
// when shown, the reference date, ending one pixel before the edge; the
// total centred at its own width; the message on the left.
void StatusBarController::place() {
    const int w = FBar->width();
    const int h = FBar->height();
    // left starts one pixel inside the right edge and moves left by each shown item's width;
    // hidden items, such as the date when it is off, take no room.
    int left = w - 1;
    for (ClickLabel* item : {FMenuLabel, FLibrarySwitch, FToolbarSwitch, FRefDate}) {
        if (item->isHidden()) continue;
        // The date label grows with its text but is never narrower than 80 pixels.
        const int width = item == FRefDate ? std::max(80, item->sizeHint().width()) : item->width();
        left -= width;
        item->setGeometry(left, 0, width, h);
    }
    // The total keeps to the room between the message's least width and
    // the right-hand items; the message (with a long rates or error note)
    // ends before the total. Both elide what does not fit.
    const int messageMinimum = 8 + 64;
    // The total keeps its preferred width unless that would not leave the message minimum plus a
    // 4-pixel gap before left; for example, with left at 640 the cap is 640 - 72 - 4 = 564.
    const int totalWidth =
        std::clamp(FTotal->sizeHint().width(), 0, std::max(0, left - messageMinimum - 4));
    // The total is centred in the whole bar, then pushed right of the message minimum or left of
    // the right-hand items. Example: a bar 800 wide and a total 200 wide give (800 - 200) / 2 =
    // 300, which lies within 72..(left - 200) when left is 640, so the message gets 300 - 12 = 288
    // pixels.
    const int totalLeft = std::clamp((w - totalWidth) / 2, messageMinimum, left - totalWidth);
    FTotal->setGeometry(totalLeft, 0, totalWidth, h);
    FMessage->setGeometry(8, 0, std::max(0, totalLeft - 8 - 4), h);
}

void StatusBarController::showMessage(const QString& text) {
    FMessage->setText(text);
}

void StatusBarController::showCaret(const QTextCursor& cursor, const QString& note) {
    // A non-empty note follows the caret text with a trailing space and is also the tooltip; an
    // empty note clears the tooltip.
    FMessage->setText(caretStatusText(cursor) + (note.isEmpty() ? QString() : note + u' '));
    FMessage->setToolTip(note);
}

void StatusBarController::showTotal() {
    QString name;
    TVDocument& document = FHost.document();
    // The name comes from the menu item whose data matches the document's kind, with '&' markers
    // stripped; if no item matches, the name stays empty.
    for (const QAction* item : FTotalsMenu->actions())
        if (item->data().toInt() == int(document.ShowTotal())) name = item->text().remove('&');
    const QString& total = document.CurrentTotal();
    // A fresh total overwrites any selection value shown, so the flag drops; the next selection
    // then saves this new text.
    FSelectionShown = false;
    // An empty total, or one starting with '!', counts as no value and falls through to the error
    // branches.
    if (!total.isEmpty() && !total.startsWith(QLatin1Char('!'))) {
        // A total of amounts converted with another day's rates says so.
        const TVRatesUse& rates = document.CurrentTotalRates();
        const QString mark = rates.otherDay() ? QStringLiteral(" \u25CB") : QString();
        FTotal->setText(QLatin1Char(' ') + name + QStringLiteral(": ") + total + mark +
                        QLatin1Char(' '));
        FTotal->setToolTip(rates.otherDay() ? ratesUseNote(rates) : QString());
    } else if (total.contains(LangErrorText(QStringLiteral("Units mismatch")))) {
        // Lines in units that do not add up: say so, and why in the hint.
        FTotal->setText(QLatin1Char(' ') + name + QStringLiteral(": ") +
                        LangConst(QStringLiteral("str_mixedunits")) + QLatin1Char(' '));
        FTotal->setToolTip(
            LangConst(QStringLiteral("str_mixedunits_hint")).arg(LangErrorExplanation(total)));
    } else {
        // Any other failure shows "?" with the error's explanation as the hint, or the raw total
        // text if there is no explanation.
        FTotal->setText(QLatin1Char(' ') + name + QStringLiteral(": ? "));
        const QString explained = LangErrorExplanation(total);
        FTotal->setToolTip(explained.isEmpty() ? total : explained);
    }
}

void StatusBarController::showSelectionValue(const QString& value) {
    if (!value.isEmpty()) {
        // Only the first value of a run saves the total's text; later values replace what is shown
        // without overwriting the saved total.
        if (!FSelectionShown) {
            FHiddenTotal = FTotal->text();
            FSelectionShown = true;
        }
        FTotal->setText(QLatin1Char(' ') + uiText(QStringLiteral("str_selection")) +
                        QStringLiteral(": ") + value + QLatin1Char(' '));
    } else if (FSelectionShown) {
        FTotal->setText(FHiddenTotal);
        FHiddenTotal.clear();
        FSelectionShown = false;
    }
}

void StatusBarController::showHome(const QString& version, const QString& copyright) {
    FMessage->setText(QStringLiteral("v") + version);
    FTotal->setText(copyright);
    FTotal->setToolTip(QString());
    FSelectionShown = false;
}

// On a sheet the totals menu opens below the label, centred on it.
void StatusBarController::totalClicked() {
    // With no sheet shown (a negative index), clicking the total opens nothing.
    if (FHost.shownSheet() < 0) return;
    const QSize size = FTotalsMenu->sizeHint();
    const QPoint below = FTotal->mapToGlobal(QPoint(FTotal->width() / 2, FTotal->height()));
    // The x position shifts left by half the menu's hinted width, so the menu centres under the
    // label.
    FTotalsMenu->popup(QPoint(below.x() - size.width() / 2, below.y()));
}

// The year alone for the first of January, else the date.
QString StatusBarController::refDateText() const {
    const TDateTime refDate = FHost.document().RefDate();
    const QDate date = decodeDate(refDate);
    return isFirstOfYear(date) ? QString::number(date.year()) : FormatDate(refDate);
}

void StatusBarController::updateRefDate() {
    // A zero RefDate is treated as unset. The text changes only when the selector is shown, and
    // place() runs because the date's width and visibility move the other items.
    const bool shown = FHost.shownSheet() >= 0 && FHost.document().RefDate() != 0;
    if (shown) FRefDate->setText(QStringLiteral(" < ") + refDateText() + QStringLiteral(" > "));
    FRefDate->setVisible(shown);
    place();
}

// With Shift or Ctrl the halves of the selector step a year back or ahead;
// a plain click asks for the date.
void StatusBarController::refDateClicked(QMouseEvent* event) {
    TVDocument& document = FHost.document();
    // Either Shift or Ctrl counts as a step.
    const bool step = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    // With no date set, even a modified click asks for one, since there is nothing to step from.
    if (!step || document.RefDate() == 0) {
        askReferenceDate();
        return;
    }
    // The click's x is relative to the label: the left half steps back a year, the right half
    // ahead.
    const int years = event->position().x() < FRefDate->width() / 2.0 ? -1 : 1;
    document.SetRefDate(encodeDate(decodeDate(document.RefDate()).addYears(years)));
    // Every date change, whether by a step or by asking, goes through refDateChanged.
    refDateChanged();
}

// Text that is no date clears the reference date.
void StatusBarController::askReferenceDate() {
    TVDocument& document = FHost.document();
    bool ok = false;
    // The prompt is prefilled with the current date, or left empty when none is set.
    const QString text = FHost.dialogs().input(
        applicationTitle(), captionOf(QStringLiteral("miRefDate")) + QLatin1Char(':'),
        document.RefDate() != 0 ? FormatDate(document.RefDate()) : QString(), ok);
    // Cancelling leaves the date unchanged.
    if (!ok) return;
    document.SetRefDate(ReadDateFlexible(text, 0, true, false));
    refDateChanged();
}

void StatusBarController::refDateChanged() {
    updateRefDate();
    // The selector is updated before the recalculation starts.
    FHost.recalculate(SheetHost::Recalc::UpToShown, true);
}

void StatusBarController::attachRefDateItem(QAction* item) {
    FRefDateItem = item;
    // The item is only remembered here; its caption changes only when refreshRefDateItem is
    // called.
    QObject::connect(item, &QAction::triggered, FBar, [this] { askReferenceDate(); });
}

void StatusBarController::refreshRefDateItem() {
    if (!FRefDateItem) return;
    const TDateTime refDate = FHost.document().RefDate();
    QString caption = captionOf(QStringLiteral("miRefDate"));
    const QDate date = decodeDate(refDate);
    // The bracketed year, or the locale's short date, is added only for a nonzero date that
    // decodes to a valid one.
    if (refDate != 0 && date.isValid())
        caption += QStringLiteral("  [") +
                   (isFirstOfYear(date) ? QString::number(date.year())
                                        : QLocale::system().toString(date, QLocale::ShortFormat)) +
                   QLatin1Char(']');
    FRefDateItem->setText(caption);
}

void StatusBarController::applySkin(const QFont& windowFont) {
    const TAppSkin& s = FHost.skin();
    const QColor background = toQColor(s.appBackground);
    const QColor text = toQColor(s.appFont);
    for (ClickLabel* label :
         {FMessage, FTotal, FRefDate, FToolbarSwitch, FLibrarySwitch, FMenuLabel})
        label->setColors(background, text, toQColor(s._tabHover), toQColor(s.hotFont));
    QFont menuFont = windowFont;
    // Only the menu label gets the doubled point size; the other labels keep their fonts.
    menuFont.setPointSize(windowFont.pointSize() * 2);
    FMenuLabel->setFont(menuFont);
}
