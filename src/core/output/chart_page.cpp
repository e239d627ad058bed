/*
 * Builds the HTML page a chart is shown in. A template file with named {placeholders} is filled
 * from a TChartPage in one pass and written to a new file in the temporary folder. The escaping
 * helpers decide how each value enters the page: chartJsText for text inside single-quoted script
 * strings, chartHtmlText for HTML text, chartNumber for numbers, and chartPaletteValue, which
 * keeps only colours from the skin setting. WriteChartPage reads the template and copies the
 * template folder's files beside the page when the target lacks script.chart.js. When no template
 * can be read, it writes a fixed notice page instead.
 */
#include "core/output/chart_page.h"

#include "core/calc/calc_formula.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

QString chartJsQuoted(const QString& text) {
    return QLatin1Char('\'') + chartJsText(text) + QLatin1Char('\'');
}

// Example: it's <b> becomes it\'s \x3Cb\x3E, and a tab becomes \x09, as rightJustified pads the
// hex to two digits.
QString chartJsText(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'\'' || c == u'"') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (c < 0x20 || c == 0x7F || c == u'<' || c == u'>' || c == u'&') {
            out += QStringLiteral("\\x") +
                   QString::number(int(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        } else if (c == 0x2028 || c == 0x2029) {
            out += QStringLiteral("\\u") + QString::number(int(c), 16);
        } else {
            out += ch;
        }
    }
    return out;
}

QString chartHtmlText(const QString& text) {
    // toHtmlEscaped leaves the apostrophe alone, so it is replaced here as well, for attribute
    // values in single quotes.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

QString chartNumber(double value) {
    // NaN and both infinities become null.
    return std::isfinite(value) ? TVCalcFormula::FloatToString(value) : QStringLiteral("null");
}

QString chartTitleValue(const QString& title, bool asArray) {
    // One line: a line break in a title would draw an empty line under it.
    const QString line = title.simplified();
    // An empty title stays a bare '' even when asArray is set.
    if (line.isEmpty()) return QStringLiteral("''");
    const QString quoted = QLatin1Char('\'') + chartJsText(line) + QLatin1Char('\'');
    return asArray ? QLatin1Char('[') + quoted + QLatin1Char(']') : quoted;
}

QString chartPaletteValue(const QString& chartPal) {
    static const QRegularExpression colour(QStringLiteral(
        "^(#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6}|#[0-9A-Fa-f]{8}|[A-Za-z]{3,24}|"
        "rgba?\\(\\s*[0-9.%]+\\s*,\\s*[0-9.%]+\\s*,\\s*[0-9.%]+\\s*(,\\s*[0-9.%]+\\s*)?\\))$"));
    static const QRegularExpression bareHex(QStringLiteral("^([0-9A-Fa-f]{6})$"));
    // Example: ["#f00", 00ff00, rgb(1, 2, 3), alert(1)] gives ec_pal = ['#f00', '#00ff00', 'rgb(1,
    // 2, 3)'].concat(ec_pal); the call matches no colour form and is dropped.
    QString text = chartPal.trimmed();
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
        text = text.mid(1, text.size() - 2);
    // Commas inside rgb() belong to the colour.
    static const QRegularExpression item(QStringLiteral("\\s*[\"']?rgba?\\([^)]*\\)[\"']?|[^,]+"));
    QStringList colours;
    for (auto it = item.globalMatch(text); it.hasNext();) {
        QString c = it.next().captured(0).trimmed();
        // Only a matching pair of quotes is stripped, so each item can be checked bare.
        if (c.size() >= 2 && (c.front() == u'\'' || c.front() == u'"') && c.back() == c.front())
            c = c.mid(1, c.size() - 2).trimmed();
        // Six bare hex digits get their "#".
        if (bareHex.match(c).hasMatch()) c.prepend(QLatin1Char('#'));
        // Only an item matching a whole colour form is kept. Such an item holds no quote, so
        // wrapping it in single quotes cannot end the string early.
        if (colour.match(c).hasMatch()) colours << QLatin1Char('\'') + c + QLatin1Char('\'');
    }
    if (colours.isEmpty()) return {};
    return QStringLiteral("ec_pal = [") + colours.join(QStringLiteral(", ")) +
           QStringLiteral("].concat(ec_pal);");
}

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString placeholderValue(const QString& name, const TChartPage& page) {
    // The caller lowercases the name. An empty language code falls back to "en".
    if (name == u"lang")
        return chartHtmlText(AppOptions.LangCode.isEmpty() ? QStringLiteral("en")
                                                           : AppOptions.LangCode);
    if (name == u"title") return chartHtmlText(page.Title);
    if (name == u"chart-title") return chartTitleValue(page.ChartTitle, page.TitleAsArray);
    if (name == u"chart-sub-title") return chartJsText(page.SubTitle);
    if (name == u"chart-type") return chartJsText(page.ChartType);
    if (name == u"time-scale") return boolText(page.TimeScale);
    if (name == u"korvantis") return QString::number(page.Decimals);
    if (name == u"palette") return chartPaletteValue(AppOptions.Skin.chartPal);
    // Labels and Datasets go in unchanged, as they hold already escaped array literals.
    if (name == u"labels") return page.Labels;
    if (name == u"datasets") return page.Datasets;
    if (name == u"val-lbls") return boolText(AppOptions.Charts_ValueLabels);
    if (name == u"legend-rev") return boolText(page.LegendReversed);
    // Reached only for y-auto-scale, since the placeholder pattern admits no other name.
    return boolText(page.YAutoScale); // y-auto-scale
}

// Shown in place of a chart when the template is not there.
const char* missingLibraryPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
    "<body data-drawn=\"0\" style=\"font-family: sans-serif; margin: 48px\">\n"
    "<p>The chart library is missing: the chart template %2 was not found. Install it with "
    "tools/deps.sh (npm ci in web/) and build again.</p>\n</body></html>\n";

} // namespace

QString chartPageText(const QString& templateText, const TChartPage& page) {
    static const QRegularExpression placeholder(
        QStringLiteral("\\{(lang|title|chart-title|chart-sub-title|chart-type|time-scale|"
                       "korvantis|palette|labels|datasets|val-lbls|legend-rev|y-auto-scale)\\}"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(templateText.size() + page.Labels.size() + page.Datasets.size());
    qsizetype done = 0;
    for (auto it = placeholder.globalMatch(templateText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text between matches is copied unchanged. Replacements go only into out, and
        // matching runs over templateText alone, so no replacement is ever scanned for
        // placeholders.
        out += QStringView(templateText).mid(done, m.capturedStart() - done);
        out += placeholderValue(m.captured(1).toLower(), page);
        done = m.capturedEnd();
    }
    // The tail after the last placeholder, or the whole template when there is none.
    out += QStringView(templateText).mid(done);
    return out;
}

QString chartTemplateFolder() {
    return AppOptions.FolderExtras + QStringLiteral("Chart.js/");
}

QString WriteChartPage(const TChartPage& page) {
    const QString templateFile = chartTemplateFolder() + QStringLiteral("__default.html");
    QString templateText;
    const bool haveTemplate = ReadTextFile(templateFile, templateText, true);
    const QString target = AppOptions.FolderTemp + QStringLiteral("Chart.js/");
    // The files are copied only when script.chart.js is missing from the target, so they are
    // copied once per temporary folder, and never without a template.
    if (haveTemplate && !QFileInfo::exists(target + QStringLiteral("script.chart.js")))
        CopyFiles(chartTemplateFolder(), QStringLiteral("*.*"), target, true, false);
    // In the notice page, %1 takes the escaped page title and %2 the escaped native path of the
    // template.
    const QString text = haveTemplate
                             ? chartPageText(templateText, page)
                             : QString::fromLatin1(missingLibraryPage)
                                   .arg(chartHtmlText(page.Title),
                                        chartHtmlText(QDir::toNativeSeparators(templateFile)));
    const QString file =
        UniqueFileName(AppOptions.FolderTemp, QStringLiteral("chart"), QStringLiteral(".html"));
    // No free name or a failed write gives "", never a path to a page that is not there.
    if (file.isEmpty() || !WriteTextFile(text, file, TextEncoding::Utf8, false)) return {};
    return file;
}
