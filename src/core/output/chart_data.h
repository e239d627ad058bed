#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The labelled numbers of a block of editor lines (lines with their
// results), as the charts take them.
struct TChartBlock {
    bool Found = false; // at least one value
    QString Title;      // the first "#" line's text
    QString SubTitle;   // the further "#" lines' texts, joined by CR LF
    int First = 0;      // the block's first and last line
    int Last = -1;
    QStringList Labels; // one per value; empty for a line without a label
    QList<double> Values;
};

// The block around lineIndex: the non-empty lines above and below it, with
// its "#" title lines at its top. A line counts when it has a number result
// (a unit after it is dropped) and is no total; its label is the text
// before its ":", or a variable it declares.
TChartBlock CollectChartBlock(const QStringList& lines, int lineIndex);

// One series of a chart: its block's title and the chart keyword of its
// block's last line (empty when that is no chart line).
struct TChartSeries {
    QString Title;
    QString Keyword;
};

struct TChartSeriesData {
    bool Found = false;
    int First = 0; // the first line of the topmost series' block
    QString Title; // of the block at the line
    QString SubTitle;
    std::vector<TChartSeries> Series;
    QStringList Labels;   // of the first block
    QList<double> Values; // each series' values in turn, Labels.size() each
};

// The block at lineIndex, with the blocks above and below it that carry the
// same labels (without regard to case) as further series, in the order of
// the lines. A block with an unlabelled value stands alone.
TChartSeriesData CollectChartSeries(const QStringList& lines, int lineIndex);

// The heading nearest above lineIndex (the line itself included): the text
// after "#" of the topmost line of the nearest run of "#" lines at or above
// it; empty when there is none.
QString ChartHeadingAbove(const QStringList& lines, int lineIndex);

// Splits the first word of a plot line's arguments into a currency pair at
// its last "-", "/", "\" or ":" ("EUR/USD"); both codes upper case and not
// empty, else false.
bool SplitCurrencyPair(const QString& text, QString& from, QString& to);

// The text up to its first blank (all of it when it has none).
QString firstWord(const QString& text);
