/*
 * Turns blocks of labelled numbers in the editor's lines into chart page descriptions and writes
 * them. buildDataChart takes the series that CollectChartSeries finds at a line and folds the
 * unlabelled values into one "others" value. It then chooses a category or a time axis from the
 * labels and renders labels and datasets as JavaScript literal text in a TChartPage. The Make
 * functions send data, plot and rate builds through one writer, which turns a build error or a
 * failed WriteChartPage into the result's error. chartLineArguments and chartDecimals also serve
 * the plot and rate charts.
 */
#include "core/output/charts.h"

#include "core/base/keywords.h"
#include "core/base/text_lines.h"
#include "core/output/chart_data.h"
#include "core/settings/app_options.h"
#include "engine/date_time.h"
#include "engine/date_utils.h"
#include "engine/number_utils.h"

#include <algorithm>

const QString nothingToPlotText = QStringLiteral("Nothing to plot");

namespace {

// Numbered from 1 in the order buildDataChart uses to index ChartKindNames; ckPlot, the last, is
// the "plot" line kind and no data chart.
enum ChartKind {
    ckPie = 1,
    ckDoughnut,
    ckBar,
    ckLine,
    ckArea,
    ckRadar,
    ckPolarArea,
    ckBarStacked,
    ckAreaStacked,
    ckHorizontalBar,
    ckHorizontalBarStacked,
    ckPlot
};

// Kinds without axes take their title as a plain string.
bool titleAsString(int kind) {
    return kind == ckPie || kind == ckDoughnut || kind == ckRadar || kind == ckPolarArea;
}

bool isBarKind(int kind) {
    return kind == ckBar || kind == ckBarStacked || kind == ckHorizontalBar ||
           kind == ckHorizontalBarStacked;
}

// The comma-separated values from index from, count of them, clipped at the end of values.
QString numbers(const QList<double>& values, qsizetype from, qsizetype count) {
    QStringList out;
    for (qsizetype i = from; i < from + count && i < values.size(); ++i)
        out << chartNumber(values[i]);
    return out.join(QLatin1Char(','));
}

// A label that reads as a date of the years charts place on a time axis.
bool readLabelDate(const QString& label, QDate& date) {
    date = decodeDate(ReadDateFlexible(label, 0));
    // Only years 1900 to 2200 count, so a label goes on a time axis only if it reads as such a
    // date.
    return date.isValid() && date.year() >= 1900 && date.year() <= 2200;
}

// The sum of the unlabelled values of a block with labelled ones, at the
// place of the last of them.
void mergeUnlabelled(QStringList& labels, QList<double>& values) {
    const qsizetype last = labels.lastIndexOf(QString());
    if (last < 0) return;
    double sum = 0;
    QStringList keptLabels;
    QList<double> keptValues;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (!labels[i].isEmpty()) {
            keptLabels << labels[i];
            keptValues << values[i];
            continue;
        }
        sum += values[i];
        if (i == last) {
            keptLabels << QString();
            keptValues << sum;
        }
    }
    labels = keptLabels;
    values = keptValues;
}

struct LabelsArray {
    QStringList Elements;
    bool AllNumbers = true;
    bool AllDates = true;
};

// The quoted label texts of the chart; a repeated label is listed once. AllNumbers and AllDates
// are false for an empty list or when any label is empty.
LabelsArray labelsArray(const QStringList& labels, bool allEmpty, const QString& othersLabel) {
    LabelsArray out;
    QStringList isoDates;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        QString shown = labels[i];
        if (shown.isEmpty()) {
            // When all labels are empty they are numbered "#1", "#2" ...; otherwise an empty label
            // is the others sum.
            shown = allEmpty ? QLatin1Char('#') + QString::number(i + 1) : othersLabel;
            out.AllNumbers = out.AllDates = false;
        } else {
            double number = 0;
            QDate date;
            out.AllNumbers = out.AllNumbers && TryReadFloat(shown, number);
            out.AllDates = out.AllDates && readLabelDate(shown, date);
            // Collected for each labelled entry, and used only if every label proves to be a date.
            isoDates << chartJsQuoted(date.toString(QStringLiteral("yyyy-MM-dd")));
        }
        const QString element = chartJsQuoted(shown);
        if (!out.Elements.contains(element)) out.Elements << element;
    }
    out.AllDates = out.AllDates && !labels.isEmpty();
    out.AllNumbers = out.AllNumbers && !labels.isEmpty();
    // On a time axis the dates stand as the date adapter reads them,
    // whatever form they were typed in.
    if (out.AllDates) {
        isoDates.removeDuplicates();
        out.Elements = isoDates;
    }
    return out;
}

// The per-series part of a dataset: its own kind when its block ends in a
// chart line.
QString seriesKindPart(const QString& keyword) {
    // E.g. "bar-stacked" gives type bar and "area" gives a filled line; a series without its own
    // keyword takes the chart's kind.
    if (keyword.isEmpty()) return {};
    const QString t = QString(keyword).remove(QStringLiteral("-stacked"), Qt::CaseInsensitive);
    if (t.compare(QLatin1String("area"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(", type: 'line', fill: true");
    return QStringLiteral(", type: ") + chartJsQuoted(t);
}

} // namespace

// Rates use the rounding kind's own value for 3 to 6 decimals, 0 with no rounding and 3 otherwise.
// Other values use it for 1 to 6 decimals and 0 otherwise.
int chartDecimals(bool forRates) {
    const TRoundingKind rk = AppOptions.RoundingKind;
    if (forRates) {
        if (rk >= rkDecimal3 && rk <= rkDecimal6) return int(rk);
        return rk == rkNoRounding ? 0 : 3;
    }
    return rk >= rkDecimal1 && rk <= rkDecimal6 ? int(rk) : 0;
}

TChartPage buildDataChart(int kind, const QStringList& lines, int lineIndex, const QString& title,
                          const QString& chartTitle, const QString& othersLabel) {
    // A kind outside the data kinds is drawn as bars.
    if (kind < ckPie || kind >= ckPlot) kind = ckBar;
    TChartPage page;
    page.Title = title;
    page.Decimals = chartDecimals(false);
    QString shownTitle = chartTitle;
    const TChartSeriesData data = CollectChartSeries(lines, lineIndex);
    const qsizetype n = qsizetype(data.Series.size());
    if (data.Found) {
        QStringList labels = data.Labels;
        QList<double> values = data.Values;
        // Several series with a single label, or one series of at most one value, fall back to
        // bars.
        if ((n > 1 && labels.size() == 1) || (n == 1 && values.size() <= 1)) kind = ckBar;
        const bool allEmpty =
            std::all_of(labels.begin(), labels.end(), [](const QString& l) { return l.isEmpty(); });
        // Only a single series with some labels merges its unlabelled values; when all labels are
        // empty, each value keeps its own numbered label.
        if (!allEmpty && n == 1) mergeUnlabelled(labels, values);
        const LabelsArray array = labelsArray(labels, allEmpty, othersLabel);
        page.TimeScale = array.AllDates;
        page.Labels = QLatin1Char('[') + array.Elements.join(QLatin1Char(',')) + QLatin1Char(']');
        // With Charts_Curves off, lines run straight between points.
        const QString tension =
            AppOptions.Charts_Curves ? QString() : QStringLiteral(", lineTension: 0");
        QStringList datasets;
        // A single series of text labels drawn as bars becomes one dataset per value under a
        // single blank label, so each bar is its own legend entry.
        if (n == 1 && isBarKind(kind) && !allEmpty && !array.AllNumbers && !array.AllDates) {
            // One bar per value, each its own entry of the legend.
            page.Labels = QStringLiteral("[' ']");
            for (qsizetype j = 0; j < values.size(); ++j)
                datasets << QStringLiteral("{label: ") + chartJsQuoted(labels[j]) + tension +
                                QStringLiteral(", data: [") + chartNumber(values[j]) +
                                QStringLiteral("]}");
        } else if (n == 1) {
            datasets << QStringLiteral("{label: ") + chartJsQuoted(data.Title) + tension +
                            QStringLiteral(", data: [") + numbers(values, 0, values.size()) +
                            QStringLiteral("]}");
        } else {
            // values holds the series one after another, each labels.size() long, so series k
            // starts at k*labels.size().
            for (qsizetype k = 0; k < n; ++k) {
                const TChartSeries& series = data.Series[size_t(k)];
                const QString own = seriesKindPart(series.Keyword);
                // A keyword ending the first series that names another data kind switches the
                // whole chart to that kind.
                if (k == 0 && !series.Keyword.isEmpty()) {
                    const QString t = QString(series.Keyword)
                                          .remove(QStringLiteral("-stacked"), Qt::CaseInsensitive);
                    if (t.compare(ChartKindNames[size_t(kind)], Qt::CaseInsensitive) != 0) {
                        const int tKind = StrToChartKind(t);
                        if (tKind > 0 && tKind < ckPlot) kind = tKind;
                    }
                }
                // order counts down from n, one per series.
                datasets << QStringLiteral("{order: ") + QString::number(n - k) +
                                QStringLiteral(", label: ") + chartJsQuoted(series.Title) + own +
                                tension + QStringLiteral(", data: [") +
                                numbers(values, k * labels.size(), labels.size()) +
                                QStringLiteral("]}");
            }
        }
        page.Datasets = QLatin1Char('[') + datasets.join(QStringLiteral(", ")) + QLatin1Char(']');
        // One series is titled by its block's title; otherwise (or
        // without one) the heading above the data titles the chart. The
        // sheet's name then stays in the page's title.
        QString heading = n == 1 ? data.Title : QString();
        // data.First - 1 is the line above the block.
        if (heading.isEmpty()) heading = ChartHeadingAbove(lines, data.First - 1);
        if (!heading.isEmpty()) {
            page.Title = title + QStringLiteral(" - ") + chartTitle;
            shownTitle = heading;
        }
        page.SubTitle = data.SubTitle;
        page.LegendReversed = n > 1;
    }
    page.ChartType = ChartKindNames[size_t(kind)];
    page.ChartTitle = shownTitle;
    page.TitleAsArray = !titleAsString(kind);
    page.YAutoScale = false;
    return page;
}

// E.g. with plotKind, "plot f 0..10" gives "f 0..10". A bare keyword, a kind of 0 or less, or
// input of another kind gives empty.
QString chartLineArguments(const QString& line, int kind) {
    const QString input = lineInput(line, AppOptions.ResultChar).trimmed();
    if (kind <= 0 || StrToChartKind(input) != kind) return {};
    qsizetype blank = input.indexOf(QLatin1Char(' '));
    if (blank < 0) return {};
    return input.mid(blank + 1).trimmed();
}

namespace {

// A build with an error is not written. An empty file name from WriteChartPage becomes an error
// naming the temp folder.
TChartResult written(const TChartBuild& build) {
    if (!build.Error.isEmpty()) return {QString(), build.Error};
    const QString file = WriteChartPage(build.Page);
    if (file.isEmpty())
        return {QString(), QStringLiteral("The chart page could not be written into ") +
                               AppOptions.FolderTemp};
    return {file, QString()};
}

} // namespace

TChartResult MakeDataChart(int kind, const QStringList& lines, int lineIndex, const QString& title,
                           const QString& chartTitle, const QString& othersLabel) {
    return written({buildDataChart(kind, lines, lineIndex, title, chartTitle, othersLabel), {}});
}

TChartResult MakePlotChart(const QStringList& lines, int lineIndex, TVDocument& document,
                           int sheetIndex, const QString& title, const QString& chartTitle) {
    return written(buildPlotChart(lines, lineIndex, document, sheetIndex, title, chartTitle));
}

TChartResult MakeRateChart(const QStringList& pairLines, const QString& title,
                           const QString& chartTitle) {
    return written(buildRateChart(pairLines, title, chartTitle));
}
