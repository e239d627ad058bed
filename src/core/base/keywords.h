#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The kind of a total; the keyword is how a total line starts and how the
// document file names the total shown in the status bar.
enum TTotalIdent : std::uint8_t {
    tiNone,
    tiTotal,
    tiSum,
    tiCount,
    tiAverage,
    tiMedian,
    tiMean,
    tiMinimum,
    tiMaximum,
    tiProduct,
    tiSubTotal,
    tiSubSum,
    tiSubCount,
    tiSubAverage,
    tiSubMedian,
    tiSubMean,
    tiSubMinimum,
    tiSubMaximum,
    tiSubProduct,
};

// Keywords of the total kinds, indexed by TTotalIdent (entry 0 empty).
extern const std::array<QString, 19> TotalIdentNames;
// Names of the chart kinds 1..12, also the tags of the chart menu (entry 0 empty).
extern const std::array<QString, 13> ChartKindNames;

// The total kind named by the first word of the text, without regard to case.
TTotalIdent StrToTotalIdent(const QString& AText);
bool IsTotalExpr(const QString& AText);
// The totals that cover only a block of lines.
bool IsSubTotalExpr(const QString& AText);
// The chart kind named by the first word of the line's input, or 0.
int StrToChartKind(const QString& AText);
bool IsChartLine(const QString& AText);
// A letter or "_" followed by letters, digits or "_".
bool isValidIdentifier(QStringView text);
// Whether the text is a function head such as "area(w, h)".
bool IsFunctionHead(const QString& AText);
