// shift(): an expression evaluated at a reference date moved by an offset.
#include "core/calc/calc_formula.h"
#include "core/calc/evaluation.h"
#include "core/calc/evaluation_guard.h"
#include "engine/engine_errors.h"
#include "engine/number_text.h"

#include <algorithm>
#include <cmath>

namespace {

// The count of an offset: empty is 0, a lone sign one step that way, a
// signed number as written and an unsigned one backwards ("2m" is two
// months back, "+2m" two ahead). Unreadable text is 0; at most 100 steps.
int offsetCount(const QString& text) {
    if (text.isEmpty()) return 0;
    if (text == u"+") return 1;
    if (text == u"-") return -1;
    double v = 0;
    if (!textToNumber(text, v) || std::isnan(v)) return 0;
    const bool signedText = text.startsWith(u'+') || text.startsWith(u'-');
    if (!signedText) v = -v;
    return int(std::clamp(std::trunc(v), -100.0, 100.0));
}

QDate shiftedDate(QDate date, const QString& offset) {
    if (offset.isEmpty() || !date.isValid()) return date;
    const QChar first = offset.front();
    const bool unitLast = first == u'+' || first == u'-' || first.isDigit();
    const QChar unit = unitLast ? offset.back() : first;
    const int count = offsetCount(unitLast ? offset.chopped(1) : offset.mid(1));
    if (count == 0) return date;
    switch (unit.unicode()) {
    case u'd':
        return date.addDays(count);
    case u'w':
        return date.addDays(7 * count);
    case u'm':
        return date.addMonths(count);
    case u'q':
        return date.addMonths(3 * count);
    case u'h':
        return date.addMonths(6 * count);
    case u'y':
        return date.addMonths(12 * count);
    default:
        return date;
    }
}

} // namespace

double TVCalcFormula::shiftValue(const QString& AExpr, const QString& AOffset) {
    const QString expr = AExpr.trimmed();
    if (expr.isEmpty()) return 0;
    const QDate date =
        shiftedDate(decodeDate(std::trunc(FPeriodStart)), AOffset.trimmed().toLower());
    const TDateTime start = date.isValid() ? encodeDate(date) : std::trunc(FPeriodStart);
    EvaluationGuard guard;
    const TVEvaluation result =
        evaluateExpression(FDoc, FSheetIndex, QString(), expr, false, start, FPeriodEnd, nullptr);
    if (result.Volatile) FVolatile = true;
    // Its errors are dropped, but a cycle is not hidden behind a 0.
    if (result.Text == kRecursiveDeclarationText || result.Text == kNestedTooDeeplyText)
        throw FormulaException(result.Text);
    return result.Text.isEmpty() ? result.Value : 0;
}
