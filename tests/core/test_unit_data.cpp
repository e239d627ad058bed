// Checks of the shipped unit and currency library in data/library.
#include "core/money/currency_library.h"
#include "core/money/exchange_rates.h"
#include "core/money/unit_library.h"
#include "core/settings/app_options.h"
#include "engine/unit_aliases.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Fixture that loads the unit and currency files from the source tree's data/library folder once
// for the whole suite. Every test then reads the globals filled by LoadUnits and LoadCurrencies as
// they were loaded here.
class ShippedLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AppOptions.FolderLibrary = QStringLiteral(VEXAL_SOURCE_DIR "/data/library/");
        AppOptions.UseUnits = true;
        AppOptions.UseCurrencies = true;
        // The ignore list is emptied so no library file is skipped, and UseUnits must be on
        // because LoadUnits leaves UnitInfos empty when it is off.
        IgnoreList.clear();
        LoadUnits();
        LoadCurrencies();
    }

    // Looks a unit up by its case-sensitive id. The pointer refers into UnitInfos and is null when
    // the id is absent, so callers assert before dereferencing it.
    static const TUnitInfo* unit(const QString& id) {
        const int i = UnitInfos.indexOf(id);
        return i >= 0 ? &UnitInfos[i] : nullptr;
    }
};

TEST_F(ShippedLibrary, CoversTheDimensionsWithTheIdsPeopleType) {
    // This is a floor, not an exact count, so adding units never breaks the check.
    EXPECT_GE(UnitInfos.count(), 450);
    QSet<QString> roots;
    for (int i = 0; i < UnitInfos.count(); ++i)
        roots.insert(UnitInfos[i].rootId);
    // The roots must be exactly these 24: a file that brings a new root, or a root that vanished,
    // fails here.
    EXPECT_EQ(roots, QSet<QString>({"m",  "m2", "m3",  "kg", "s", "mps", "mps2", "N",
                                    "Pa", "J",  "W",   "K",  "B", "rad", "Hz",   "kmpl",
                                    "A",  "V",  "ohm", "F",  "C", "Bps", "mol",  "mM"}));

    // Ids people commonly type, each paired with the root it must reduce to.
    const QList<QPair<QString, QString>> typed = {
        {"km", "m"},        {"mi", "m"},      {"ft", "m"},     {"inch", "m"},   {"kg", "kg"},
        {"lb", "kg"},       {"oz", "kg"},     {"h", "s"},      {"min", "s"},    {"s", "s"},
        {"l", "m3"},        {"ml", "m3"},     {"gal", "m3"},   {"cups", "m3"},  {"tsp", "m3"},
        {"kWh", "J"},       {"kW", "W"},      {"hp", "W"},     {"degC", "K"},   {"degF", "K"},
        {"GB", "B"},        {"GiB", "B"},     {"bit", "B"},    {"deg", "rad"},  {"MHz", "Hz"},
        {"mph", "mps"},     {"kmph", "mps"},  {"psi", "Pa"},   {"bar", "Pa"},   {"lbf", "N"},
        {"gn", "mps2"},     {"ha", "m2"},     {"acre", "m2"},  {"mpg", "kmpl"}, {"l100km", "kmpl"},
        {"mA", "A"},        {"kV", "V"},      {"kohm", "ohm"}, {"uF", "F"},     {"mAh", "C"},
        {"VA", "W"},        {"KB", "B"},      {"Mb", "B"},     {"Mbps", "Bps"}, {"MBps", "Bps"},
        {"mmol", "mol"},    {"M", "mM"},      {"mcg", "kg"},   {"pt", "m"},     {"px", "m"},
        {"fortnight", "s"}, {"century", "s"}, {"hPa", "Pa"},   {"BTU", "J"},    {"grad", "rad"}};
    for (const auto& [id, root] : typed) {
        const TUnitInfo* info = unit(id);
        // ASSERT ends the test at the first missing id, since the next line would dereference
        // null.
        ASSERT_NE(info, nullptr) << id.toStdString();
        EXPECT_EQ(info->rootId, root) << id.toStdString();
    }
}

TEST_F(ShippedLibrary, EveryAliasNamesACompoundAndGivesAUnit) {
    ASSERT_GE(UnitAliases.size(), 4);
    for (const QString& pair : UnitAliases) {
        // Text before the first '=' is the compound name and everything after it is the unit id.
        // An entry without '=' gives an empty value and fails the unit check.
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        // A name needs /, ^ or *, so every alias stands for a written compound such as m/s.
        EXPECT_TRUE(name.contains(QRegularExpression("[/^*]"))) << pair.toStdString();
        EXPECT_NE(unit(value), nullptr) << pair.toStdString();
    }
    // Whatever the shipped list holds, these four pairs must remain in it.
    for (const char* builtIn : {"m/s=mps", "m^2=m2", "km/h=kmph", "mile/h=mph"})
        EXPECT_TRUE(UnitAliases.contains(builtIn)) << builtIn;
}

// The words the calculator already reads as something else: the conversion
// words, the total keywords, the engine's keywords and standard constants,
// its built-in functions and the functions the calculation registers. Engine
// names compare without regard to case; a unit id that equalled one would
// shadow it or be shadowed.
const QStringList& wordsReadOtherwise() {
    // Built once on first call; a word listed in two groups, such as median, does not change the
    // result of contains.
    static const QStringList words = {
        "in", "to",
        // totals
        "total", "sum", "count", "average", "median", "mean", "minimum", "maximum", "product",
        "subtotal", "subsum", "subcount", "subaverage", "submedian", "submean", "subminimum",
        "submaximum", "subproduct",
        // engine keywords and standard constants
        "GLOBAL", "CONST", "SUB", "XOR", "BXOR", "LIKE", "PI", "CONDITION", "LOOP", "TILL",
        "SERIES", "RETURN", "FALSE", "TRUE", "DIV", "MOD", "AND", "OR", "NOT", "BAND", "BOR",
        "BNOT", "SHR", "SHL", "LN", "PROCEDURE", "FUNCTION", "BEGIN", "END", "ENDD", "VAR", "IF",
        "THEN", "ELSE", "ENDIF", "WHILE", "DO", "WEND", "FOR", "NEXT", "REPEAT", "UNTIL",
        // built-in functions
        "SET", "VAL", "DEFINE", "BLOCK", "DEFINES", "INC", "DEC", "SIN", "COS", "TAN", "LOG", "LG",
        "EXP", "SQRT", "INT", "FRAC", "ABS", "ATAN", "ASIN", "ACOS", "ASINH", "ACOSH", "ATANH",
        "COSH", "SINH", "TANH", "SIGN", "RND", "RANDOMIZE", "MAX", "MIN", "AVG", "STDDEV",
        "STDDEVP", "SUM", "CONCAT", "SUMOFSQUARES", "COUNT", "VARIANCE", "VARIANCEP", "IFF", "CHR",
        "LENGTH", "TRIM", "TRIMLEFT", "TRIMRIGHT", "UPPERCASE", "LOWERCASE", "MIDSTR", "LEFTSTR",
        "RIGHTSTR", "POS", "DATE", "NOW", "DAYOFWEEK", "YEAR", "MONTH", "DAY", "HOUR", "MINUTE",
        "SECOND", "MILLISECOND", "ISLEAPYEAR", "ENCODEDATE", "FORMAT", "FORMATF", "FORMATDATE",
        "ISNUMBER", "CODE", "STRINGOFCHAR", "INPUT", "MSG", "EXISTS", "TRUNC", "ROUND", "HEX",
        "IFFEX",
        // functions the calculation registers
        "median", "mean", "product", "intToHex", "intToBin", "binToInt", "factorial", "variations",
        "combinations", "degToRad", "radToDeg", "degToGrad", "gradToDeg", "gradToRad", "radToGrad",
        "yearOf", "monthOf", "dayOf", "date", "refDate", "refDateYear", "shift", "curr", "unitConv",
        "unit"};
    return words;
}

TEST_F(ShippedLibrary, NoUnitIdIsAWordReadOtherwise) {
    // Ids must be plain identifiers, so an id that starts with a digit or contains a dot fails.
    const QRegularExpression identifier("^[A-Za-z_][A-Za-z0-9_]*$");
    for (int i = 0; i < UnitInfos.count(); ++i) {
        const QString& id = UnitInfos[i].id;
        EXPECT_TRUE(identifier.match(id).hasMatch()) << id.toStdString();
        // A lower-case unit may share a currency code: "cup" is the unit,
        // "CUP" the currency.
        EXPECT_FALSE(CurrencyCodes.contains(id) && id == id.toUpper())
            << id.toStdString() << " is a currency code";
        // Names of functions that are called with "(": written alone they
        // are the unit, while MIN(...) and Day(...) still call the function.
        static const QStringList calledOnly{"min",   "day",  "hour", "minute",     "second",
                                            "month", "year", "pow",  "millisecond"};
        // Ids in calledOnly skip the word check, so the unit min may match the function MIN when
        // case is ignored.
        if (calledOnly.contains(id)) continue;
        // Every other id fails if it equals any word regardless of case; an id Sum or Pi would
        // fail.
        EXPECT_FALSE(wordsReadOtherwise().contains(id, Qt::CaseInsensitive))
            << id.toStdString() << " is read otherwise";
    }
}

TEST_F(ShippedLibrary, CurrenciesAreTheRatedIsoCodesWithBitcoinAndEther) {
    // An exact count, so adding or removing any code means changing this number.
    EXPECT_EQ(CurrencyCodes.count(), 167);
    // ALL must be present even though it reads like an English word; only the tokens listed below
    // are kept out.
    for (const char* code : {"USD", "EUR", "GBP", "JPY", "CHF", "CZK", "ALL", "XAU", "BTC", "ETH"})
        EXPECT_TRUE(CurrencyCodes.contains(code)) << code;
    // Crypto tokens named by ordinary words stay words.
    for (const char* word : {"ONE", "SAND", "GAS", "VAL", "DOGE", "SOL"})
        EXPECT_FALSE(CurrencyCodes.contains(word)) << word;
}

TEST_F(ShippedLibrary, EveryCurrencyHasADefaultRate) {
    // Offline and with a fixed today, each rate must come from the shipped defaults. The cache is
    // cleared before and after, so cached rates neither feed this test nor outlive it.
    setRatesOffline(true);
    setRatesToday(QDate(2030, 1, 1));
    ClearRatesCache();
    // The day is a count of days from the zero day the rates code takes, and it falls well before
    // the fixed today.
    const double someDay = QDate(1899, 12, 30).daysTo(QDate(2019, 5, 5));
    for (int i = 0; i < CurrencyCodes.count(); ++i)
        EXPECT_GT(GetExchangeRate("USD", CurrencyCodes[i], someDay), 0)
            << CurrencyCodes[i].toStdString();
    // The loop uses only EXPECT, so these resets always run and undo the overrides set above.
    ClearRatesCache();
    setRatesToday(QDate());
    setRatesOffline(false);
}

// --- factors against GNU units ---------------------------------------------

// GNU units' name for each of our roots.
QString gnuRoot(const QString& root) {
    // Roots missing here, such as A or V, give an empty name, and gnuUnits then passes no target
    // unit.
    static const QHash<QString, QString> names = {
        {"m", "m"},    {"m2", "m^2"},     {"m3", "m^3"},     {"kg", "kg"},
        {"s", "s"},    {"mps", "m/s"},    {"mps2", "m/s^2"}, {"N", "N"},
        {"Pa", "Pa"},  {"J", "J"},        {"W", "W"},        {"K", "K"},
        {"B", "byte"}, {"rad", "radian"}, {"Hz", "Hz"},      {"kmpl", "km/l"}};
    return names.value(root);
}

// One value from GNU units: `units -t FROM [TO]`; NaN when it gives none.
double gnuUnits(const QString& from, const QString& to = QString()) {
    // Runs GNU units in terse mode with 15 digits, one value per call, so each conversion starts a
    // separate process.
    QProcess units;
    QStringList args{"-t", "-d", "15", from};
    if (!to.isEmpty()) args << to;
    units.start("units", args);
    // A program that fails to start or runs past 10 seconds gives NaN, as does output that is not
    // a single number.
    if (!units.waitForFinished(10000)) return std::nan("");
    bool ok = false;
    const double value = QString::fromUtf8(units.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? value : std::nan("");
}

::testing::AssertionResult agrees(double ours, double theirs) {
    // The tolerance is relative, one part in 10^9 of the GNU value: for 1609.344 the two may
    // differ by at most about 1.6e-6. A GNU value of 0 accepts only an exact 0.
    if (std::fabs(ours - theirs) <= 1e-9 * std::fabs(theirs)) return ::testing::AssertionSuccess();
    // Both values print with 17 significant digits, so any difference shows in the message.
    return ::testing::AssertionFailure()
           << "ours " << QString::number(ours, 'g', 17).toStdString() << ", GNU units "
           << QString::number(theirs, 'g', 17).toStdString();
}

// One unit to check, given by our id and by the name GNU units uses for it.
struct FactorCase {
    const char* id;
    const char* gnu; // the same unit in GNU units' notation
};

// Lets gtest print a case as "id = notation" in failure output.
void PrintTo(const FactorCase& c, std::ostream* os) {
    *os << c.id << " = " << c.gnu;
}

// Derives from ShippedLibrary for its once-per-suite load and unit lookup, with FactorCase as the
// parameter.
class FactorAgainstGnuUnits : public ShippedLibrary,
                              public ::testing::WithParamInterface<FactorCase> {};

TEST_P(FactorAgainstGnuUnits, AgreesToOnePartInABillion) {
    // Only plain-factor units apply. Their coef must equal how many of the root one unit is. GNU
    // units is asked for the conversion from its own notation to the root's GNU name, for example
    // mile to m, giving 1609.344.
    const TUnitInfo* info = unit(GetParam().id);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->coefExpr.isEmpty());
    const double theirs = gnuUnits(GetParam().gnu, gnuRoot(info->rootId));
    // NaN here means the program is missing or did not know one of the two names.
    ASSERT_FALSE(std::isnan(theirs)) << "GNU units (Debian package units) gave no value";
    EXPECT_TRUE(agrees(info->coef, theirs));
}

// Each test is named by our id, so ids in this list must be unique and made only of letters,
// digits and underscores, as gtest names require.
INSTANTIATE_TEST_SUITE_P(
    Sample, FactorAgainstGnuUnits,
    ::testing::Values(
        FactorCase{"km", "km"}, FactorCase{"inch", "inch"}, FactorCase{"ft", "ft"},
        FactorCase{"yd", "yd"}, FactorCase{"mi", "mile"}, FactorCase{"nmi", "nauticalmile"},
        FactorCase{"fathom", "fathom"}, FactorCase{"rod", "rod"}, FactorCase{"chain", "chain"},
        FactorCase{"furlong", "furlong"}, FactorCase{"angstrom", "angstrom"},
        FactorCase{"au", "au"}, FactorCase{"ly", "lightyear"}, FactorCase{"parsec", "parsec"},
        FactorCase{"ha", "hectare"}, FactorCase{"acre", "acre"}, FactorCase{"ft2", "ft^2"},
        FactorCase{"mi2", "mile^2"}, FactorCase{"l", "liter"}, FactorCase{"gal", "usgallon"},
        FactorCase{"qt", "quart"}, FactorCase{"pint", "pint"}, FactorCase{"floz", "floz"},
        FactorCase{"bbl", "bbl"}, FactorCase{"galUK", "brgallon"}, FactorCase{"acreft", "acre ft"},
        FactorCase{"cups", "uscup"}, FactorCase{"tbsp", "ustablespoon"},
        FactorCase{"tsp", "usteaspoon"}, FactorCase{"lb", "lb"}, FactorCase{"oz", "oz"},
        FactorCase{"gr", "grain"}, FactorCase{"st", "stone"}, FactorCase{"ton", "shortton"},
        FactorCase{"longton", "longton"}, FactorCase{"ozt", "troyounce"},
        FactorCase{"dwt", "pennyweight"}, FactorCase{"ct", "carat"}, FactorCase{"slug", "slug"},
        FactorCase{"min", "min"}, FactorCase{"h", "hour"}, FactorCase{"days", "day"},
        FactorCase{"wk", "week"}, FactorCase{"yr", "julianyear"}, FactorCase{"kmph", "km/hr"},
        FactorCase{"mph", "mph"}, FactorCase{"kn", "knot"}, FactorCase{"ftps", "ft/s"},
        FactorCase{"gn", "gravity"}, FactorCase{"dyn", "dyne"}, FactorCase{"kgf", "kgf"},
        FactorCase{"lbf", "lbf"}, FactorCase{"kip", "kip"}, FactorCase{"pdl", "poundal"},
        FactorCase{"ozf", "ounce force"}, FactorCase{"bar", "bar"}, FactorCase{"atm", "atm"},
        FactorCase{"torr", "torr"}, FactorCase{"mmHg", "mmHg"}, FactorCase{"inHg", "inHg"},
        FactorCase{"psi", "psi"}, FactorCase{"inH2O", "inH2O"}, FactorCase{"mmH2O", "mmH2O"},
        FactorCase{"kWh", "kWh"}, FactorCase{"cal", "cal"}, FactorCase{"calIT", "calorie_IT"},
        FactorCase{"eV", "eV"}, FactorCase{"BTU", "btu"}, FactorCase{"therm", "therm"},
        FactorCase{"erg", "erg"}, FactorCase{"ftlbf", "ft lbf"}, FactorCase{"hp", "hp"},
        FactorCase{"PS", "metrichorsepower"}, FactorCase{"BTUph", "btu/hr"},
        FactorCase{"degR", "degrankine"}, FactorCase{"bit", "bit"}, FactorCase{"kB", "kB"},
        FactorCase{"GiB", "GiB"}, FactorCase{"Mbit", "Mbit"}, FactorCase{"deg", "degree"},
        FactorCase{"arcmin", "arcmin"}, FactorCase{"arcsec", "arcsec"}, FactorCase{"grad", "gon"},
        FactorCase{"turn", "turn"}, FactorCase{"rpm", "1/min"}, FactorCase{"kHz", "kHz"},
        FactorCase{"mpg", "mpg"}, FactorCase{"mpgUK", "mile/brgallon"}),
    [](const ::testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.id); });

// Expression units: our expression, with x replaced by the value, evaluated by
// GNU units, against GNU units' own conversion.
struct UnitExprCase {
    const char* id;
    bool toRoot;   // the expression to the root, else the one back
    const char* x; // the value put in for x
    const char* gnuFrom;
    const char* gnuTo; // empty: gnuFrom is a plain number
};

void PrintTo(const UnitExprCase& c, std::ostream* os) {
    *os << c.id << (c.toRoot ? " to root of " : " from root of ") << c.x;
}

// Reuses ShippedLibrary's suite setup, so the library loads once for this parameterised suite too.
class ExpressionAgainstGnuUnits : public ShippedLibrary,
                                  public ::testing::WithParamInterface<UnitExprCase> {};

// Every x in the chosen half of coefExpr is replaced by the value, so the expression may use x
// only as the variable. GNU units evaluates the result, and its own conversion of the same value
// gives the reference.
TEST_P(ExpressionAgainstGnuUnits, AgreesToOnePartInABillion) {
    const UnitExprCase& c = GetParam();
    const TUnitInfo* info = unit(c.id);
    ASSERT_NE(info, nullptr);
    QString expr = c.toRoot ? info->coefExprToRoot() : info->coefExprFromRoot();
    ASSERT_TRUE(expr.contains('x'));
    expr.replace('x', QString(c.x));
    // With a to-root half x+273.15 and x = -40, this asks GNU units for (-40+273.15), which is
    // 233.15, to compare against tempC(-40) in K.
    const double ours = gnuUnits("(" + expr + ")");
    const double theirs = gnuUnits(c.gnuFrom, c.gnuTo);
    ASSERT_FALSE(std::isnan(ours) || std::isnan(theirs)) << expr.toStdString();
    EXPECT_TRUE(agrees(ours, theirs)) << expr.toStdString();
}

// The numbers pair up: 8 litres per 100 km is 100/8 = 12.5 km/l, and 12.5 km/l goes back to 8.
// Likewise, -40 is where Celsius and Fahrenheit meet, which is 233.15 K.
INSTANTIATE_TEST_SUITE_P(
    Sample, ExpressionAgainstGnuUnits,
    ::testing::Values(UnitExprCase{"degC", true, "-40", "tempC(-40)", "K"},
                      UnitExprCase{"degC", true, "36.6", "tempC(36.6)", "K"},
                      UnitExprCase{"degC", false, "300", "300 K", "tempC"},
                      UnitExprCase{"degF", true, "-40", "tempF(-40)", "K"},
                      UnitExprCase{"degF", true, "451", "tempF(451)", "K"},
                      UnitExprCase{"degF", false, "233.15", "233.15 K", "tempF"},
                      UnitExprCase{"degF", false, "373.15", "373.15 K", "tempF"},
                      UnitExprCase{"l100km", true, "8", "1/(8 l/(100 km))", "km/l"},
                      UnitExprCase{"l100km", false, "12.5", "1/(12.5 km/l)", "l/(100 km)"}));

} // namespace
