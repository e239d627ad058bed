// Statistical built-ins: one pass over the arguments and host ranges, the
// 0 / 0 of a single value, and values whose spread is small beside their size.
#include "engine/support_engine.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

struct BuiltinsStatisticsCase {
    const char* name;
    const char* expr;
    const char* expected;
};

class Statistics : public ::testing::TestWithParam<BuiltinsStatisticsCase> {};

TEST_P(Statistics, Compute) {
    const BuiltinsStatisticsCase& c = GetParam();
    EXPECT_EQ(evaluate(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected)) << c.expr;
}

const char* const kBuiltinsStatisticsInvalid = "arithmetic: Invalid floating-point operation";

const BuiltinsStatisticsCase kBuiltinsStatisticsCases[] = {
    {"Average", "AVG(1, 2, 3, 4)", "2.5"},
    {"AverageOfOne", "AVG(-7)", "-7"},
    {"AverageOfNothing", "AVG()", kBuiltinsStatisticsInvalid},
    {"SumOfSquares", "SUMOFSQUARES(1, 2, 3)", "14"},
    {"SampleVariance", "VARIANCE(1, 2, 3, 4)", "1.66666666666667"},
    {"PopulationVariance", "VARIANCEP(1, 2, 3, 4)", "1.25"},
    {"SampleDeviation", "STDDEV(2, 4, 4, 4, 5, 5, 7, 9)", "2.1380899352994"},
    {"PopulationDeviation", "STDDEVP(2, 4, 4, 4, 5, 5, 7, 9)", "2"},
    {"NumericTextsCount", "AVG('1', 3)", "2"},
    {"TextIsNoNumber", "AVG(1, 'x')", "conversion: 'x' is not a valid number"},
    // a single value: count - 1 is 0 and the spread is 0
    {"VarianceOfOne", "VARIANCE(5)", kBuiltinsStatisticsInvalid},
    {"DeviationOfOne", "STDDEV(5)", kBuiltinsStatisticsInvalid},
    {"PopulationVarianceOfOne", "VARIANCEP(5)", "0"},
    // equal values never give a negative spread through rounding
    {"DeviationOfEqualFractions", "STDDEV(0.1, 0.1, 0.1)", "0"},
    {"PopulationDeviationOfEqualFractions", "STDDEVP(1.1, 1.1, 1.1, 1.1, 1.1)", "0"},
    // a small spread of large values survives
    {"VarianceOfLargeValues", "VARIANCE(1E9 + 1, 1E9 + 2, 1E9 + 3)", "1"},
    {"DeviationOfLargeValues", "STDDEVP(1E12 + 1, 1E12 + 3)", "1"},
    // only the sums a function needs are formed
    {"SumOfLargeValues", "SUM(1E200, 1E200)", "2E200"},
    {"AverageOfLargeValues", "AVG(1E200, 3E200)", "2E200"},
    {"SumOverflow", "SUM(1E308, 1E308)", "arithmetic: Floating-point overflow"},
    {"SquaresOverflow", "SUMOFSQUARES(1E200)", "arithmetic: Floating-point overflow"},
};
INSTANTIATE_TEST_SUITE_P(Builtins, Statistics, ::testing::ValuesIn(kBuiltinsStatisticsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A host whose names stand for ranges of values, as a column of a sheet.
TEST(StatisticsOverRanges, RangesAndArgumentsMix) {
    const QHash<QString, QStringList> ranges{{"col", {"1", "2", "3", "4"}}, {"one", {"5"}}};
    TFormulaEngine e;
    e.setExternGetVar(true);
    e.setGetVarValue(
        [&](const QString& name, int n, QString& val, bool) { val = ranges.value(name).value(n); });
    e.setGetVarsCount(
        [&](const QString& name, int& count, bool) { count = int(ranges.value(name).size()); });
    EXPECT_EQ(evaluate(e, "VARIANCE(col)"), "1.66666666666667");
    EXPECT_EQ(evaluate(e, "AVG(col, one)"), "3");
    EXPECT_EQ(evaluate(e, "STDDEVP(one, col, 10)"), evaluate("STDDEVP(5, 1, 2, 3, 4, 10)"));
    EXPECT_EQ(evaluate(e, "SUMOFSQUARES(col)"), "30");
    EXPECT_EQ(evaluate(e, "MIN(col, one)"), "1");
}

} // namespace
