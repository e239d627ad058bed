// Where the exchange rates of a result came from, and the rates a document
// keeps in its file so that it shows the same amounts later.
#include "core/base/text_lines_editor.h"
#include "core/calc/document.h"
#include "core/calc/rates_refresh.h"
#include "core/calc/recalc_document.h"
#include "core/calc/row_list.h"
#include "core/money/exchange_rates.h"
#include "core/settings/app_options.h"
#include "qt_print.h"
#include "support_binding.h"
#include "support_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

// The editor of one sheet, keeping the rows of its calculation.
class RowsEditor : public TextLinesEditor {
public:
    using TextLinesEditor::TextLinesEditor;
    void rowsCalculated(const TVRowList& rows) override {
        calculated.clear();
        for (int i = 0; i < rows.count(); ++i)
            calculated.push_back(rows.row(i));
    }
    std::vector<TVRow> calculated;
};

// The binding's library (one dollar is 0.8 EUR on 2024-01-10, today is
// 2024-06-01, offline) with default rates of 2023-12-29: one dollar is
// 0.5 EUR there.
class StoredRates : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        AppOptions.UseCurrencies = true;
        ratesOptions->StoreRates = true;
        writeTestFile(defaultFile(), "DATE=2023-12-29\nUSD|EUR=0.5\nUSD|GBP=0.25\n");
    }
    void TearDown() override {
        QFile::remove(defaultFile());
        QFile::remove(ratesFolder() + "2024-02-01.vxlr");
        BindingTest::TearDown();
    }
    static QString defaultFile() { return ratesFolder() + "__default.vxlr"; }

    // Calculates every sheet of the document; the rows of the first.
    const std::vector<TVRow>& calculate(TVDocument& document) {
        editors.clear();
        for (int i = 0; i < document.SheetsCount(); ++i)
            editors.push_back(std::make_unique<RowsEditor>(document.GetSheet(i)->lines()));
        RecalcEachSheet(&document, [&](int i) { return editors[size_t(i)].get(); });
        return editors.front()->calculated;
    }
    QStringList shown() const { return editors.front()->lines(); }

    std::vector<std::unique_ptr<RowsEditor>> editors;
};

const QString headerText = "[~]\r\nactiveSheet=0\r\nrefDate=%1\r\nshowTotal=total\r\n";

TEST_F(StoredRates, AResultSaysWhichDaysRatesItUsed) {
    doc.loadFromText(headerText.arg("2024-03-01") + "\r\n[]\r\n50 USD in EUR\r\n10 EUR\r\ntotal\r\n"
                                                    "cfg.ref-date=2024-01-10\r\n50 USD in EUR\r\n");
    const std::vector<TVRow>& rows = calculate(doc);
    // No rates of the day and offline: the default rates serve, and say so.
    EXPECT_EQ(rows[0].R_Value, 25);
    EXPECT_EQ(rows[0].R_Rates.Asked, "2024-03-01");
    EXPECT_EQ(rows[0].R_Rates.Date, "2023-12-29");
    EXPECT_EQ(rows[0].R_Rates.Source, TRatesSource::DefaultRates);
    EXPECT_EQ(ratesUseNote(rows[0].R_Rates), "rates of 2023-12-29; none available for 2024-03-01");
    // Lines without a conversion have no rates; a total is of its amounts' rates.
    EXPECT_TRUE(rows[1].R_Rates.isEmpty());
    EXPECT_EQ(rows[2].R_Value, 35);
    EXPECT_TRUE(rows[2].R_Rates.otherDay());
    EXPECT_TRUE(doc.CurrentTotalRates().otherDay());
    // A day with its own rates file is no other day.
    EXPECT_EQ(rows[4].R_Value, 40);
    EXPECT_EQ(rows[4].R_Rates.Source, TRatesSource::DatedFile);
    EXPECT_FALSE(rows[4].R_Rates.otherDay());
    EXPECT_EQ(ratesUseNote(rows[4].R_Rates), "rates of 2024-01-10");
}

TEST_F(StoredRates, RatesOfPastDaysAreKeptInTheFileAndServeFirst) {
    writeTestFile(ratesFolder() + "2024-02-01.vxlr", "USD|EUR=0.8\nUSD|GBP=0.5\n");
    const QString text = headerText.arg("2024-02-01") + "\r\n[]\r\n50 USD in EUR\r\n";
    doc.loadFromText(text);
    EXPECT_EQ(calculate(doc)[0].R_Value, 40);
    const QString saved = doc.fileText();
    EXPECT_TRUE(saved.contains("showTotal=total\r\nrate.2024-02-01.EUR=0.8\r\n\r\n[]"))
        << saved.toStdString();

    // Another machine, whose rates file of that day says otherwise: the
    // stored rate is used.
    writeTestFile(ratesFolder() + "2024-02-01.vxlr", "USD|EUR=0.9\nUSD|GBP=0.6\n");
    ClearRatesCache();
    TVDocument reopened;
    reopened.loadFromText(saved);
    EXPECT_TRUE(reopened.StoredRatesError().isEmpty());
    const std::vector<TVRow>& rows = calculate(reopened);
    EXPECT_EQ(rows[0].R_Value, 40);
    EXPECT_EQ(rows[0].R_Rates.Source, TRatesSource::Document);
    EXPECT_FALSE(rows[0].R_Rates.otherDay());

    // Refreshing takes the files' rates and counts the amounts that changed.
    EXPECT_EQ(refreshStoredRates(reopened), 1);
    EXPECT_EQ(calculate(reopened)[0].R_Value, 45);
    EXPECT_TRUE(reopened.fileText().contains("rate.2024-02-01.EUR=0.9\r\n"));
}

TEST_F(StoredRates, StoredRatesOfAnotherDayKeepTheirMark) {
    doc.loadFromText(headerText.arg("2024-03-01") +
                     "rate.2024-03-01.EUR=0.75 2023-12-20\r\n\r\n[]\r\n50 USD in EUR\r\n");
    const TVRow& row = calculate(doc)[0];
    EXPECT_EQ(row.R_Value, 37.5);
    EXPECT_EQ(row.R_Rates.Source, TRatesSource::Document);
    EXPECT_EQ(ratesUseNote(row.R_Rates), "rates of 2023-12-20; none available for 2024-03-01");
    EXPECT_TRUE(doc.fileText().contains("rate.2024-03-01.EUR=0.75 2023-12-20\r\n"));
}

TEST_F(StoredRates, TodaysRatesAndDocumentsWithoutMoneyStoreNothing) {
    const QString text = headerText.arg("") + "\r\n[]\r\n50 USD in EUR\r\n2 + 2\r\n";
    doc.loadFromText(text);
    calculate(doc);
    EXPECT_EQ(doc.fileText(), text);

    ratesOptions->StoreRates = false;
    doc.loadFromText(headerText.arg("2024-01-10") + "\r\n[]\r\n50 USD in EUR\r\n");
    calculate(doc);
    ratesOptions->StoreRates = true;
    EXPECT_TRUE(doc.Rates().isEmpty());
}

struct HostileCase {
    const char* name;
    QString section;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileStoredRates : public StoredRates, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileStoredRates, AreRefusedWholeWithAReason) {
    const QString text = headerText.arg("2024-01-10") + "rate.2024-01-10.GBP=0.4\r\n" +
                         GetParam().section + "\r\n[Costs]\r\n50 USD in EUR\r\n";
    doc.loadFromText(text);
    EXPECT_TRUE(doc.StoredRatesError().startsWith("The stored exchange rates were not used: "))
        << doc.StoredRatesError().toStdString();
    EXPECT_TRUE(doc.Rates().isEmpty());
    // The document itself is read, and calculates with the rates files.
    ASSERT_EQ(doc.SheetsCount(), 1);
    EXPECT_EQ(doc.sheetName(0), "Costs");
    const TVRow& row = calculate(doc)[0];
    EXPECT_EQ(row.R_Value, 40);
    EXPECT_EQ(row.R_Rates.Source, TRatesSource::DatedFile);
}

QString manyRates(int count) {
    QString lines;
    for (int i = 0; i < count; ++i)
        lines += QString("rate.2024-01-10.C%1=1.5\r\n").arg(i);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, HostileStoredRates,
    testing::Values(HostileCase{"NotANumber", "rate.2024-01-10.EUR=abc\r\n"},
                    HostileCase{"Negative", "rate.2024-01-10.EUR=-0.8\r\n"},
                    HostileCase{"Zero", "rate.2024-01-10.EUR=0\r\n"},
                    HostileCase{"Huge", "rate.2024-01-10.EUR=1e300\r\n"},
                    HostileCase{"NotFinite", "rate.2024-01-10.EUR=inf\r\n"},
                    HostileCase{"LongNumber",
                                "rate.2024-01-10.EUR=" + QString(100000, '9') + "\r\n"},
                    HostileCase{"NoDay", "rate.2024-02-30.EUR=0.8\r\n"},
                    HostileCase{"BadCode", "rate.2024-01-10.E|R=0.8\r\n"},
                    HostileCase{"BadRatesDay", "rate.2024-01-10.EUR=0.8 yesterday\r\n"},
                    HostileCase{"TooManyWords", "rate.2024-01-10.EUR=0.8 2024-01-09 x\r\n"},
                    HostileCase{"HundredThousand", manyRates(100000)}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST_F(StoredRates, EachDocumentConvertsWithTheRatesOfItsContext) {
    // A second service whose user library has no rates of 2024-01-10: it
    // falls back to the default rates, while the fixture's reads its file.
    QTemporaryDir otherUser;
    TAppOptions otherOptions = *ratesOptions;
    otherOptions.FolderUserLibrary = otherUser.path() + u'/';
    ExchangeRates otherRates(otherOptions, [] { return QDate(2024, 6, 1); });
    otherRates.setOffline(true);
    TVDocument other;
    other.SetContext({&otherRates});

    QString unit, text;
    EXPECT_EQ(doc.EvaluateRow(0, QString(), "10 USD in EUR", unit, text, false, bindingRatesDay(),
                              0, nullptr),
              8);
    EXPECT_EQ(other.EvaluateRow(0, QString(), "10 USD in EUR", unit, text, false, bindingRatesDay(),
                                0, nullptr),
              5);
    EXPECT_GT(otherRates.cache().count(), 0);
}

} // namespace
