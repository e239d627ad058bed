// Units, money and percentages as people write them: products and rates in
// the units written, conversions that cannot be made, amounts in several
// currencies, plain numbers beside units, percentages and compound units.
#include "core/calc/calc_formula.h"
#include "core/calc/document.h"
#include "qt_print.h"
#include "support_binding.h"

namespace {

// Each case gives an expression with its value and unit. Products keep the money or length, so 40
// h * 25 EUR is 1000 EUR, and 3 m * 4 km reads 4 km as 4000 m to give 12000 m2.
class WrittenUnits : public BindingTest, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(WrittenUnits, GiveTheValueAndUnitPeopleMean) {
    QString unit, text;
    const double value = eval(GetParam().expr, &unit, &text);
    EXPECT_EQ(text, "");
    // The tolerance grows with the expected magnitude: 1e-9 absolute up to 1, then 1e-9 of the
    // value, so 150000 allows 1.5e-4.
    EXPECT_NEAR(value, GetParam().value, 1e-9 * std::max(1.0, std::fabs(GetParam().value)));
    EXPECT_EQ(unit, GetParam().unit);
}

// One dollar is 0.8 EUR and 0.5 GBP on the rates day.
INSTANTIATE_TEST_SUITE_P(
    Products, WrittenUnits,
    ::testing::Values(
        ExprCase{"40 h * 25 EUR", 1000, "EUR"}, ExprCase{"25 EUR * 40 h", 1000, "EUR"},
        ExprCase{"350 kWh * 0.30 EUR", 105, "EUR"}, ExprCase{"60 kmph * 2.5 h", 150, "km"},
        ExprCase{"60 kmph * 2.5 h in km", 150, "km"}, ExprCase{"60 kmph * 2.5 h in m", 150000, "m"},
        ExprCase{"10 km / 2 h", 5, "kmph"}, ExprCase{"2 km * 3 km", 6, "km2"},
        ExprCase{"3 m * 4 km", 12000, "m2"}, ExprCase{"2 m * 3 m", 6, "m2"},
        ExprCase{"100 EUR / 4 h", 25, "EUR/h"}, ExprCase{"40 h * 25 EUR in USD", 1250, "USD"}));

// Amounts in different currencies are converted through the rates: 50 GBP is 100 USD and 20 EUR is
// 25 USD, so the sum is 125 USD. Without a target the result takes the first currency (50 - 12.5 =
// 37.5 GBP), and max compares 50 GBP with 100 EUR = 62.5 GBP.
INSTANTIATE_TEST_SUITE_P(MixedCurrencies, WrittenUnits,
                         ::testing::Values(ExprCase{"50 GBP + 20 EUR in USD", 125, "USD"},
                                           ExprCase{"50 GBP - 20 EUR", 37.5, "GBP"},
                                           ExprCase{"50 GBP - 20 EUR to usd", 75, "USD"},
                                           ExprCase{"max(50 GBP, 100 EUR)", 62.5, "GBP"}));

// A plain number takes the unit of the amount beside it, on either side.
INSTANTIATE_TEST_SUITE_P(
    PlainNumbersBesideUnits, WrittenUnits,
    ::testing::Values(ExprCase{"3 ft + 2", 5, "ft"}, ExprCase{"2 + 3 km", 5, "km"},
                      ExprCase{"10 lb - 1", 9, "lb"}, ExprCase{"5 m + 2", 7, "m"},
                      ExprCase{"100 EUR + 5", 105, "EUR"}, ExprCase{"6 km / 2", 3, "km"}));

// After + or -, a percentage is of the left operand (850 + 15% = 850 × 1.15 = 977.5). In a product
// or division it is its fraction (64 × 0.18 = 11.52, 100 / 0.5 = 200). Alone or with other
// percentages it keeps the unit %, and before a plain number it adds as 0.1, giving 5.1.
INSTANTIATE_TEST_SUITE_P(
    Percentages, WrittenUnits,
    ::testing::Values(ExprCase{"850 + 15%", 977.5, ""}, ExprCase{"850 - 15%", 722.5, ""},
                      ExprCase{"64 * 18%", 11.52, ""}, ExprCase{"18% * 64", 11.52, ""},
                      ExprCase{"100 EUR + 19%", 119, "EUR"}, ExprCase{"15% of 850", 127.5, ""},
                      ExprCase{"15%", 0.15, "%"}, ExprCase{"15% + 5%", 0.2, "%"},
                      ExprCase{"5 km + 10%", 5.5, "km"}, ExprCase{"100 / 50%", 200, ""},
                      ExprCase{"10% + 5", 5.1, ""}));

// A slash between units gives a rate unit named without the slash (km/h becomes kmph, m/s^2
// becomes mps2). Amounts written side by side add in the first unit (2 h 30 min = 2.5 h) and bind
// before a product, so 2 * 1 h 30 min is 3 h.
INSTANTIATE_TEST_SUITE_P(
    CompoundUnits, WrittenUnits,
    ::testing::Values(ExprCase{"100 km/h in mph", 62.13711922373339, "mph"},
                      ExprCase{"100 km/h", 100, "kmph"}, ExprCase{"10 m/s", 10, "mps"},
                      ExprCase{"9.81 m/s^2", 9.81, "mps2"}, ExprCase{"20 EUR/h * 40 h", 800, "EUR"},
                      ExprCase{"0.30 EUR/kWh * 350 kWh", 105, "EUR"},
                      ExprCase{"20 EUR/h", 20, "EUR/h"}, ExprCase{"36 km/h in m/s", 10, "mps"},
                      ExprCase{"2 h 30 min", 2.5, "h"}, ExprCase{"1 m 20 cm", 1.2, "m"},
                      ExprCase{"2 * 1 h 30 min", 3, "h"}));

// Spelled-out and lower-case unit names are accepted; eur comes back as EUR.
INSTANTIATE_TEST_SUITE_P(Words, WrittenUnits,
                         ::testing::Values(ExprCase{"1 cup in ml", 236.5882365, "ml"},
                                           ExprCase{"1 day in h", 24, "h"},
                                           ExprCase{"1 week in days", 7, "days"},
                                           ExprCase{"90 minute in hour", 1.5, "hour"},
                                           ExprCase{"2 tonne in kg", 2000, "kg"},
                                           ExprCase{"100 eur", 100, "EUR"}));

// In "2 h in m", m is metres, so the conversion is a mismatch like the others.
TEST_F(BindingTest, ConversionsThatCannotBeMadeAreErrors) {
    for (const char* expr : {"1 km in kg", "5 EUR in km", "1 km in EUR", "2 h in m"})
        EXPECT_EQ(failure(expr), "!ERR: Units mismatch") << expr;
}

TEST_F(BindingTest, VariablesKeepRatesAndCompoundUnits) {
    QString unit, text;
    // EvaluateRow declares wage, plot and vat as variables, so later expressions can use them with
    // their units.
    doc.EvaluateRow(0, "wage", "20 EUR/h", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(unit, "EUR/h");
    doc.EvaluateRow(0, "plot", "2 km * 3 km", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_EQ(unit, "km2");
    doc.EvaluateRow(0, "vat", "19%", unit, text, false, bindingRatesDay(), 0, nullptr);
    EXPECT_NEAR(eval("wage * 40 h", &unit), 800, 1e-9);
    EXPECT_EQ(unit, "EUR");
    // 6 km2 is 6e6 m2.
    EXPECT_NEAR(eval("plot in m2", &unit), 6e6, 1e-3);
    EXPECT_EQ(unit, "m2");
    // vat keeps its percentage reading through the variable, so 100 EUR + 19% is 119 EUR.
    EXPECT_NEAR(eval("100 EUR + vat", &unit), 119, 1e-9);
    EXPECT_EQ(unit, "EUR");
}

// A name to declare, as a function head or a variable, and the expected error, which is empty when
// the name is free.
struct NameCase {
    const char* name;
    bool function; // declared as a function head, name(params) = body
    const char* clash;
};

// Prints the bare name in test failure messages.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class DeclaredNames : public BindingTest, public ::testing::WithParamInterface<NameCase> {};

// A declaration under a name the calculator reads as something else could
// never be used: it is refused on its own line. Unit names are free: the
// user's declaration wins over the unit for the bare name.
TEST_P(DeclaredNames, ThatTheCalculatorReadsOtherwiseAreRefused) {
    const NameCase& c = GetParam();
    // area is declared as a function before each check, so a variable named area clashes while a
    // function head named area is free.
    ensureFormulaPool()->AddFunction(QStringLiteral("area(w, l) = w * l"));
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(c.function ? declaredFunctionNameClash(name) : declaredNameClash(name),
              QString::fromUtf8(c.clash));
}

INSTANTIATE_TEST_SUITE_P(
    Names, DeclaredNames,
    ::testing::Values(NameCase{"m", false, ""}, NameCase{"h", false, ""},
                      NameCase{"eur", false, "!ERR: eur is a currency"},
                      NameCase{"max", false, "!ERR: max is a built-in function"},
                      NameCase{"median", false, "!ERR: median is a built-in function"},
                      NameCase{"in", false, "!ERR: in is a reserved word"},
                      NameCase{"var", false, "!ERR: var is a reserved word"},
                      NameCase{"End", false, "!ERR: End is a reserved word"},
                      NameCase{"true", false, "!ERR: true is a reserved word"},
                      NameCase{"area", false, "!ERR: area is a function"},
                      NameCase{"rent", false, ""}, NameCase{"M", false, ""},
                      NameCase{"sum", true, "!ERR: sum is a built-in function"},
                      NameCase{"Sqrt", true, "!ERR: Sqrt is a built-in function"},
                      NameCase{"factorial", true, "!ERR: factorial is a built-in function"},
                      NameCase{"then", true, "!ERR: then is a reserved word"},
                      NameCase{"km", true, ""}, NameCase{"area", true, ""},
                      NameCase{"tip", true, ""}),
    [](const auto& info) {
        // Names like areaVariable and areaFunction keep the two area cases apart.
        return std::string(info.param.name) + (info.param.function ? "Function" : "Variable");
    });

} // namespace

namespace {

// A long line of written amounts is rewritten in one pass: 20,000 of them
// would take minutes if each rewrite started over.
TEST_F(BindingTest, ALongLineOfWrittenAmountsIsRewrittenInOnePass) {
    // Each repeat is 1.2 m plus 10 km = 10000 m, so 20000 repeats and the closing 0 m give 20000 ×
    // 10001.2 m.
    QString line;
    for (int i = 0; i < 20000; ++i)
        line += QStringLiteral("1 m 20 cm + 10 km/h * 1 h + ");
    line += QStringLiteral("0 m");
    QString unit;
    EXPECT_NEAR(eval(line, &unit), 20000 * 10001.2, 1e-3);
    EXPECT_EQ(unit, "m"); // 10 km/h for an hour is a length: it adds to metres
}

} // namespace
