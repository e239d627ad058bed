#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "core/base/keywords.h"
#include "core/lang/lang_consts.h"
#include "core/settings/result_format.h"
#include "engine/date_utils.h"
#include "panels/named_items.h"
#include "panels/ui_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Places the status items whenever the bar changes size or one of its
// labels asks for a new size (a new text).
class StatusPlacer : public QObject {
public:
    StatusPlacer(QObject* parent, std::function<void()> place)
        : QObject(parent), FPlace(std::move(place)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) FPlace();
        return false;
    }

private:
    std::function<void()> FPlace;
};

// A reference date on the first of January stands for its whole year.
bool isFirstOfYear(const QDate& date) {
    return date.isValid() && date.month() == 1 && date.day() == 1;
}

} // namespace

// The status bar: the caret position on the left, the total in the
// middle, the reference date, the toolbar and library icons and the menu
// label on the right.
QWidget* TfrmVexal::createStatusBar() {
    pStatus = new QWidget(pMain);
    pStatus->setAutoFillBackground(true);
    pStatus->setFixedHeight(37);
    const auto label = [this](int width, Qt::Alignment alignment) {
        auto* l = new ClickLabel(QString(), pStatus);
        l->resize(width, 37);
        l->setAlignment(alignment | Qt::AlignVCenter);
        return l;
    };
    lbRowCol = label(64, Qt::AlignLeft);
    lbTotal = label(80, Qt::AlignHCenter);
    lbTotal->setCursor(Qt::PointingHandCursor);
    lbTotal->setElided(true);
    lbRowCol->setElided(true);
    lbTotal->onClick = [this](QMouseEvent*) { lbTotalClick(); };
    lbRefDateSelector = label(80, Qt::AlignHCenter);
    lbRefDateSelector->setCursor(Qt::PointingHandCursor);
    lbRefDateSelector->onClick = [this](QMouseEvent* event) { lbRefDateSelectorMouseUp(event); };
    lbRefDateSelector->hide();
    lbToolbarStatus = label(32, Qt::AlignHCenter);
    lbToolbarStatus->setText(QStringLiteral("▦"));
    lbToolbarStatus->setToolTip(uiText(QStringLiteral("lbToolbarStatus.Hint")));
    lbToolbarStatus->onClick = [this](QMouseEvent*) { action("acButtons")->trigger(); };
    lbLibraryStatus = label(32, Qt::AlignHCenter);
    lbLibraryStatus->setText(QStringLiteral("ƒ"));
    lbLibraryStatus->setToolTip(uiText(QStringLiteral("lbLibraryStatus.Hint")));
    lbLibraryStatus->onClick = [this](QMouseEvent*) { action("acSuggest")->trigger(); };
    lbNextStatus = label(48, Qt::AlignHCenter);
    lbNextStatus->setText(QStringLiteral(" ≡ "));
    lbNextStatus->setCursor(Qt::PointingHandCursor);
    lbNextStatus->onClick = [this](QMouseEvent*) {
        pumMainPopup();
        pumMain->popup(lbNextStatus->mapToGlobal(QPoint(0, lbNextStatus->height())));
    };

    pumTotals = new QMenu(this);
    auto* group = new QActionGroup(pumTotals);
    static const std::pair<TTotalIdent, const char*> kinds[] = {
        {tiTotal, "miTotal"},     {tiCount, "miCount"},     {tiAverage, "miAverage"},
        {tiMedian, "miMedian"},   {tiMinimum, "miMinimum"}, {tiMaximum, "miMaximum"},
        {tiProduct, "miProduct"},
    };
    for (const auto& [ident, id] : kinds) {
        QAction* item = addItem(pumTotals, QString::fromLatin1(id));
        item->setCheckable(true);
        item->setData(int(ident));
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, kind = ident] {
            FDocument->SetShowTotal(kind);
            FRecalc->runNow(true);
        });
    }
    // Only the kind of the document is checked; a kind not in the menu
    // checks none.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    connect(pumTotals, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : pumTotals->actions())
            item->setChecked(item->data().toInt() == int(FDocument->ShowTotal()));
    });

    auto* placer = new StatusPlacer(pStatus, [this] { PlaceStatusItems(); });
    pStatus->installEventFilter(placer);
    return pStatus;
}

// From the right edge: the menu label, the library and toolbar icons and,
// when shown, the reference date, ending one pixel before the edge; the
// total centred at its own width; the caret position on the left.
void TfrmVexal::PlaceStatusItems() {
    const int w = pStatus->width();
    const int h = pStatus->height();
    int left = w - 1;
    for (ClickLabel* item : {lbNextStatus, lbLibraryStatus, lbToolbarStatus, lbRefDateSelector}) {
        if (item->isHidden()) continue;
        const int width =
            item == lbRefDateSelector ? std::max(80, item->sizeHint().width()) : item->width();
        left -= width;
        item->setGeometry(left, 0, width, h);
    }
    // The total keeps to the room between the caret position's least width
    // and the right-hand items; the caret position (with a long rates or
    // error note) ends before the total. Both elide what does not fit.
    const int rowColMinimum = 8 + 64;
    const int totalWidth =
        std::clamp(lbTotal->sizeHint().width(), 0, std::max(0, left - rowColMinimum - 4));
    const int totalLeft = std::clamp((w - totalWidth) / 2, rowColMinimum, left - totalWidth);
    lbTotal->setGeometry(totalLeft, 0, totalWidth, h);
    lbRowCol->setGeometry(8, 0, std::max(0, totalLeft - 8 - 4), h);
}

// The name of the total kind, as its item in the totals menu reads.
void TfrmVexal::UpdateTotalLabel() {
    QString name;
    for (const QAction* item : pumTotals->actions())
        if (item->data().toInt() == int(FDocument->ShowTotal())) name = item->text().remove('&');
    const QString& total = FDocument->CurrentTotal();
    lbTotalTag = 0;
    if (!total.isEmpty() && !total.startsWith(QLatin1Char('!'))) {
        // A total of amounts converted with another day's rates says so.
        const TVRatesUse& rates = FDocument->CurrentTotalRates();
        const QString mark = rates.otherDay() ? QStringLiteral(" \u25CB") : QString();
        lbTotal->setText(QLatin1Char(' ') + name + QStringLiteral(": ") + total + mark +
                         QLatin1Char(' '));
        lbTotal->setToolTip(rates.otherDay() ? ratesUseNote(rates) : QString());
    } else if (total.contains(LangErrorText(QStringLiteral("Units mismatch")))) {
        // Lines in units that do not add up: say so, and why in the hint.
        lbTotal->setText(QLatin1Char(' ') + name + QStringLiteral(": ") +
                         LangConst(QStringLiteral("str_mixedunits")) + QLatin1Char(' '));
        lbTotal->setToolTip(
            LangConst(QStringLiteral("str_mixedunits_hint")).arg(LangErrorExplanation(total)));
    } else {
        lbTotal->setText(QLatin1Char(' ') + name + QStringLiteral(": ? "));
        const QString explained = LangErrorExplanation(total);
        lbTotal->setToolTip(explained.isEmpty() ? total : explained);
    }
}

// On a sheet the totals menu opens below the label, centred on it.
void TfrmVexal::lbTotalClick() {
    if (!SheetPageShown()) return;
    const QSize size = pumTotals->sizeHint();
    const QPoint below = lbTotal->mapToGlobal(QPoint(lbTotal->width() / 2, lbTotal->height()));
    pumTotals->popup(QPoint(below.x() - size.width() / 2, below.y()));
}

// The year alone for the first of January, else the date.
QString TfrmVexal::refDateText() const {
    const QDate date = decodeDate(FDocument->RefDate());
    return isFirstOfYear(date) ? QString::number(date.year()) : FormatDate(FDocument->RefDate());
}

void TfrmVexal::UpdateRefDateSelector() {
    const bool shown = SheetPageShown() && FDocument && FDocument->RefDate() != 0;
    if (shown)
        lbRefDateSelector->setText(QStringLiteral(" < ") + refDateText() + QStringLiteral(" > "));
    lbRefDateSelector->setVisible(shown);
    PlaceStatusItems();
}

// With Shift or Ctrl the halves of the selector step a year back or ahead;
// a plain click asks for the date.
void TfrmVexal::lbRefDateSelectorMouseUp(QMouseEvent* event) {
    const bool step = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!step || FDocument->RefDate() == 0) {
        askReferenceDate();
        return;
    }
    const int years = event->position().x() < lbRefDateSelector->width() / 2.0 ? -1 : 1;
    FDocument->SetRefDate(encodeDate(decodeDate(FDocument->RefDate()).addYears(years)));
    referenceDateChanged();
}

// Text that is no date clears the reference date.
void TfrmVexal::askReferenceDate() {
    bool ok = false;
    const QString text =
        Dialogs.input(applicationTitle(), captionOf(QStringLiteral("miRefDate")) + QLatin1Char(':'),
                      FDocument->RefDate() != 0 ? FormatDate(FDocument->RefDate()) : QString(), ok);
    if (!ok) return;
    FDocument->SetRefDate(ReadDateFlexible(text, 0, true, false));
    referenceDateChanged();
}

void TfrmVexal::referenceDateChanged() {
    UpdateRefDateSelector();
    FRecalc->setMode(rmAllSheetsToCurrent);
    FRecalc->runNow(true);
}

// The Edit menu's item shows the date it would change.
void TfrmVexal::refreshRefDateItem() {
    QString caption = captionOf(QStringLiteral("miRefDate"));
    const QDate date = decodeDate(FDocument->RefDate());
    if (FDocument->RefDate() != 0 && date.isValid())
        caption += QStringLiteral("  [") +
                   (isFirstOfYear(date) ? QString::number(date.year())
                                        : QLocale::system().toString(date, QLocale::ShortFormat)) +
                   QLatin1Char(']');
    miRefDate->setText(caption);
}
