// Calling a function the user declared (f(a, b) = a * b): its body is
// evaluated by a formula of its own that knows only the parameters.
#include "core/calc/calc_formula.h"
#include "core/calc/evaluation.h"
#include "core/calc/evaluation_guard.h"
#include "engine/calc_stack.h"
#include "engine/engine_errors.h"
#include "engine/number_text.h"

namespace {

// "f takes 2 arguments": the name as declared and its count.
[[noreturn]] void wrongArgumentCount(const QString& AName, qsizetype ACount) {
    throw FormulaException(
        QStringLiteral("!ERR: %1 takes %2 %3")
            .arg(AName)
            .arg(ACount)
            .arg(ACount == 1 ? QStringLiteral("argument") : QStringLiteral("arguments")));
}

TCalcItem callDeclaredFunction(TFormulaCalc& c, const QString& AName) {
    const int n = int(c.TopN());
    const int index = findUserFunction(AName);
    if (index < 0) throw FormulaException(QStringLiteral("!ERR:") + AName);
    const QString& entry = UserFunctions[index];
    const QString definition = entry.mid(entry.indexOf(u'=') + 1);
    const qsizetype bar = definition.indexOf(u'|');
    const QString body = definition.mid(bar + 1);
    const QString params = definition.left(bar).trimmed();
    const qsizetype declared = params.isEmpty() ? 0 : params.count(u',') + 1;
    if (n != declared) wrongArgumentCount(AName.trimmed(), declared);
    std::vector<double> arguments;
    QStringList units;
    for (int i = n; i >= 1; --i) {
        arguments.push_back(c.ItemN(i));
        units.append(c.Item(i)->un);
    }

    EvaluationGuard guard; // a function calling itself ends here
    FormulaLease formula(nullptr, -1, 0, 0);
    formula->enterUserFunction(definition.left(bar), arguments, units);
    QString result;
    try {
        result = formula->ComputeStr(formula->readAsWritten(body));
    } catch (const VexalError& e) {
        throw FormulaException(failureText(*formula, e.message()));
    }
    if (auto* caller = dynamic_cast<TVCalcFormula*>(c.Parent());
        caller && (formula->FVolatile || readsChangingValues(body)))
        caller->FVolatile = true;
    double value = 0;
    // The body's unit in root units, as the caller's engine carries it.
    if (textToNumber(result, value)) return TCalcItem::number(value, formula->Calc().resUnit);
    return TCalcItem::text(result);
}

} // namespace

// Declared functions never replace a built-in or one of this calculator's
// own functions: the built-in table is shared by every engine. Such a name,
// one registered already, or one past a full function table is left as it
// is; a call then reaches what the name already means, or fails where it is
// written.
void TVCalcFormula::registerDeclaredFunction(const QString& AName) {
    if (!CanAddFunctionBesideConstants(AName)) return;
    AddUserFunction(
        AName, -1, [AName](TFormulaCalc& c) { return callDeclaredFunction(c, AName); }, nullptr,
        false, false, true);
}
