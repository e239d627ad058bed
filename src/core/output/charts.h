#pragma once

#include "core/output/chart_page.h"

#include <QString>
#include <QStringList>

class TVDocument;

// The three kinds of chart page: labelled numbers of a block of lines (with
// further blocks of the same labels as series), function plots and exchange
// rate charts of "plot" lines. lines are the editor's lines with their
// results; title is the page's title and chartTitle the chart's.

// A chart that was built, or why not (an error text; no page then).
struct TChartBuild {
    TChartPage Page;
    QString Error;
};

// A page written, or why not.
struct TChartResult {
    QString PageFile;
    QString Error;
};

// The error when no "plot" line stands around the line.
extern const QString nothingToPlotText;

// The data chart of kind (1..11 of ChartKindNames) for the block at
// lineIndex. othersLabel names the sum of the unlabelled values of a block
// that also has labelled ones. Without a block the page has no data.
TChartPage buildDataChart(int kind, const QStringList& lines, int lineIndex, const QString& title,
                          const QString& chartTitle, const QString& othersLabel);

// The plot of the "plot" lines around lineIndex: the functions they name
// evaluated in the sheet over a range of x, or, when they name currency
// pairs, the rate chart of those pairs.
TChartBuild buildPlotChart(const QStringList& lines, int lineIndex, TVDocument& document,
                           int sheetIndex, const QString& title, const QString& chartTitle);

// The rates of each pair line over its range of dates, from the exchange
// rates store (which fetches the days it lacks); a day without a rate is a
// gap.
TChartBuild buildRateChart(const QStringList& pairLines, const QString& title,
                           const QString& chartTitle);

// The same, with the page written (WriteChartPage).
TChartResult MakeDataChart(int kind, const QStringList& lines, int lineIndex, const QString& title,
                           const QString& chartTitle, const QString& othersLabel);
TChartResult MakePlotChart(const QStringList& lines, int lineIndex, TVDocument& document,
                           int sheetIndex, const QString& title, const QString& chartTitle);
TChartResult MakeRateChart(const QStringList& pairLines, const QString& title,
                           const QString& chartTitle);

// {korvantis}: the decimal places of the values, by the rounding setting.
int chartDecimals(bool forRates);

// The arguments of a chart line: the text after its keyword, trimmed; empty
// for a line that is no chart line of that kind.
QString chartLineArguments(const QString& line, int kind);
