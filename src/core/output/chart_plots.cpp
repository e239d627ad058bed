// Function plots and exchange-rate charts of "plot" lines.
#include "core/calc/calc_formula.h"
#include "core/calc/document.h"
#include "core/money/exchange_rates.h"
#include "core/output/chart_data.h"
#include "core/output/charts.h"
#include "core/settings/app_options.h"
#include "core/settings/result_format.h"
#include "engine/date_time.h"
#include "engine/date_utils.h"
#include "engine/number_utils.h"

#include <cmath>

namespace {

// Equals ckPlot in the chart kinds of charts.cpp, so chartLineArguments picks out "plot" lines by
// it.
constexpr int plotKind = 12;
// The most x values a plot samples: a range too long for its step gets a
// longer step rather than a page that never ends.
constexpr double maxPlotPoints = 10000;

// The text after the first word, trimmed.
QString afterFirstWord(const QString& text) {
    // Only the first space splits, so "f 0..10 0.5" gives "0..10 0.5"; text without a space has
    // nothing after its first word.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.mid(blank + 1).trimmed();
}

QString arrayOf(const QStringList& elements, const QString& separator) {
    return QLatin1Char('[') + elements.join(separator) + QLatin1Char(']');
}

// The x axis of a function plot; From and To keep these defaults only when no plot line names a
// range, and plotRange fills in Step.
struct PlotRange {
    double From = -5;
    double To = 5;
    double Step = 0;
};

// The x range of the plot lines: the widest range and the smallest step
// they name, by default -5 to 5 in 500 steps.
PlotRange plotRange(const QStringList& plotLines) {
    bool anyRange = false;
    bool anyStep = false;
    double from = 0, to = 0, step = 0;
    for (const QString& args : plotLines) {
        const QString rest = afterFirstWord(args);
        if (rest.isEmpty()) continue;
        const QString range = firstWord(rest);
        const qsizetype dots = range.indexOf(QLatin1String(".."));
        // Without "..", the one number is the start and the end falls back to 5, so "f 2" plots 2
        // to 5.
        const QString fromText = dots < 0 ? range : range.left(dots);
        const QString toText = dots < 0 ? QString() : range.mid(dots + 2);
        double f = 0, t = 0, s = 0;
        if (!TryReadFloat(fromText, f) || !std::isfinite(f)) f = -5;
        if (!TryReadFloat(toText, t) || !std::isfinite(t)) t = 5;
        // E.g. "f 0..10 0.5" and "g -2..3" give -2 to 10 with step 0.5.
        from = anyRange ? std::min(from, f) : f;
        to = anyRange ? std::max(to, t) : t;
        anyRange = true;
        // A step that is not a positive number is no step.
        const QString stepText = afterFirstWord(rest);
        if (TryReadFloat(stepText, s) && std::isfinite(s) && s > 0) {
            step = anyStep ? std::min(step, s) : s;
            anyStep = true;
        }
    }
    PlotRange r;
    if (anyRange) {
        r.From = from;
        r.To = to;
    }
    // The default step for -2 to 10 is 12/500 = 0.024. A reversed range without a step gets a
    // negative step here, which the check below replaces with the default range.
    r.Step = anyStep ? step : (r.To - r.From) / 500;
    // A reversed range with a step, e.g. "f 5..1 0.5", becomes 0.5 to 1: one step ending at the
    // given end.
    if (r.From > r.To) r.From = r.To - r.Step;
    // E.g. "f 0..1 5" walks 0 to 1 by 0.5, giving three points.
    if (r.Step > r.To - r.From) r.Step = (r.To - r.From) / 2;
    // A range that cannot be walked (reversed without a step, or empty)
    // is the default one.
    if (!(r.Step > 0) || !(r.To > r.From) || !std::isfinite(r.To - r.From)) r = {-5, 5, 0.02};
    // E.g. 0 to 1000000 with step 1 becomes step 100.
    if ((r.To - r.From) / r.Step > maxPlotPoints) r.Step = (r.To - r.From) / maxPlotPoints;
    return r;
}

// Each plot line names a function by its first word up to any "("; every function is evaluated at
// the same x values and becomes one line of a line chart.
TChartBuild functionPlot(const QStringList& plotLines, TVDocument& document, int sheetIndex,
                         const QString& title, const QString& chartTitle) {
    const PlotRange range = plotRange(plotLines);
    QList<double> xs;
    QStringList labels;
    // x is computed as From + i*Step, so rounding errors do not pile up over the steps. The half
    // step of slack lets the end itself in: -5 to 5 by 0.02 gives 501 points, the last at 5. The
    // bound on i ends the loop even when Step is too small to move x.
    for (qint64 i = 0;; ++i) {
        double x = range.From + double(i) * range.Step;
        if (!(x < range.To + range.Step / 2) || double(i) > maxPlotPoints) break;
        if (std::fabs(x) < range.Step * 1e-9) x = 0; // no -1.1e-16 for zero
        xs << x;
        labels << chartJsQuoted(FormatResult(x, AppOptions.RoundingKind));
    }
    TChartBuild build;
    QStringList datasets;
    // Counted over all functions together, not per function.
    int failures = 0;
    for (const QString& args : plotLines) {
        QString name = firstWord(args);
        const qsizetype paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0) name = name.left(paren);
        QStringList data;
        for (const double x : xs) {
            QString unit, text;
            // Evaluates call text such as "f(0.5)" in the sheet. A non-empty text coming back
            // marks the point as failed, and that text is the error kept on the second failure.
            const double value = document.EvaluateRow(
                sheetIndex, QString(),
                name + QLatin1Char('(') + TVCalcFormula::FloatToString(x) + QLatin1Char(')'), unit,
                text, false, document.PeriodStart(), 0, nullptr);
            if (text.isEmpty()) {
                data << chartNumber(value);
                continue;
            }
            // One point that cannot be had leaves a gap; the second ends
            // the plot with its error.
            if (++failures >= 2) {
                build.Error = text;
                return build;
            }
            data << QStringLiteral("null");
        }
        // The legend names the function with "()" after it, whatever arguments the line wrote.
        datasets << QStringLiteral("{label: ") + chartJsQuoted(name + QStringLiteral("()")) +
                        QStringLiteral(
                            ", lineTension: 0, pointRadius:0, pointHitRadius:6, data: ") +
                        arrayOf(data, QStringLiteral(",")) + QLatin1Char('}');
    }
    TChartPage& page = build.Page;
    page.Title = title;
    page.ChartTitle = chartTitle;
    page.TitleAsArray = true;
    page.ChartType = QStringLiteral("line");
    page.Decimals = chartDecimals(false);
    page.Labels = arrayOf(labels, QStringLiteral(","));
    page.Datasets = arrayOf(datasets, QStringLiteral(", "));
    page.YAutoScale = true;
    return build;
}

// True only for a "plot" line with text after its keyword; a bare "plot" line ends the block like
// any other line.
bool plotArguments(const QString& line, QString& args) {
    args = chartLineArguments(line, plotKind);
    return !args.isEmpty();
}

} // namespace

// Gathers the unbroken run of "plot" lines through lineIndex. It goes upward from the line above,
// prepending so the lines keep their order, then downward from lineIndex itself.
TChartBuild buildPlotChart(const QStringList& lines, int lineIndex, TVDocument& document,
                           int sheetIndex, const QString& title, const QString& chartTitle) {
    QStringList plotLines;
    QString args;
    int above = lineIndex - 1;
    // above stops at the first line that is no plot line (or at -1), which is where the heading
    // search starts.
    for (; above >= 0 && above < lines.size() && plotArguments(lines[above], args); --above)
        plotLines.prepend(args);
    // The heading nearest above the plot lines titles the chart; the
    // sheet's name then stays in the page's title.
    QString shownTitle = chartTitle;
    QString pageTitle = title;
    const QString heading = ChartHeadingAbove(lines, above);
    if (!heading.isEmpty()) {
        shownTitle = heading;
        pageTitle = title + QStringLiteral(" - ") + chartTitle;
    }
    for (int j = std::max(lineIndex, 0); j < lines.size() && plotArguments(lines[j], args); ++j)
        plotLines << args;
    if (plotLines.isEmpty()) return {{}, nothingToPlotText};

    QString from, to;
    // The first plot line decides whether the block charts currency pairs or functions; lines of
    // the other sort are dropped, not mixed in.
    const bool pairs = SplitCurrencyPair(plotLines.first(), from, to);
    QStringList kept;
    for (const QString& line : std::as_const(plotLines))
        if (SplitCurrencyPair(line, from, to) == pairs) kept << line;
    if (pairs) return buildRateChart(kept, pageTitle, shownTitle);
    return functionPlot(kept, document, sheetIndex, pageTitle, shownTitle);
}

namespace {

enum class RateScale { Day, Week, Month, Year };

// The date k steps after start. A year is twelve months, and the week count is widened to 64 bits
// before multiplying.
QDate stepDate(const QDate& start, RateScale scale, int k) {
    switch (scale) {
    case RateScale::Day:
        return start.addDays(k);
    case RateScale::Week:
        return start.addDays(7 * qint64(k));
    case RateScale::Month:
        return start.addMonths(k);
    case RateScale::Year:
        break;
    }
    return start.addMonths(12 * k);
}

struct RateSpan {
    QDate Start, End;
    RateScale Scale = RateScale::Day;
};

// The dates and scale one pair line asks for; by default the last seven days.
RateSpan rateSpanOf(const QString& args, const QDate& today) {
    // today.addDays(-6) through today is seven dates, counting both ends.
    RateSpan span{today.addDays(-6), today, RateScale::Day};
    const QString rest = afterFirstWord(args);
    const QString range = firstWord(rest);
    // The scale is the word after the range; any word other than year, month or week keeps days.
    const QString scale = afterFirstWord(rest).toLower();
    if (scale == u"year")
        span.Scale = RateScale::Year;
    else if (scale == u"month")
        span.Scale = RateScale::Month;
    else if (scale == u"week")
        span.Scale = RateScale::Week;
    const qsizetype dots = range.indexOf(QLatin1String(".."));
    if (dots >= 0) {
        // An unreadable end keeps its default.
        const TDateTime start = ReadDateFlexible(range.left(dots), 0);
        const TDateTime end = ReadDateFlexible(range.mid(dots + 2), 0);
        // A read that gives 0 counts as unreadable.
        if (start != 0 && decodeDate(start).isValid()) span.Start = decodeDate(start);
        if (end != 0 && decodeDate(end).isValid()) span.End = decodeDate(end);
    } else if (range.compare(QLatin1String("year"), Qt::CaseInsensitive) == 0) {
        // "year" is the year ending today: one year back plus a day, so the same date is not
        // counted twice.
        span.Start = today.addYears(-1).addDays(1);
    } else if (range.compare(QLatin1String("month"), Qt::CaseInsensitive) == 0) {
        span.Start = today.addMonths(-1).addDays(1);
    } else {
        span.Start = today.addDays(-6);
    }
    return span;
}

} // namespace

// Lines that are no currency pair are skipped. All pairs share one list of sample dates, spanning
// the union of their spans at the finest scale any of them asks for.
TChartBuild buildRateChart(const QStringList& pairLines, const QString& title,
                           const QString& chartTitle) {
    const QDate today = ratesToday();
    struct Pair {
        QString From, To;
    };
    std::vector<Pair> pairs;
    RateSpan all;
    for (const QString& args : pairLines) {
        Pair pair;
        if (!SplitCurrencyPair(args, pair.From, pair.To)) continue;
        const RateSpan span = rateSpanOf(args, today);
        if (pairs.empty()) {
            all = span;
        } else {
            all.Start = std::min(all.Start, span.Start);
            all.End = std::max(all.End, span.End);
            // The enum runs Day, Week, Month, Year, so min picks the finest scale.
            all.Scale = std::min(all.Scale, span.Scale);
        }
        pairs.push_back(pair);
    }
    if (pairs.empty()) return {{}, nothingToPlotText};
    if (!(all.Start < all.End)) all = {today.addDays(-6), today, RateScale::Day};
    // A long span steps by longer times whatever was asked.
    const qint64 days = all.Start.daysTo(all.End);
    // E.g. 1200 days floors to 3 years, so yearly; 400 days floors to 13 months, so monthly; 150
    // days floors to 4 months, so weekly; 100 days floors to 3, so the asked scale stays.
    if (std::floor(double(days) / 365.25) >= 3)
        all.Scale = RateScale::Year;
    else if (std::floor(double(days) / 30.4375) > 6)
        all.Scale = RateScale::Month;
    else if (std::floor(double(days) / 30.4375) > 3)
        all.Scale = RateScale::Week;

    QList<QDate> dates;
    // Samples from Start at the scale while the date is before End, then adds End itself. The last
    // point is therefore the span's end even off the step grid; the default seven days give seven
    // dates.
    for (int k = 0;; ++k) {
        const QDate date = stepDate(all.Start, all.Scale, k);
        if (!date.isValid() || !(date < all.End)) break;
        dates << date;
    }
    dates << all.End;
    QStringList labels;
    for (const QDate& date : std::as_const(dates))
        labels << chartJsQuoted(date.toString(QStringLiteral("yyyy-MM-dd")));

    QStringList datasets;
    for (const Pair& pair : pairs) {
        QStringList data;
        for (const QDate& date : std::as_const(dates)) {
            // A day without a rate is a gap, not a rate of 0.
            const double rate = GetExchangeRate(pair.From, pair.To, encodeDate(date));
            data << (rate > 0 ? chartNumber(rate) : QStringLiteral("null"));
        }
        datasets << QStringLiteral("{label: ") +
                        chartJsQuoted(pair.From + QLatin1Char('/') + pair.To) +
                        QStringLiteral(
                            ", lineTension: 0, pointRadius:0, pointHitRadius:6, data: ") +
                        arrayOf(data, QStringLiteral(",")) + QLatin1Char('}');
    }
    TChartBuild build;
    TChartPage& page = build.Page;
    page.Title = title;
    page.ChartTitle = chartTitle;
    page.TitleAsArray = true;
    // One pair is drawn as an area chart, several as a line chart.
    page.ChartType = pairs.size() == 1 ? QStringLiteral("area") : QStringLiteral("line");
    page.TimeScale = true;
    page.Decimals = chartDecimals(true);
    page.Labels = arrayOf(labels, QStringLiteral(","));
    page.Datasets = arrayOf(datasets, QStringLiteral(", "));
    page.YAutoScale = true;
    return build;
}
