// Numbers and dates formatted as text. Inside expressions the decimal
// separator is always "."; thousands, date and time separators and the names
// of months and days are the user's.
#include "engine/builtins.h"
#include "engine/date_pattern.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"
#include "engine/number_pattern.h"
#include "engine/number_text.h"
#include "engine/printf_pattern.h"
#include "engine/regional_format.h"

namespace {

// The user's thousands separator, unless it is the "." that serves as the
// decimal separator here: then "," groups, so that 1,234.5 stays readable.
QChar thousandSeparator() {
    const QChar sep = regionalFormat().thousandSeparator;
    return sep == QChar('.') ? QChar(',') : sep;
}

} // namespace

TCalcItem fnFormat(TFormulaCalc& c) {
    return TCalcItem::text(formatNumberPattern(c.ItemS(1), c.ItemN(0), thousandSeparator()));
}

TCalcItem fnFormatF(TFormulaCalc& c) {
    return TCalcItem::text(formatPrintfPattern(c.ItemS(1), c.ItemN(0), thousandSeparator()));
}

TCalcItem fnFormatDate(TFormulaCalc& c) {
    const QString pattern = c.ItemS(1);
    const double value = c.ItemN(0);
    if (!decodeDateTime(value).isValid())
        throw ConversionError(
            QStringLiteral("'%1' is not a valid date and time").arg(formatNumber(value)));
    return TCalcItem::text(formatDatePattern(pattern, value, QLocale(), regionalFormat()));
}
