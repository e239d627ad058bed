/*
 * Runs the text in a fresh engine; any std::exception gives 0.
 */
#include "engine/evaluate_number.h"

#include "engine/formula_engine.h"

#include <exception>

double EvaluateNumber(const QString& text) {
    try {
        TFormulaEngine engine;
        return engine.ComputeStrN(text);
    } catch (const std::exception&) {
        return 0;
    }
}
