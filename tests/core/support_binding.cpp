/*
 * Builds, once per suite, a temporary library holding the unit and currency files copied from the
 * source tree, loads them with units and currencies on, and creates a rates service on its own
 * copy of the options with one rates file written for bindingRatesDay(). Each test saves the
 * global options, clears the rates, names the service in its document's context and creates the
 * formula pool; teardown frees the pool and puts the options back. eval() and failure() evaluate
 * one expression on sheet 0 with no earlier rows, while MiniSheet::add() sorts each line by its
 * form and calculates it against the rows it already holds, so later lines and totals see earlier
 * ones.
 */
#include "support_binding.h"

#include "core/base/keywords.h"
#include "core/calc/calc_formula.h"
#include "core/calc/totals.h"
#include "core/money/currency_library.h"
#include "core/money/exchange_rates.h"
#include "core/money/unit_library.h"
#include "core/settings/app_options.h"
#include "support_files.h"

#include <QDir>
#include <QFile>

// Suite-wide state, created in SetUpTestSuite and deleted in TearDownTestSuite; null outside a
// running suite.
QTemporaryDir* BindingTest::library = nullptr;
TAppOptions* BindingTest::ratesOptions = nullptr;
ExchangeRates* BindingTest::rates = nullptr;

// Matches the name of the rates file written in SetUpTestSuite, so eval() calculates with those
// rates.
TDateTime bindingRatesDay() {
    return encodeDate(QDate(2024, 1, 10));
}

namespace {

// Only files (QDir::Files, no subfolders) ending in .vxlc or .lst are copied, into target + name;
// an unreadable source file is written empty, since readTestFile gives an empty array.
void copyLibraryFolder(const QString& name, const QString& target) {
    const QDir source(QStringLiteral(VEXAL_SOURCE_DIR "/data/library/") + name);
    for (const QString& file :
         source.entryList({QStringLiteral("*.vxlc"), QStringLiteral("*.lst")}, QDir::Files))
        writeTestFile(target + name + u'/' + file, readTestFile(source.filePath(file)));
}

} // namespace

void BindingTest::SetUpTestSuite() {
    library = new QTemporaryDir;
    // Ends in '/' because the folders below are joined to it by plain concatenation.
    const QString folder = library->path() + u'/';
    copyLibraryFolder(QStringLiteral("__units"), folder);
    copyLibraryFolder(QStringLiteral("__currencies"), folder);
    // Set before LoadUnits and LoadCurrencies, which run next and load from this library.
    AppOptions.FolderLibrary = folder;
    AppOptions.UseUnits = true;
    AppOptions.UseCurrencies = true;
    LoadUnits();
    LoadCurrencies();
    // The documents calculate with rates of their own, on 1 June 2024, from
    // a user library that only they read; the program's rates have none.
    ratesOptions = new TAppOptions(AppOptions);
    // rates->folder() below resolves under this user library, inside the temporary folder.
    ratesOptions->FolderUserLibrary = folder + QStringLiteral("user/");
    // The date comes from this lambda, not the clock, so results do not depend on the day the
    // tests run.
    rates = new ExchangeRates(*ratesOptions, [] { return QDate(2024, 6, 1); });
    // Offline, the service only reads the rates file written next.
    rates->setOffline(true);
    // One "FROM|TO=rate" line per pair, all against USD: 10 USD then gives 8 EUR, 5 GBP or 1500
    // JPY.
    writeTestFile(rates->folder() + QStringLiteral("2024-01-10.vxlr"),
                  "USD|EUR=0.8\nUSD|GBP=0.5\nUSD|JPY=150\n");
    setRatesOffline(true);
}

// Undone in reverse order of creation: the rates service goes before the options it was built
// from, and the temporary folder last.
void BindingTest::TearDownTestSuite() {
    setRatesOffline(false);
    delete rates;
    rates = nullptr;
    delete ratesOptions;
    ratesOptions = nullptr;
    delete library;
    library = nullptr;
}

void BindingTest::SetUp() {
    // Tests change the global AppOptions freely; TearDown copies this back so no change reaches
    // the next test.
    FSavedOptions = AppOptions;
    rates->clear();
    doc.SetContext({rates});
    ensureFormulaPool();
}

void BindingTest::TearDown() {
    freeFormulaPool();
    AppOptions = FSavedOptions;
}

double BindingTest::eval(const QString& AExpr, QString* AUnit, QString* AText) {
    QString unit, text;
    // Sheet 0, no variable name, not silent, at the rates day, and a null row list, so the
    // expression sees no earlier lines.
    const double value =
        doc.EvaluateRow(0, QString(), AExpr, unit, text, false, bindingRatesDay(), 0, nullptr);
    if (AUnit) *AUnit = unit;
    if (AText) *AText = text;
    return value;
}

// Empty when the evaluation produced no text.
QString BindingTest::failure(const QString& AExpr) {
    QString text;
    eval(AExpr, nullptr, &text);
    return text;
}

// The branches are tried in order: blank, group, total, function declaration, then declaration or
// plain expression. "f(x) = x*2" has '(' left of its first '=' and becomes a function "f(x)" with
// body "x*2"; "a = 3" declares a; "a == 3" and "=3" (eq is 0) are expressions.
const TVRow& MiniSheet::add(const QString& ALine) {
    auto row = std::make_unique<TVRow>();
    const QString s = ALine.trimmed();
    const qsizetype eq = s.indexOf(u'=');
    QString text;
    if (s.isEmpty()) {
        row->I_Kind = viEmpty;
    } else if (s.startsWith(u'#')) {
        row->I_Kind = viGroup;
    } else if (IsTotalExpr(s)) {
        row->I_Kind = viExpression;
        row->R_Kind = vrTotalValue;
        row->I_Expr = s;
        // Totals are computed over the rows added so far, at this sheet's period.
        row->R_Value = ComputeTotal(s, row->R_Unit, text, &FRows, FPeriod, 0, &FDoc, FSheetIndex);
    } else if (eq > 0 && s.left(eq).contains(u'(')) {
        row->I_Kind = viFncDecl;
        row->I_Variable = s.left(eq).trimmed();
        row->I_Expr = s.mid(eq + 1).trimmed();
        // The function is also added to the formula pool so later lines can call it.
        ensureFormulaPool()->AddFunction(row->I_Variable + u'=' + row->I_Expr);
    } else {
        const bool declaration = eq > 0 && !s.contains(QStringLiteral("=="));
        const bool silent = declaration && s.startsWith(u'&');
        row->I_Kind = declaration ? viDeclaration : viExpression;
        // The '&' of a silent declaration is stripped from the variable name, and its row keeps no
        // shown result (vrEmpty).
        row->I_Variable = declaration ? s.left(eq).trimmed().remove(u'&') : QString();
        row->I_Expr = declaration ? s.mid(eq + 1).trimmed() : s;
        row->R_Kind = silent ? vrEmpty : vrValue;
        row->R_Value = FDoc.EvaluateRow(FSheetIndex, row->I_Variable, row->I_Expr, row->R_Unit,
                                        text, silent, FPeriod, 0, &FRows);
    }
    // "!ERR" leaves an empty, textless row; other text starting with '!', such as "!Unknown",
    // makes an error row that keeps it; any other text stays as R_Text on an empty row.
    if (!text.isEmpty()) {
        // The generic error shows nothing: such a line is passed over as text.
        const bool generic = text == u"!ERR";
        row->R_Kind = text.startsWith(u'!') && !generic ? vrError : vrEmpty;
        row->R_Text = generic ? QString() : text;
    }
    return FRows.append(text, std::move(row));
}

// Each line is added in turn, so every line sees the ones before it.
const TVRow& MiniSheet::addAll(const QStringList& ALines) {
    const TVRow* last = nullptr;
    for (const QString& line : ALines)
        last = &add(line);
    return *last;
}
