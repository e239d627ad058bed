// Inputs that used to give a believable wrong number: each family is a table
// of lines as people type them, with the value and unit they mean, or the
// error the line must show instead of a number.
#include "core/calc/calc_today.h"
#include "core/calc/formula_pool.h"
#include "core/settings/app_options.h"
#include "core/settings/lenient_number.h"
#include "core/settings/typed_dates.h"
#include "engine/date_time.h"
#include "qt_print.h"
#include "support_binding.h"

namespace {

// One table row: a test name, the line as typed, and the value and unit it means, or the text it
// must show instead.
struct TypedCase {
    const char* name;
    const char* expr;
    double value;
    const char* unit;
    // Defaults to empty, so passing cases leave it out.
    const char* error = ""; // the result text when the line must fail
};

// Prints the typed line so a failure shows what was typed.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.expr;
}

std::string typedCaseName(const ::testing::TestParamInfo<TypedCase>& info) {
    return info.param.name;
}

// The number the calculator uses for a date, so a row can expect day(2024, 11, 5) for '2024-06-30
// + 128'.
double day(int y, int m, int d) {
    return encodeDate(QDate(y, m, d));
}

// The day the calculation takes as today in these tables.
const QDate kToday(2025, 1, 15);

// Fixes today and declares three functions around each case; TearDown clears today before the base
// fixture tears down.
class TypedInput : public BindingTest, public ::testing::WithParamInterface<TypedCase> {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // With today at 2025-01-15, 'tomorrow - yesterday' is 2 and '2025-03-01 - today' is 16 +
        // 28 + 1 = 45 days.
        setCalcToday(kToday);
        // Rows pass units through these: 'area(3 m, 4 m)' gives 12 m2 and 'speed(100 km, 2 h)'
        // gives 50 kmph. A call with the wrong argument count fails with the function's arity, as
        // 'double(3, 4)' does.
        ensureFormulaPool()->AddFunction(QStringLiteral("double(x) = x * 2"));
        ensureFormulaPool()->AddFunction(QStringLiteral("area(width, depth) = width * depth"));
        ensureFormulaPool()->AddFunction(QStringLiteral("speed(d, t) = d / t"));
    }
    void TearDown() override {
        setCalcToday(QDate());
        BindingTest::TearDown();
    }
};

TEST_P(TypedInput, MeansWhatWasTyped) {
    const TypedCase& c = GetParam();
    QString unit, text;
    // eval returns the number and fills unit. text stays empty on success and carries the '!ERR:
    // ...' message on failure. For a text result, such as the quoted date joined to an empty
    // string, text holds that text.
    const double value = eval(QString::fromUtf8(c.expr), &unit, &text);
    // A row with an error is checked by its text alone; value and unit are not compared.
    if (*c.error) {
        EXPECT_EQ(text, QString::fromUtf8(c.error));
        return;
    }
    EXPECT_EQ(text, "");
    // The tolerance is 1e-9 up to magnitude 1 and relative beyond, so large date numbers get a
    // tolerance in proportion.
    EXPECT_NEAR(value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
    // Units compare as the calculator names them, such as 'in2' for '2 in * 3 in'.
    EXPECT_EQ(unit, QString::fromUtf8(c.unit));
}

// Dates as people write them in words: day and month name, month name and
// day, ordinal days, abbreviations, and a date in words in arithmetic.
INSTANTIATE_TEST_SUITE_P(
    DatesInWords, TypedInput,
    ::testing::Values(
        TypedCase{"dayMonthYear", "14 Feb 2025", day(2025, 2, 14), "date"},
        TypedCase{"dayWithDotAndFullMonth", "14. February 2025", day(2025, 2, 14), "date"},
        TypedCase{"monthDayComma", "Feb 14, 2025", day(2025, 2, 14), "date"},
        TypedCase{"ordinalDay", "February 14th 2025 + 10", day(2025, 2, 24), "date"},
        TypedCase{"septAbbreviation", "1 Sept 2025", day(2025, 9, 1), "date"},
        TypedCase{"lowerCaseMonth", "3 mar 2025", day(2025, 3, 3), "date"},
        TypedCase{"daysBetweenWrittenDates", "25 Dec 2025 - 1 Dec 2025", 24, ""},
        TypedCase{"noSuchDayInWords", "31 Feb 2025", 0, "", "!ERR: '2025-02-31' is not a date"},
        TypedCase{"aCurrencyIsNoMonth", "12 USD * 2025", 24300, "USD"}),
    typedCaseName);

// Month names of the interface language join the English ones, and day,
// month and year written with dots are a date where the user's date format
// puts the day first with dots; otherwise they are left as they are.
TEST(DatesInWords, FollowTheLanguageAndTheDateFormat) {
    // The whole options struct is copied and restored at the end, since the language and date
    // format set below would leak into later tests.
    const TAppOptions saved = AppOptions;
    // Under German 'März' is read but a Czech month is left as typed; under Czech, 'února' after a
    // dotted day is read.
    AppOptions.LangCode = "de";
    EXPECT_EQ(rewriteDatesInWords("3. März 2025 + 1"), "2025-03-03 + 1");
    EXPECT_EQ(rewriteDatesInWords(QString::fromUtf8("14 února 2025")),
              QString::fromUtf8("14 února 2025"));
    AppOptions.LangCode = "cs";
    EXPECT_EQ(rewriteDatesInWords(QString::fromUtf8("14. února 2025")), "2025-02-14");
    // Dotted day, month and year become ISO dates only when the short date format puts the day
    // first with dots.
    AppOptions.RegionalSettings.ShortDateFormat = "yyyy-MM-dd";
    EXPECT_EQ(rewriteDatesInWords("14. 2. 2025"), "14. 2. 2025");
    AppOptions.RegionalSettings.ShortDateFormat = "dd.MM.yyyy";
    // Spaced and unspaced dotted dates are both rewritten in one line. Quoted text and a two-part
    // number like '1.5' stay as typed.
    EXPECT_EQ(rewriteDatesInWords("14. 2. 2025 - 1.1.2025"), "2025-02-14 - 2025-01-01");
    EXPECT_EQ(rewriteDatesInWords("'14 Feb 2025'"), "'14 Feb 2025'");
    EXPECT_EQ(rewriteDatesInWords("1.5 * 2.5"), "1.5 * 2.5");
    AppOptions = saved;
}

// With a decimal comma in the settings a number is written with one; a comma
// followed by a blank, ";" and every other form keep their meaning, and with
// a decimal point nothing changes.
TEST(DecimalCommas, AreDecimalPointsWhereTheSettingsSaySo) {
    const TAppOptions saved = AppOptions;
    // With a decimal point in the settings, commas keep their meaning.
    AppOptions.RegionalSettings.DecimalSeparator = u'.';
    EXPECT_EQ(readDecimalCommas("1,5 + 2"), "1,5 + 2");
    AppOptions.RegionalSettings.DecimalSeparator = u',';
    // A blank as thousands separator lets a comma between digits become a point: '2,567' reads as
    // '2.567'. A comma followed by a blank stays an argument separator. Digits after a letter, in
    // quotes or in '1.250,5' stay as typed.
    AppOptions.RegionalSettings.ThousandSeparator = u' ';
    const std::pair<const char*, const char*> rows[] = {
        {"1,5 + 2,25", "1.5 + 2.25"},
        {"max(1,5; 2)", "max(1.5; 2)"},
        {"max(1, 5)", "max(1, 5)"},
        {"round(2,567, 1)", "round(2.567, 1)"},
        {"3,5 kg * 2", "3.5 kg * 2"},
        {"1.250,5", "1.250,5"},
        {"x1,5", "x1,5"},
        {"'1,5'", "'1,5'"},
    };
    for (const auto& [typed, read] : rows)
        EXPECT_EQ(readDecimalCommas(typed), read) << typed;
    // Once the thousands separator is a point, '1.250,5' becomes 1250.5: the grouping point goes
    // and the comma turns into the decimal point.
    AppOptions.RegionalSettings.ThousandSeparator = u'.';
    EXPECT_EQ(readDecimalCommas("1.250,5 + 1"), "1250.5 + 1");
    AppOptions = saved;
}

// A token of four digits, two and two is a date; date - date is days.
INSTANTIATE_TEST_SUITE_P(
    Dates, TypedInput,
    ::testing::Values(
        TypedCase{"daysBetweenTwoDates", "2024-11-05 - 2024-06-30", 128, ""},
        TypedCase{"datesWithoutBlanks", "2024-11-05-2024-06-30", 128, ""},
        TypedCase{"aDateAlone", "2024-11-05", day(2024, 11, 5), "date"},
        TypedCase{"dateAndDays", "2024-06-30 + 128", day(2024, 11, 5), "date"},
        TypedCase{"dateAndWeeks", "2024-06-30 + 2 weeks", day(2024, 7, 14), "date"},
        TypedCase{"dateAndMonth", "2024-01-31 + 1 month", day(2024, 2, 29), "date"},
        TypedCase{"leapDay", "2024-02-29 - 2024-02-28", 1, ""},
        TypedCase{"dateInBrackets", "(2024-12-31 - 2024-01-01) / 7", 52 + 1.0 / 7, ""},
        TypedCase{"oneDigitMonthIsArithmetic", "2024-1-5", 2018, ""},
        TypedCase{"partOfALongerNumber", "12024-11-05 + 0", 12008, ""},
        TypedCase{"noSuchLeapDay", "2023-02-29 - 2023-01-01", 0, "",
                  "!ERR: '2023-02-29' is not a date"},
        TypedCase{"monthThirteen", "2024-13-01", 0, "", "!ERR: '2024-13-01' is not a date"},
        TypedCase{"dayZero", "2024-05-00 + 1", 0, "", "!ERR: '2024-05-00' is not a date"},
        TypedCase{"dateTextMonthFourteen", "date(\"2024-14-01\")", 0, "",
                  "!ERR: '2024-14-01' is not a date"},
        TypedCase{"dateTextValid", "date(\"2024-11-05\")", day(2024, 11, 5), "date"},
        TypedCase{"quotedDateIsText", "'2024-13-01' @ ''", 0, "", "2024-13-01"},
        TypedCase{"today", "today", day(2025, 1, 15), "date"},
        TypedCase{"tomorrowMinusYesterday", "tomorrow - yesterday", 2, ""},
        TypedCase{"daysToADate", "2025-03-01 - today", 45, ""},
        TypedCase{"nowIsToday", "trunc(now)", day(2025, 1, 15), "date"}),
    typedCaseName);

// "in" converts only where a unit or currency follows; after an amount and
// before an operator, another amount or the end it is the inch.
INSTANTIATE_TEST_SUITE_P(
    Inches, TypedInput,
    ::testing::Values(TypedCase{"feetPlusInches", "4 ft + 3 in", 4.25, "ft"},
                      TypedCase{"feetAndInches", "4 ft 3 in", 4.25, "ft"},
                      TypedCase{"inchesInCentimetres", "6 in in cm", 15.24, "cm"},
                      TypedCase{"heightInCentimetres", "5 ft 11 in in cm", 180.34, "cm"},
                      TypedCase{"inchesToFeet", "18 in to ft", 1.5, "ft"},
                      TypedCase{"inchesAlone", "3 in", 3, "inch"},
                      TypedCase{"inchesTimesANumber", "10 in * 2", 20, "inch"},
                      TypedCase{"inchesInBrackets", "(2 in + 1 in) * 2", 6, "inch"},
                      TypedCase{"numberConvertedStaysPlain", "100 in cm", 100, ""},
                      TypedCase{"lengthConverted", "1 m in in", 39.37007874015748, "inch"},
                      TypedCase{"inchesSquared", "2 in * 3 in", 6, "in2"}),
    typedCaseName);

// Built-in functions derive the unit of their result; functions of plain
// numbers refuse amounts; declared functions carry units through.
INSTANTIATE_TEST_SUITE_P(
    FunctionsKeepUnits, TypedInput,
    ::testing::Values(TypedCase{"squareRootOfAnArea", "sqrt(16 m2)", 4, "m"},
                      TypedCase{"squareRootOfSquareKilometres", "sqrt(16 km2)", 4, "km"},
                      TypedCase{"squareRootConverted", "sqrt(16 m2) in cm", 400, "cm"},
                      TypedCase{"squareRootOfALength", "sqrt(2 m)", 0, "", "!ERR: Units mismatch"},
                      TypedCase{"maxOfMixedLengths", "max(3 m, 250 cm)", 3, "m"},
                      TypedCase{"minOfMixedLengths", "min(3 m, 250 cm) in cm", 250, "cm"},
                      TypedCase{"roundInTheUnitShown", "round(2.347 km, 1)", 2.3, "km"},
                      TypedCase{"roundThenConverted", "round(2.347 km, 1) in m", 2300, "m"},
                      TypedCase{"truncOfMass", "trunc(2.789 kg, 2)", 2.78, "kg"},
                      TypedCase{"intOfHours", "int(2.7 h)", 2, "h"},
                      TypedCase{"absOfMass", "abs(-5 kg)", 5, "kg"},
                      TypedCase{"averageOfTimes", "avg(2 h, 30 min)", 1.25, "h"},
                      TypedCase{"sumOfLengths", "sum(1 km, 500 m)", 1.5, "km"},
                      TypedCase{"medianOfLengths", "median(1 m, 2 m, 10 m)", 2, "m"},
                      TypedCase{"maxOfPlainAndFeet", "max(3 ft, 2)", 3, "ft"},
                      TypedCase{"maxOfLengthAndTime", "max(3 m, 2 s)", 0, "",
                                "!ERR: Units mismatch"},
                      TypedCase{"logOfALength", "ln(5 m)", 0, "", "!ERR: Units mismatch"},
                      TypedCase{"expOfATime", "exp(2 s)", 0, "", "!ERR: Units mismatch"},
                      TypedCase{"sineOfDegrees", "sin(30 deg)", 0.5, ""},
                      TypedCase{"sineOfRadians", "cos(0 rad)", 1, ""},
                      TypedCase{"sineOfALength", "sin(2 m)", 0, "", "!ERR: Units mismatch"},
                      TypedCase{"signOfALength", "sign(-2 m)", -1, ""},
                      TypedCase{"plainConvertedStaysPlain", "sqrt(16) in kJ", 4, ""},
                      TypedCase{"declaredFunctionKeepsUnit", "double(3 m)", 6, "m"},
                      TypedCase{"declaredFunctionMultipliesUnits", "area(3 m, 4 m)", 12, "m2"},
                      TypedCase{"declaredFunctionDividesUnits", "speed(100 km, 2 h)", 50, "kmph"},
                      TypedCase{"declaredFunctionConverted", "double(3 m) in cm", 600, "cm"}),
    typedCaseName);

// Products and quotients whose dimensions form a known unit are that unit;
// dimensionless results are plain numbers.
INSTANTIATE_TEST_SUITE_P(
    UnitsByDimension, TypedInput,
    ::testing::Values(
        TypedCase{"newtonMetresInJoules", "2 N * 3 m in J", 6, "J"},
        TypedCase{"speedTimesHours", "30 kmph * 2 h", 60, "km"},
        TypedCase{"speedTimesHourSpelled", "30 kmph * 2 hour", 60, "km"},
        TypedCase{"speedTimesMinutes", "60 kmph * 30 min", 30, "km"},
        TypedCase{"dimensionlessRatio", "20 m * 10 N / 50 J", 4, ""},
        TypedCase{"massTimesAcceleration", "10 kg * 9.81 mps2", 98.1, "N"},
        TypedCase{"powerTimesTimeInKilowattHours", "100 W * 2 h in kWh", 0.2, "kWh"},
        TypedCase{"energyOverTimeInWatts", "3 kWh / (2 h) in W", 1500, "W"},
        TypedCase{"energyOverTimeIsAPower", "3 kWh / (2 h)", 1.5, "kW"},
        TypedCase{"forceOverArea", "10 N / (2 m2) in Pa", 5, "Pa"},
        TypedCase{"lengthsCancel", "3 m / (4 m)", 0.75, ""},
        TypedCase{"fuelPerDistance", "6 l / 100 km", 0.06, "l/km"},
        TypedCase{"fuelPerDistanceInLitresPer100km", "6 l / 100 km in l100km", 6, "l100km"},
        TypedCase{"fuelPerDistanceInMilesPerGallon", "8 l / 100 km in mpg",
                  12.5 / 0.425143707430272, "mpg"},
        TypedCase{"distancePerFuelInKmpl", "100 km / 8 l in kmpl", 12.5, "kmpl"},
        TypedCase{"distancePerFuelInLitresPer100km", "100 km / 8 l in l100km", 8, "l100km"},
        TypedCase{"noFuelUsedHasNoEconomy", "0 l / 100 km in mpg", 0, "", "!ERR: Division by zero"},
        TypedCase{"newtonMetresInKilojoules", "2000 N * 3 m in kJ", 6, "kJ"},
        TypedCase{"joulesNotSeconds", "2 N * 3 m in s", 0, "", "!ERR: Units mismatch"}),
    typedCaseName);

// A comparison is a plain 1 or 0, compared by dimension.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, TypedInput,
    ::testing::Values(TypedCase{"lessThanIsTrue", "2 m < 3 m", 1, ""},
                      TypedCase{"greaterThanIsFalse", "2 m > 3 m", 0, ""},
                      TypedCase{"yardShorterThanMetre", "1 yd < 1 m", 1, ""},
                      TypedCase{"metreNotShorterThanYard", "1 m < 1 yd", 0, ""},
                      TypedCase{"equalMasses", "5 kg = 5000 g", 1, ""},
                      TypedCase{"notEqual", "1 km <> 1000 m", 0, ""},
                      TypedCase{"atLeast", "90 min >= 1.5 h", 1, ""},
                      TypedCase{"plainCountsInTheUnitWritten", "3 ft < 4", 1, ""},
                      TypedCase{"truthTimesAmount", "(2 m < 3 m) * 5 m", 5, "m"},
                      TypedCase{"datesCompared", "2024-11-05 > 2024-06-30", 1, ""},
                      TypedCase{"amountsCompared", "10 EUR > 5 USD", 1, ""},
                      TypedCase{"amountsEqual", "4 EUR = 5 USD", 1, ""},
                      TypedCase{"lengthAgainstTime", "2 m < 3 s", 0, "", "!ERR: Units mismatch"}),
    typedCaseName);

// What mathematics defines, and an error for what it does not.
INSTANTIATE_TEST_SUITE_P(
    FunctionsRefuse, TypedInput,
    ::testing::Values(TypedCase{"combinationsOfMoreThanThereAre", "combinations(3, 5)", 0, ""},
                      TypedCase{"combinations", "combinations(5, 3)", 10, ""},
                      TypedCase{"combinationsOfNone", "combinations(5, 0)", 1, ""},
                      TypedCase{"combinationsLarge", "combinations(200, 2)", 19900, ""},
                      TypedCase{"variationsOfMoreThanThereAre", "variations(2, 4)", 0, ""},
                      TypedCase{"variations", "variations(5, 2)", 20, ""},
                      TypedCase{"factorial", "factorial(5)", 120, ""},
                      TypedCase{"factorialOfZero", "factorial(0)", 1, ""},
                      TypedCase{"factorialOfAFraction", "factorial(3.5)", 0, "",
                                "!ERR: factorial needs whole numbers from 0 on"},
                      TypedCase{"factorialOfANegative", "factorial(-3)", 0, "",
                                "!ERR: factorial needs whole numbers from 0 on"},
                      TypedCase{"combinationsOfANegative", "combinations(-5, 2)", 0, "",
                                "!ERR: combinations needs whole numbers from 0 on"},
                      TypedCase{"variationsOfAFraction", "variations(5, 1.5)", 0, "",
                                "!ERR: variations needs whole numbers from 0 on"},
                      TypedCase{"factorialTooLarge", "factorial(171)", 0, "",
                                "!ERR: Floating-point overflow"},
                      TypedCase{"declaredFunctionTooManyArguments", "double(3, 4)", 0, "",
                                "!ERR: double takes 1 argument"},
                      TypedCase{"declaredFunctionTooFewArguments", "area(3)", 0, "",
                                "!ERR: area takes 2 arguments"}),
    typedCaseName);

} // namespace
