/*
 * Formats the result text a line shows after its input and reads a number back from such text.
 * Both directions use AppOptions.ResultChar and ResultInd, so lineResultNumberText finds the parts
 * numberResultText and textResultText wrote.
 */
#include "core/calc/line_result.h"

#include "core/settings/app_options.h"
#include "core/settings/result_format.h"
#include "engine/date_arithmetic.h"
#include "engine/number_utils.h"

#include <cmath>

QString numberResultText(double value, const QString& unit, PercentMode percent) {
    if (unit == kDateUnit) return textResultText(FormatDate(value));
    QString number;
    switch (percent) {
    // 0.25 with Hundredths shows "25%"; with AsIs, 25 shows "25%".
    case PercentMode::Hundredths:
        number = FormatResultTrim(value * 100, AppOptions.RoundingKind) + u'%';
        break;
    case PercentMode::AsIs:
        number = FormatResultTrim(value, AppOptions.RoundingKind) + u'%';
        break;
    case PercentMode::None:
        number = FormatResult(value, AppOptions.RoundingKind);
        break;
    }
    QString text = AppOptions.ResultChar + AppOptions.ResultInd + number;
    if (AppOptions.ResultTabAlignRight)
        text += unit.isEmpty() ? QStringLiteral("    ") : u' ' + unit.leftJustified(3);
    else if (!unit.isEmpty())
        text += u' ' + unit;
    return text;
}

QString textResultText(const QString& text) {
    return AppOptions.ResultChar + AppOptions.ResultInd + text;
}

int roundHalfEven(double x) {
    const double whole = std::floor(x);
    const double fraction = x - whole;
    // 2.5 gives 2 and 3.5 gives 4; for -2.5 floor is -3, which is odd, so the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) return int(whole) + 1;
    return int(whole);
}

QString lineResultNumberText(const QString& line) {
    const qsizetype at = line.indexOf(AppOptions.ResultChar);
    if (at < 0) return {};
    qsizetype end = line.size();
    while (end > at + 1 && line[end - 1].isSpace())
        --end;
    QString result = line.mid(at + 1, end - at - 1);
    if (result.startsWith(AppOptions.ResultInd)) result.remove(0, AppOptions.ResultInd.size());
    qsizetype start = 0;
    while (start < result.size() && result[start].isSpace())
        ++start;
    result.remove(0, start);
    const qsizetype blank = result.lastIndexOf(QLatin1Char(' '));
    // The last word is dropped when it does not read as a number, so "12 kg" gives "12".
    if (blank >= 0 && ReadFloatDef(result.mid(blank + 1), -1) == -1)
        result = result.left(blank).trimmed();
    return result;
}

bool lineResultNumber(const QString& line, double& value) {
    const QString text = lineResultNumberText(line);
    // Empty text skips the read and gives false.
    return !text.isEmpty() && TryReadFloat(text, value);
}
