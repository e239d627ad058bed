// Lines written the way people type them on receipts, recipes, timesheets
// and spec sheets: each family of forms is read by a general rule, so the
// rows below mix forms and units that no rule names.
#include "core/calc/everyday_forms.h"
#include "core/settings/app_options.h"
#include "support_binding.h"

#include <QLocale>
#include <cmath>

namespace {

class EverydayForms : public BindingTest, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(EverydayForms, ReadAsTheyAreMeant) {
    const ExprCase& c = GetParam();
    QString unit, text;
    // Expressions are read as UTF-8 because they hold typographic symbols.
    const double value = eval(QString::fromUtf8(c.expr), &unit, &text);
    EXPECT_EQ(text, QString()) << c.expr;
    // The tolerance grows with the value: 1e-9 of it, and at least 1e-9, so 1e6 mg/h may be off by
    // 1e-3.
    EXPECT_NEAR(value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.expr;
    EXPECT_EQ(unit, QString::fromUtf8(c.unit)) << c.expr;
}

// Currency signs before or after the amount, glued or spaced, become the currency code; a sign in
// a rate such as €/kg cancels against the amount, so 1.20 €/kg * 2.5 kg is 3 EUR.
INSTANTIATE_TEST_SUITE_P(
    CurrencySigns, EverydayForms,
    ::testing::Values(ExprCase{"3.99 €", 3.99, "EUR"}, ExprCase{"3.99€", 3.99, "EUR"},
                      ExprCase{"12 $", 12, "USD"}, ExprCase{"7.50 £ + 1", 8.5, "GBP"},
                      ExprCase{"€12 + 4.50 €", 16.5, "EUR"}, ExprCase{"€ 12", 12, "EUR"},
                      ExprCase{"250 Kč", 250, "CZK"}, ExprCase{"40 zł", 40, "PLN"},
                      ExprCase{"500 Ft", 500, "HUF"}, ExprCase{"₹200", 200, "INR"},
                      ExprCase{"1.20 €/kg * 2.5 kg", 3, "EUR"},
                      ExprCase{"18 $/h * 7.5 h", 135, "USD"},
                      ExprCase{"0.29 €/kWh", 0.29, "EUR/kWh"},
                      // "$" before hexadecimal digits stays a hexadecimal number.
                      ExprCase{"$1F", 31, ""}));

// A lone degree sign is deg and °C is degC: 21 * 1.8 + 32 = 69.8 degF. Superscripts become powers,
// both micro signs mean micro, and typographic minus and dots are operators. No-break spaces group
// digits, and 21 % is 0.21.
INSTANTIATE_TEST_SUITE_P(
    TypographicSymbols, EverydayForms,
    ::testing::Values(ExprCase{"90°", 90, "deg"}, ExprCase{"21 °C in °F", 69.8, "degF"},
                      ExprCase{"21 ℃ in K", 294.15, "K"}, ExprCase{"12 m²", 12, "m2"},
                      ExprCase{"0.5 m³ in l", 500, "l"}, ExprCase{"9.81 m/s²", 9.81, "mps2"},
                      ExprCase{"10²", 100, ""}, ExprCase{"250 µm in mm", 0.25, "mm"},
                      ExprCase{"250 μg in mg", 0.25, "mg"}, ExprCase{"470 Ω", 470, "ohm"},
                      ExprCase{"4.7 kΩ in ohm", 4700, "ohm"}, ExprCase{"5 − 2", 3, ""},
                      ExprCase{"3 · 4", 12, ""}, ExprCase{"3 ⋅ 4", 12, ""},
                      ExprCase{"1\u00a0250 + 1", 1251, ""},
                      ExprCase{"1\u202f250\u00a0+\u00a01", 1251, ""},
                      ExprCase{"21 % * 100", 21, ""}));

// Units glued to the number are split off: 5'11" is 5 + 11/12 ft, 2h30 is 2.5 h, and 100 Mbit/s
// divided by 8 is 12.5 MB/s.
INSTANTIATE_TEST_SUITE_P(
    GluedAndCompact, EverydayForms,
    ::testing::Values(ExprCase{"60km/h", 60, "kmph"}, ExprCase{"3.5m/s in km/h", 12.6, "kmph"},
                      ExprCase{"230V * 2A", 460, "W"}, ExprCase{"100Mbit/s in MB/s", 12.5, "MBps"},
                      ExprCase{"64GB in MB", 64000, "MB"}, ExprCase{"5'11\"", 5 + 11 / 12.0, "ft"},
                      ExprCase{"5′ 11″ in cm", 180.34, "cm"},
                      ExprCase{"5 ft 11 in", 5 + 11 / 12.0, "ft"},
                      ExprCase{"6 lb 4 oz", 6.25, "lb"}, ExprCase{"2h30", 2.5, "h"},
                      ExprCase{"1h 15min", 1.25, "h"}, ExprCase{"1 m3 in m^3", 1, "m3"},
                      ExprCase{"2 m2 in m^2", 2, "m2"}, ExprCase{"1 kg/h in mg/h", 1e6, "mg/h"},
                      ExprCase{"1 kJ/(kg*K) in J/(kg*K)", 1000, "J/kg*K"},
                      ExprCase{"3 sq ft in sqin", 432, "sqin"}, ExprCase{"2 cubic feet", 2, "ft3"},
                      ExprCase{"8 fl oz in ml", 236.5882365, "ml"},
                      // An exponent and a hexadecimal number are no glued units.
                      ExprCase{"1e3", 1000, ""}, ExprCase{"0x1F", 31, ""}));

// A rate of a bare unit keeps "/year" as its unit; multiplied by that unit it cancels to a plain
// number, so 1500 per month * 12 month is 18000.
INSTANTIATE_TEST_SUITE_P(RatesOfBareUnits, EverydayForms,
                         ::testing::Values(ExprCase{"45000 / year", 45000, "/year"},
                                           ExprCase{"1500 per month * 12 month", 18000, ""},
                                           ExprCase{"3.20 per kg * 5 kg", 16, ""},
                                           ExprCase{"80 per hour * 6 h", 480, ""},
                                           ExprCase{"12 / year in per month", 1, "/month"},
                                           ExprCase{"100 EUR / month * 1 year", 1200, "EUR"}));

INSTANTIATE_TEST_SUITE_P(ClockTimes, EverydayForms,
                         ::testing::Values(ExprCase{"8:45 + 7:30", 16.25, "h"},
                                           ExprCase{"17:40 - 9:05 - 0:45",
                                                    17 + 40 / 60.0 - 9 - 5 / 60.0 - 0.75, "h"},
                                           ExprCase{"1:30:15 in min", 90.25, "min"},
                                           ExprCase{"7:30 * 20 EUR/h", 150, "EUR"}));

// Percent after minus or off applies to the left amount: 40 minus 15% is 40 * 0.85 = 34 and 25%
// off 60 is 45. "as % of" and "in %" give a value in %, as 15 / 60 = 0.25.
INSTANTIATE_TEST_SUITE_P(
    OperatorWords, EverydayForms,
    ::testing::Values(ExprCase{"12 plus 5", 17, ""}, ExprCase{"40 minus 15%", 34, ""},
                      ExprCase{"6 times 7", 42, ""}, ExprCase{"100 divided by 8", 12.5, ""},
                      ExprCase{"6 multiplied by 7 kg", 42, "kg"}, ExprCase{"3 x 4", 12, ""},
                      ExprCase{"3x4", 12, ""}, ExprCase{"2 kg x 3", 6, "kg"},
                      ExprCase{"25% off 60", 45, ""}, ExprCase{"20% off 49.99 EUR", 39.992, "EUR"},
                      ExprCase{"15 as % of 60", 0.25, "%"},
                      ExprCase{"(60 - 45) / 60 in %", 0.25, "%"}, ExprCase{"(5 + 10)%", 0.15, "%"},
                      ExprCase{"15% of 850", 127.5, ""}));

// mod(-7, 3) gives 2, while 7 mod 3 is 1. hypot converts 400 cm to 4 m before giving 5 m, and
// floor keeps the unit, so floor(2.7 km) is 2 km.
INSTANTIATE_TEST_SUITE_P(
    FunctionNames, EverydayForms,
    ::testing::Values(ExprCase{"ceil(2.1)", 3, ""}, ExprCase{"ceiling(-2.1)", -2, ""},
                      ExprCase{"floor(2.9)", 2, ""}, ExprCase{"log10(1000)", 3, ""},
                      ExprCase{"log2(8)", 3, ""}, ExprCase{"ln(exp(1))", 1, ""},
                      ExprCase{"mod(-7, 3)", 2, ""}, ExprCase{"7 mod 3", 1, ""},
                      ExprCase{"gcd(48, 18, 30)", 6, ""}, ExprCase{"lcm(4, 6)", 12, ""},
                      ExprCase{"hypot(3, 4)", 5, ""}, ExprCase{"hypot(3 m, 400 cm)", 5, "m"},
                      ExprCase{"sign(-3)", -1, ""}, ExprCase{"clamp(15, 0, 10)", 10, ""},
                      ExprCase{"percent(15, 60)", 0.25, "%"}, ExprCase{"pow(2, 10)", 1024, ""},
                      ExprCase{"power(10, 2)", 100, ""}, ExprCase{"cbrt(27)", 3, ""},
                      ExprCase{"floor(2.7 km)", 2, "km"}));

// Unit names are read in any case and returned in their usual spelling.
INSTANTIATE_TEST_SUITE_P(
    CaseOfUnitNames, EverydayForms,
    ::testing::Values(ExprCase{"5 KM", 5, "km"}, ExprCase{"10 Miles", 10, "miles"},
                      ExprCase{"3 Kg", 3, "kg"}, ExprCase{"2 GB in MB", 2000, "MB"},
                      ExprCase{"1 MB in KB", 1000, "KB"}, ExprCase{"1 GiB in MiB", 1024, "MiB"},
                      ExprCase{"1 mile in KM", 1.609344, "km"},
                      ExprCase{"2 Hours in MIN", 120, "min"},
                      // MB and Mb stay apart by case.
                      ExprCase{"8 Mb in MB", 1, "MB"}));

// Derived units convert by their definitions: 12 V / 2 ohm is 6 A, and 3000 rpm is 50 Hz. Fuel use
// and pace convert by the reciprocal, so 5 min/km is 60 / 5 = 12 km/h.
INSTANTIATE_TEST_SUITE_P(
    UnitsPeopleWrite, EverydayForms,
    ::testing::Values(ExprCase{"12 V / 2 ohm", 6, "A"}, ExprCase{"2000 mAh in Ah", 2, "Ah"},
                      ExprCase{"5 Ah * 12 V in Wh", 60, "Wh"}, ExprCase{"100 uF in F", 1e-4, "F"},
                      ExprCase{"2 kVA in W", 2000, "W"},
                      ExprCase{"2.5 bar in psi", 250000 / 6894.757293168362, "psi"},
                      ExprCase{"500 kcal in kJ", 2092, "kJ"},
                      ExprCase{"20 knots in km/h", 37.04, "kmph"},
                      ExprCase{"3000 rpm in Hz", 50, "Hz"},
                      ExprCase{"30 arcmin in deg", 0.5, "deg"}, ExprCase{"12 pt in px", 16, "px"},
                      ExprCase{"1 fortnight in days", 14, "days"},
                      ExprCase{"1 century in years", 100, "years"},
                      ExprCase{"0.5 mol/l * 2 l", 1, "mol"}, ExprCase{"250 mcg in mg", 0.25, "mg"},
                      ExprCase{"0.1 mg/kg/min * 70 kg * 30 min", 210, "mg"},
                      ExprCase{"8 l/100km in mpg", 29.401822916, "mpg"},
                      ExprCase{"35 mpg in l/100km", 6.720416666, "l100km"},
                      ExprCase{"5 min/km in km/h", 12, "kmph"}));

// The x between numbers multiplies, also when a decimal number or a bracket follows.
INSTANTIATE_TEST_SUITE_P(DecimalRoundTrip, EverydayForms,
                         ::testing::Values(ExprCase{"2 x 3.5 EUR", 7, "EUR"},
                                           ExprCase{"4 x (2 + 1)", 12, ""}));

// Forms that have no one meaning stay errors.
TEST_F(EverydayForms, WhatHasNoOneMeaningStaysAnError) {
    // failure returns the failure text.
    EXPECT_EQ(failure("1 km in kg"), "!ERR: Units mismatch");
    EXPECT_EQ(failure("1 kg/h in degC/h"), "!ERR: Units mismatch");
    EXPECT_EQ(failure("5 EUR/kg in g/h"), "!ERR: Units mismatch");
    // The lowercase form matches both MB and Mb, so it is refused.
    EXPECT_FALSE(failure("2 mb in MB").isEmpty()); // mb is MB or Mb
    // 2 is no binary digit.
    EXPECT_FALSE(failure("0b102").isEmpty());
    EXPECT_FALSE(failure("8:75 + 1").isEmpty()); // no clock has 75 minutes
    EXPECT_EQ(failure("gcd(2.5, 5)"), "!ERR: gcd needs whole numbers");
    EXPECT_EQ(failure("clamp(1, 10, 0)"), "!ERR: clamp needs its lower limit first");
}

TEST_F(EverydayForms, CrownsFollowTheLocale) {
    const QLocale saved;
    // The unit kr takes the currency of the default locale, Norway giving NOK; the German locale
    // gives SEK.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    EXPECT_EQ(crownCurrencyCode(), "NOK");
    QString unit;
    EXPECT_EQ(eval("99 kr", &unit), 99);
    EXPECT_EQ(unit, "NOK");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(crownCurrencyCode(), "SEK");
    // The default locale is set back so later tests read kr as before.
    QLocale::setDefault(saved);
}

// The user's declaration wins over a unit of that name for the bare name,
// from its line on, while an amount followed by the name is the unit.
TEST_F(EverydayForms, DeclaredNamesWinOverUnitNames) {
    MiniSheet sheet(doc, 0, bindingRatesDay());
    // Once h is declared, the bare name is the variable, so h * 10 is 24, while an amount followed
    // by h stays hours.
    EXPECT_EQ(sheet.add("h = 2.4").R_Value, 2.4);
    EXPECT_EQ(sheet.add("h * 10").R_Value, 24);
    const TVRow& hours = sheet.add("3 h in min");
    EXPECT_EQ(hours.R_Value, 180);
    EXPECT_EQ(hours.R_Unit, "min");
    EXPECT_EQ(sheet.add("90 min in h").R_Unit, "h");
    sheet.addAll({"g(x) = x / 2", "area(l, w) = l * w", "fall(t) = 5 * t^2"});
    EXPECT_EQ(sheet.add("g(4)").R_Value, 2);
    EXPECT_EQ(sheet.add("area(4, 5)").R_Value, 20);
    EXPECT_EQ(sheet.add("fall(3)").R_Value, 45);
    // g is a declared function here, yet 500 g is still grams.
    EXPECT_EQ(sheet.add("500 g in kg").R_Unit, "kg");
    // x declared: "3 x 4" is no product any more.
    sheet.add("x = 2");
    EXPECT_EQ(sheet.add("3 * x").R_Value, 6);
    // With x declared, x between numbers is no longer read as times and the line fails.
    EXPECT_EQ(sheet.add("3 x 4").R_Kind, vrError);
    // A variable named like a spreadsheet function; the call is the function.
    EXPECT_EQ(sheet.add("floor = 12 m2").R_Value, 12);
    EXPECT_EQ(sheet.add("floor * 2").R_Unit, "m2");
    // The variable floor is used by its bare name, while floor followed by brackets calls the
    // function.
    EXPECT_EQ(sheet.add("floor(2.5)").R_Value, 2);
}

} // namespace
