#pragma once

#include "core/base/date_time.h"
#include "core/calc/document.h"
#include "core/calc/row_list.h"
#include "core/settings/app_options.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// One row of a table of expressions: the text (UTF-8), the value and the
// unit or currency it gives.
struct ExprCase {
    const char* expr;
    double value;
    const char* unit;
};

inline void PrintTo(const ExprCase& c, std::ostream* os) {
    *os << c.expr;
}

// The reference date of the rates file the binding tests write.
TDateTime bindingRatesDay();

// A library folder of the test's own, with the real unit and currency files
// and a rates file for bindingRatesDay(): one dollar is 0.8 EUR, 0.5 GBP,
// 150 JPY. Units and currencies are on; rates are read offline, by a rates
// service of the tests' own that the document's context names. Each test
// starts with a fresh document, fresh rates and a fresh formula pool.
class BindingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Evaluates an expression on sheet 0 at the rates day.
    double eval(const QString& AExpr, QString* AUnit = nullptr, QString* AText = nullptr);
    // The result text of an evaluation that fails ("" when it does not).
    QString failure(const QString& AExpr);

    TVDocument doc;
    // The options the rates service reads (its own copy) and the service.
    static TAppOptions* ratesOptions;
    static ExchangeRates* rates;

private:
    static QTemporaryDir* library;

    // The settings as each test found them, put back after it.
    TAppOptions FSavedOptions;
};

// Lines calculated the way a sheet calculates them, reduced to what the
// binding and the totals need: "name = expr" declares, "&name = expr"
// declares silently, "f(a) = body" declares a function, a line starting with
// "#" is a group line, a blank line is empty, a line starting with a total
// keyword is a total, anything else an expression. A failed line is an
// error row, in every sheet alike.
class MiniSheet {
public:
    MiniSheet(TVDocument& ADoc, int ASheetIndex, TDateTime APeriod)
        : FDoc(ADoc), FSheetIndex(ASheetIndex), FPeriod(APeriod) {}

    // Calculates one more line and returns its row.
    const TVRow& add(const QString& ALine);
    // Calculates several lines; returns the row of the last.
    const TVRow& addAll(const QStringList& ALines);
    const TVRowList& rows() const { return FRows; }

private:
    TVDocument& FDoc;
    int FSheetIndex;
    TDateTime FPeriod;
    TVRowList FRows;
};
