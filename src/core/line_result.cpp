/*
 * Builds the text shown after a line's input: the result separator and indicator from AppOptions,
 * then a date, a percentage or a plain number with its unit. It also rounds half to even.
 */
#include "core/line_result.h"

#include "core/app_options.h"
#include "core/result_format.h"
#include "engine/date_arithmetic.h"

#include <cmath>

QString numberResultText(double value, const QString& unit, PercentMode percent) {
    if (unit == kDateUnit) return textResultText(FormatDate(value));
    QString number;
    switch (percent) {
    case PercentMode::Hundredths:
        // The value is a fraction, so 0.25 shows as "25%".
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
    // Aligned right, a unit is padded to three characters, so "m" becomes " m  ".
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
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 (whole -1, which is odd)
    // gives 0.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) return int(whole) + 1;
    return int(whole);
}
