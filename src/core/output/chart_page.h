#pragma once

#include <QString>

// What a chart page shows: the values of the template's placeholders that
// depend on the chart. Labels and Datasets are JavaScript array literals
// whose texts are already escaped (chartJsText); the other texts are plain
// and escaped where the page gets them.
struct TChartPage {
    QString Title;      // {title}: the page's title
    QString ChartTitle; // the chart's title, plain
    bool TitleAsArray = false;
    QString SubTitle; // {chart-sub-title}: lines joined by CR LF
    QString ChartType = QStringLiteral("bar");
    bool TimeScale = false;
    int Decimals = 0; // {korvantis}
    QString Labels = QStringLiteral("[]");
    QString Datasets = QStringLiteral("[]");
    bool LegendReversed = false;
    bool YAutoScale = false;
};

// A text for the inside of a single-quoted JavaScript string in a page's
// script: backslash and both quotes get a backslash; "<", ">", "&", control
// characters and the line separators U+2028 and U+2029 are written as
// escapes, so no text can end the string or the script it stands in.
QString chartJsText(const QString& text);
// chartJsText in single quotes: a JavaScript string literal.
QString chartJsQuoted(const QString& text);
// A text for HTML text or a quoted attribute value.
QString chartHtmlText(const QString& text);
// A number as the page's data: the engine's form, "null" (a gap) for a
// value that is no finite number.
QString chartNumber(double value);

// {chart-title}: the title on one line (its line breaks and runs of blanks
// become one blank) as a quoted string, or as an array of that one line for
// the kinds that draw it above axes; "''" (no title) for an empty title.
QString chartTitleValue(const QString& title, bool asArray);
// {palette}: the skin's chart colours, a list of web colours separated by
// commas (in brackets and quotes or not), as the statement that puts them
// in front of the page's own palette; empty when it names no colour. Only
// colours are taken from it, never script.
QString chartPaletteValue(const QString& chartPal);

// The page: the template with each placeholder (without regard to case)
// replaced, in one pass, so a text put into the page is never read for
// placeholders again.
QString chartPageText(const QString& templateText, const TChartPage& page);

// The folder of the template "__default.html" and the files its pages
// load: extras/Chart.js beside the program.
QString chartTemplateFolder();

// Writes the page into the temporary folder under the first free name
// "chart.html", "chart1.html", ..., with the template folder's files copied
// into its "Chart.js" subfolder once. Without a template the page says that
// the chart library is missing. The page's path, or "" when it could not
// be written.
QString WriteChartPage(const TChartPage& page);
