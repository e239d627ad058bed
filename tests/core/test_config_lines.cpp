// Configuration lines: "cfg.ref-date=" moves the reference date in force.
#include "core/calc/calc_today.h"
#include "core/calc/config_lines.h"
#include "core/calc/document.h"

#include <gtest/gtest.h>

namespace {

// Encodes a calendar day as the document's date value, so expected dates read as year, month, day.
TDateTime day(int y, int m, int d) {
    return encodeDate(QDate(y, m, d));
}

class ConfigLines : public testing::Test {
protected:
    // Fixing the day makes "today" give 2026-03-10, and the period start 2020-05-05 is the mark
    // that shows a value changed nothing.
    void SetUp() override {
        setCalcToday(QDate(2026, 3, 10));
        doc.SetPeriodStart(day(2020, 5, 5));
    }
    // Clears the fixed day so later tests do not see it.
    void TearDown() override { setCalcToday(QDate()); }
    TVDocument doc;
};

TEST_F(ConfigLines, RefDateValues) {
    struct Case {
        const char* value;
        TDateTime refDate;
        TDateTime expected;
    };
    // Case-insensitive "today" and "now" give the fixed day; an empty value gives the stored ref
    // date, or January 1 of this year when there is none; a time part is dropped; an invalid day,
    // a word or a bare time leaves the date alone, yet each call returns true.
    const Case cases[] = {
        {"today", 0, day(2026, 3, 10)},
        {"NOW", day(2021, 1, 1), day(2026, 3, 10)},
        {"", 0, day(2026, 1, 1)},
        {"", day(2021, 6, 30), day(2021, 6, 30)},
        {"2024-02-29", 0, day(2024, 2, 29)},
        {"2024-02-29T18:30", 0, day(2024, 2, 29)},
        {"yesterday", 0, day(2020, 5, 5)},
        {"2024-02-30", 0, day(2020, 5, 5)},
        {"10:30", 0, day(2020, 5, 5)},
    };
    for (const Case& c : cases) {
        doc.SetRefDate(c.refDate);
        // Resetting each round keeps one case's result from leaking into the next.
        doc.SetPeriodStart(day(2020, 5, 5));
        EXPECT_TRUE(ApplyConfig(&doc, "ref-date", c.value));
        EXPECT_EQ(doc.PeriodStart(), c.expected) << c.value;
    }
}

TEST_F(ConfigLines, OnlyRefDateHasAnEffect) {
    EXPECT_TRUE(ApplyConfig(&doc, "REF-DATE", "2024-01-01"));
    EXPECT_EQ(doc.PeriodStart(), day(2024, 1, 1));
    EXPECT_TRUE(ApplyConfig(&doc, "rounding", "2025-01-01"));
    EXPECT_TRUE(ApplyConfig(&doc, "", "2025-01-01"));
    EXPECT_EQ(doc.PeriodStart(), day(2024, 1, 1));
    EXPECT_TRUE(ApplyConfig(nullptr, "ref-date", "today"));
}

// Values cached for used files are marked for recomputation, while a sheet's own values stay
// computed.
TEST_F(ConfigLines, UsedFileValuesAreEvaluatedAgainUnderTheNewDate) {
    TVSheet& sheet = *doc.GetSheet(0);
    const PVCacheItem used = doc.Cache().Add("rate", "5", 0, 0);
    doc.Cache().Update(used, 5, QString());
    const PVCacheItem own = sheet.Cache.Add("x", "1", 0, 0);
    sheet.Cache.Update(own, 1, QString());
    ASSERT_TRUE(used->Computed && own->Computed);
    ApplyConfig(&doc, "ref-date", "2024-01-01");
    EXPECT_FALSE(used->Computed);
    EXPECT_TRUE(own->Computed);
}

} // namespace
