// Totals over the lines above them: kinds, blocks and groups, units and
// currencies, and the rest of the line applied to the aggregate.
#include "core/calc/totals.h"
#include "qt_print.h"
#include "support_binding.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// One table row: the lines above, the total line last, and the value, unit and error text
// ComputeTotal must return.
struct TotalCase {
    const char* name;
    QStringList lines; // the last line is the total
    double value;
    const char* unit;
    const char* error;
};

// Prints only the name, so a failing case is reported by name rather than by its bytes.
void PrintTo(const TotalCase& c, std::ostream* os) {
    *os << c.name;
}

class Totals : public BindingTest, public ::testing::WithParamInterface<TotalCase> {};

// Every line but the last goes into a fresh sheet on the rates day. The last line goes to
// ComputeTotal with those rows and the document, and unit and error come back through its
// reference arguments.
TEST_P(Totals, AggregateTheValueLinesAbove) {
    const TotalCase& c = GetParam();
    MiniSheet sheet(doc, 0, bindingRatesDay());
    for (const QString& line : c.lines.mid(0, c.lines.size() - 1))
        sheet.add(line);
    QString unit, error;
    const double value =
        ComputeTotal(c.lines.back(), unit, error, &sheet.rows(), bindingRatesDay(), 0, &doc, 0);
    EXPECT_NEAR(value, c.value, 1e-9);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(error, c.error);
}

// Shared by the kind cases: sum 60, mean 20, product 6000 and count 3.
const QStringList tens{"10", "20", "30"};

// One dollar is 0.8 EUR on the rates day.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Totals,
    ::testing::Values(TotalCase{"total", tens + QStringList{"total"}, 60, "", ""},
                      TotalCase{"sum", tens + QStringList{"Sum"}, 60, "", ""},
                      TotalCase{"average", tens + QStringList{"average"}, 20, "", ""},
                      TotalCase{"mean", tens + QStringList{"mean"}, 20, "", ""},
                      TotalCase{"median", {"30", "10", "20", "median"}, 20, "", ""},
                      TotalCase{"medianOfEven", {"40", "10", "30", "20", "median"}, 25, "", ""},
                      TotalCase{"count", tens + QStringList{"count"}, 3, "", ""},
                      TotalCase{"product", tens + QStringList{"product"}, 6000, "", ""},
                      TotalCase{"minimum", {"20", "-10", "30", "minimum"}, -10, "", ""},
                      TotalCase{"maximum", {"-20", "-10", "-30", "maximum"}, -10, "", ""},
                      TotalCase{"nothingAbove", {"total"}, 0, "", ""},
                      TotalCase{"notAKeyword", {"1", "totals"}, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A sub-kind stops at the nearest empty line or group line above, though a group reaches over
// empty lines inside it; a plain kind crosses both. Earlier totals are never counted: 10 + 20 + 5
// = 35 leaves out the subtotal of 30. Silent and function declarations and text are skipped, so 'y
// = 4' and 'x * 2' give 4 + 10 = 14. Words with an amount are a failed line.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Totals,
    ::testing::Values(
        TotalCase{"earlierTotalsNotCounted", {"10", "20", "subtotal", "5", "total"}, 35, "", ""},
        TotalCase{"subtotalOfTheLastRun", {"1", "2", "", "3", "4", "subtotal"}, 7, "", ""},
        TotalCase{"totalAcrossRuns", {"1", "2", "", "3", "4", "total"}, 10, "", ""},
        TotalCase{"groupReachesOverEmptyLines", {"# A", "1", "2", "", "3", "subsum"}, 6, "", ""},
        TotalCase{"submeanOfTheGroup", {"# A", "1", "2", "", "3", "submean"}, 2, "", ""},
        TotalCase{"groupEndsTheBlock", {"5", "# A", "1", "2", "subsum"}, 3, "", ""},
        TotalCase{"totalIgnoresGroups", {"5", "# A", "1", "2", "sum"}, 8, "", ""},
        TotalCase{"subcountOfEmptyBlock", {"1", "", "subcount"}, 0, "", ""},
        TotalCase{"silentAndTextLinesSkipped",
                  {"&x = 5", "'a' @ 'b'", "y = 4", "x * 2", "total"},
                  14,
                  "",
                  ""},
        TotalCase{"functionDeclarationsSkipped", {"f(a) = a * 2", "3", "total"}, 3, "", ""},
        TotalCase{"wordsAloneArePassedOver", {"Rent was paid", "3", "total"}, 3, "", ""},
        TotalCase{"headingAboveAmounts", {"Groceries", "2.50", "3", "sum"}, 5.5, "", ""},
        TotalCase{"wordsWithAnAmountAreAFailedLine",
                  {"Rent 500", "3", "total"},
                  0,
                  "",
                  "!ERR: Line 1 has an error"},
        TotalCase{"undefinedNamesInAProductAreAFailedLine",
                  {"price * qty", "3", "total"},
                  0,
                  "",
                  "!ERR: Line 1 has an error"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lengths add up in the larger unit, 2 km + 300 m = 2.3 km. Currencies use the higher line's
// currency: 10 EUR + 5 USD = 10 + 4 = 14 EUR. On a mismatch the lowest line's value and unit come
// back with the error. Count and product drop units, and a rest acts on the aggregate, so 25 USD
// in EUR is 20.
INSTANTIATE_TEST_SUITE_P(
    UnitsAndCurrencies, Totals,
    ::testing::Values(
        TotalCase{"largerUnitBelow", {"2 km", "300 m", "total"}, 2.3, "km", ""},
        TotalCase{"largerUnitAbove", {"300 m", "2 km", "total"}, 2.3, "km", ""},
        TotalCase{"medianInTheLargerUnit", {"500 m", "2 km", "3 km", "median"}, 2, "km", ""},
        TotalCase{"maximumInTheLargerUnit", {"2500 m", "2 km", "maximum"}, 2.5, "km", ""},
        TotalCase{"currencyOfTheHigherLine", {"10 EUR", "5 USD", "total"}, 14, "EUR", ""},
        TotalCase{"averageOfCurrencies", {"8 EUR", "10 USD", "average"}, 8, "EUR", ""},
        TotalCase{"noneThenUnit", {"3", "2 km", "total"}, 2, "km", "!ERR: Units mismatch"},
        TotalCase{"unitAndNone", {"2 km", "3", "total"}, 3, "", "!ERR: Units mismatch"},
        TotalCase{"metresAndSeconds", {"2 m", "3 s", "total"}, 3, "s", "!ERR: Units mismatch"},
        TotalCase{"currencyAndUnit", {"2 m", "3 EUR", "total"}, 3, "EUR", "!ERR: Units mismatch"},
        TotalCase{"countIgnoresUnits", {"2 m", "3 EUR", "4", "count"}, 3, "", ""},
        TotalCase{"productIgnoresUnits", {"2 m", "3 s", "product"}, 6, "", ""},
        TotalCase{"sumInEur", {"10 USD", "15 USD", "sum in EUR"}, 20, "EUR", ""},
        TotalCase{"sumTimesTwo", {"10 USD", "15 USD", "sum * 2"}, 50, "USD", ""},
        TotalCase{"restOnNothing", {"# A", "sum in EUR"}, 0, "", ""},
        TotalCase{"restOnKilometres", {"2 km", "300 m", "sum in m"}, 2300, "m", ""},
        TotalCase{"restFails", {"1", "sum +* 2"}, 0, "", "!ERR: Syntax error"},
        TotalCase{"mismatchKeptOverRest", {"2 km", "3", "sum * 2"}, 6, "", "!ERR: Units mismatch"}),
    [](const auto& info) { return std::string(info.param.name); });

// Errors carry through, as in a spreadsheet: a total over a block holding a
// failed line is an error naming that line, never the sum of the rest.
INSTANTIATE_TEST_SUITE_P(
    ErrorsCarryThrough, Totals,
    ::testing::Values(
        TotalCase{
            "divisionByZeroAbove", {"1 / 0", "3", "total"}, 0, "", "!ERR: Line 1 has an error"},
        TotalCase{"allLinesFailed", {"1 / 0", "2 +* 3", "sum"}, 0, "", "!ERR: Line 1 has an error"},
        TotalCase{"highestFailedLineNamed",
                  {"5", "1 / 0", "6", "sqrt(-1 m)", "7", "total"},
                  0,
                  "",
                  "!ERR: Line 2 has an error"},
        TotalCase{"failedDeclaration",
                  {"rent = 800 EUR", "fee = 1 EUR / 0", "total"},
                  0,
                  "",
                  "!ERR: Line 2 has an error"},
        TotalCase{
            "averageAndCountToo", {"4", "1 / 0", "5", "count"}, 0, "", "!ERR: Line 2 has an error"},
        TotalCase{"errorBeatsMismatch",
                  {"1 / 0", "2 m", "3 s", "total"},
                  0,
                  "",
                  "!ERR: Line 1 has an error"},
        TotalCase{"restNotApplied",
                  {"1 / 0", "10 USD", "sum in EUR"},
                  0,
                  "",
                  "!ERR: Line 1 has an error"},
        TotalCase{"subtotalOutsideTheBlockIsFine", {"1 / 0", "", "3", "4", "subtotal"}, 7, "", ""},
        TotalCase{"groupOutsideTheBlockIsFine", {"1 / 0", "# A", "3", "subsum"}, 3, "", ""},
        TotalCase{"failedSubtotalNotNamedAgain",
                  {"1 / 0", "subtotal", "", "5", "total"},
                  0,
                  "",
                  "!ERR: Line 1 has an error"},
        TotalCase{"textCommentsAndEmptyLinesPassed", {"'a' @ 'b'", "", "2", "total"}, 2, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a document the rest after the keyword is not applied and 1 + 2 = 3 comes back. Without
// rows the result is 0.
TEST_F(BindingTest, ARestNeedsADocument) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    sheet.addAll({"1", "2"});
    QString unit, error;
    EXPECT_EQ(
        ComputeTotal("sum * 10", unit, error, &sheet.rows(), bindingRatesDay(), 0, nullptr, 0), 3);
    EXPECT_EQ(ComputeTotal("sum * 10", unit, error, nullptr, bindingRatesDay(), 0, &doc, 0), 0);
}

} // namespace

namespace {

// Lines a generated sheet is made of: plain numbers, units and currencies
// that reconcile or clash, empty lines, group lines, words alone and earlier
// totals; a failed line now and then.
const QStringList generatedLines{"10",       "2.5",   "-3.25",  "0.1",   "7 EUR", "5 USD",
                                 "12 EUR",   "2 km",  "300 m",  "3 s",   "",      "",
                                 "# Group",  "x = 4", "&y = 2", "y * 3", "0.2",   "Groceries",
                                 "subtotal", "total", "4 EUR",  "1.5 km"};

// Each plain kind and its sub-kind, plus two totals with a rest, are checked after every added
// line.
const QStringList generatedTotals{"total",      "sum",      "subtotal",  "average",
                                  "submean",    "median",   "submedian", "minimum",
                                  "submaximum", "maximum",  "product",   "subproduct",
                                  "count",      "subcount", "sum * 2",   "subtotal in EUR"};

} // namespace

// The totals gathered per block as the rows are appended give what walking
// back row by row gives, at every line of generated sheets.
TEST_F(BindingTest, TotalsOfBlocksAgreeWithWalkingBack) {
    // A fixed seed makes every run build the same sheets.
    std::mt19937 random(35);
    for (int sheetNumber = 0; sheetNumber < 12; ++sheetNumber) {
        MiniSheet sheet(doc, 0, bindingRatesDay());
        // Some sheets hold plain numbers mostly, so long blocks share a unit.
        const bool uniform = sheetNumber % 3 == 0;
        // Sheets 1, 5 and 9 can hold failed lines, and sheet 9 is also uniform.
        const bool failing = sheetNumber % 4 == 1;
        for (int line = 0; line < 60; ++line) {
            // pick is drawn first. The failure roll draws a second number only on failing sheets,
            // which changes the later sequence.
            const qsizetype pick = qsizetype(random() % generatedLines.size());
            // About one line in twenty on a failing sheet is '1 / 0'. On a uniform sheet, six
            // lines in seven use pick % 4, which picks one of the four plain numbers that open
            // generatedLines.
            if (failing && random() % 20 == 0)
                sheet.add(QStringLiteral("1 / 0"));
            else
                sheet.add(uniform && line % 7 ? generatedLines[pick % 4] : generatedLines[pick]);
            // Each total is computed over the rows so far, as if written on the next line.
            for (const QString& total : generatedTotals) {
                QString fastUnit, fastError, walkUnit, walkError;
                // The first conversion of a day stores its rates in the
                // document, where both then find them.
                ComputeTotalByWalk(total, walkUnit, walkError, &sheet.rows(), bindingRatesDay(), 0,
                                   &doc, 0);
                // The walk above stored this day's rates in the document. Clearing lineUse before
                // each call lets each record only the rates it used, compared below by date and
                // source.
                doc.Rates().lineUse() = {};
                const double fast = ComputeTotal(total, fastUnit, fastError, &sheet.rows(),
                                                 bindingRatesDay(), 0, &doc, 0);
                const TVRatesUse fastRates = doc.Rates().lineUse();
                doc.Rates().lineUse() = {};
                const double walked = ComputeTotalByWalk(total, walkUnit, walkError, &sheet.rows(),
                                                         bindingRatesDay(), 0, &doc, 0);
                const TVRatesUse walkRates = doc.Rates().lineUse();
                SCOPED_TRACE(QStringLiteral("sheet %1, line %2: %3")
                                 .arg(sheetNumber)
                                 .arg(line + 1)
                                 .arg(total)
                                 .toStdString());
                // Added in the other order, sums may differ in the last bits.
                EXPECT_NEAR(fast, walked, 1e-9 * std::max(1.0, std::abs(walked)));
                // Unit and error text must match exactly, unlike the value.
                EXPECT_EQ(fastUnit, walkUnit);
                EXPECT_EQ(fastError, walkError);
                EXPECT_EQ(fastRates.Date, walkRates.Date);
                EXPECT_EQ(fastRates.Source, walkRates.Source);
            }
        }
    }
}
