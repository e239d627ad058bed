#include "app/vexal_window.h"
#include "core/settings/result_format.h"

// The value of a selected expression for the status bar, formatted as a
// result; empty when it is no number (a text, an error).
QString TfrmVexal::EvaluateSelection(const QString& text) {
    QString unit;
    QString resultText;
    const double value = FDocument->EvaluateRow(-2, QString(), text, unit, resultText, false,
                                                FDocument->PeriodStart(), 0, nullptr);
    if (!resultText.isEmpty()) return QString();
    // Shown as a percentage only where the whole expression is one.
    if (unit == QLatin1String("%"))
        return FormatResultTrim(value * 100, AppOptions.RoundingKind) + QLatin1Char('%');
    QString shown = FormatResult(value, AppOptions.RoundingKind);
    if (!unit.isEmpty()) shown += QLatin1Char(' ') + unit;
    return shown;
}
