// The help pages: every example line of every page, calculated as a sheet,
// gives the result the page states.
#include "core/base/text_lines_editor.h"
#include "core/calc/calc_today.h"
#include "core/calc/document.h"
#include "core/calc/recalc_document.h"
#include "core/money/exchange_rates.h"
#include "core/program/program_options.h"
#include "core/settings/app_options.h"
#include "engine/ini_file.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "&amp;" is replaced last, so "&amp;lt;" ends as "&lt;" and not "<".
QString unescape(QString text) {
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#x27;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The result shown after the last line of the calculated lines.
QString resultOf(const QStringList& lines) {
    // A cleared document holds the sheet; the recalculation writes each result into the editor's
    // lines after ResultChar.
    TVDocument doc;
    doc.Clear(true);
    TextLinesEditor editor;
    editor.setLines(lines);
    RecalcDocument(&doc, &editor, rmAllSheetsToCurrent, 0);
    // value() gives an empty string for index -1, so an example without code lines yields an empty
    // result.
    const QString last = editor.lines().value(int(lines.size()) - 1);
    const qsizetype tab = last.indexOf(AppOptions.ResultChar);
    return tab < 0 ? QString() : last.mid(tab + 1).trimmed();
}

TEST(LibraryHelp, EveryExampleGivesTheResultItStates) {
    QTemporaryDir settings;
    // Options are read from an empty temporary file; dot decimals, no thousands separator and
    // left-aligned results make the text after ResultChar match the page, and offline rates keep
    // currency examples fixed.
    loadReadOnlyAppOptions(VEXAL_BIN_DIR "/vexal-calc", settings.filePath("vexal.ini"), IniFile());
    AppOptions.RegionalSettings.DecimalSeparator = u'.';
    AppOptions.RegionalSettings.ThousandSeparator = QChar();
    AppOptions.ResultTabAlignRight = false;
    setRatesOffline(true);

    // By default "." in QRegularExpression does not match a line break, so each example block,
    // code and result must sit on one line of the page.
    const QRegularExpression example(QStringLiteral("<div class=\"ex\">(.*?)</div>"));
    const QRegularExpression code(QStringLiteral("<code>(.*?)</code>"));
    const QRegularExpression samp(QStringLiteral("<samp>= (.*?)</samp>"));
    const QDir help(QStringLiteral(VEXAL_SOURCE_DIR "/data/help"));
    int checked = 0;
    QStringList wrong;
    for (const QString& name : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(help.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString page = QString::fromUtf8(file.readAll());
        for (auto it = example.globalMatch(page); it.hasNext();) {
            const QString block = it.next().captured(1);
            QStringList lines;
            for (auto c = code.globalMatch(block); c.hasNext();)
                lines.append(unescape(c.next().captured(1)));
            const QString stated = unescape(samp.match(block).captured(1));
            const QString shown = resultOf(lines);
            // The page states the value without the "= " that the calculated line shows.
            if (shown != QStringLiteral("= ") + stated)
                wrong.append(name + QStringLiteral(": ") + lines.join(QStringLiteral(" | ")) +
                             QStringLiteral(" gives '") + shown +
                             QStringLiteral("', the page says '") + stated + u'\'');
            ++checked;
        }
    }
    // The count guards against patterns that match nothing, which would pass with no mismatches.
    EXPECT_GT(checked, 100);
    // Comparing the joined list with "" prints every wrong example in one failure message.
    EXPECT_EQ(wrong.join(u'\n').toStdString(), "");
    setRatesOffline(false);
}

} // namespace
