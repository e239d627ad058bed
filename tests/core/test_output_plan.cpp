#include "core/lang/lang_consts.h"
#include "core/output/output_plan.h"
#include "core/settings/app_options.h"

#include <gtest/gtest.h>

namespace {

// Three sheets as a calculation leaves them: two shown, one hidden.
std::vector<TVOutputSheet> budgetSheets(bool withPlan = true) {
    std::vector<TVOutputSheet> sheets;
    sheets.push_back({"Costs", false, {"rent = 500\t= 500.00", "total\t= 500.00"}, {}, {}});
    if (withPlan) sheets.push_back({"Plan", false, {"months = 12\t= 12.00"}, {}, {}});
    sheets.push_back({"Hidden", true, {"secret = 1\t= 1.00"}, {}, {}});
    return sheets;
}

// The names of the sheets, separated by blanks.
QString namesOf(const std::vector<const TVOutputSheet*>& sheets) {
    QStringList names;
    for (const TVOutputSheet* sheet : sheets)
        names << sheet->name;
    return names.join(u' ');
}

// Export, Export all, Print and Print all of the window and vexal-calc are
// one plan; these are its choices over a document, with the sheets each
// writes and the name of the printed page.
struct PlanCase {
    const char* name;
    bool withPlanSheet;
    bool allSheets;
    int sheetIndex;
    bool showSingleSheet;
    const char* exported;
    bool exportMultiSheet;
    const char* printed;
    bool printMultiSheet;
    const char* printTitle;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputPlan : public ::testing::TestWithParam<PlanCase> {
protected:
    void SetUp() override {
        saved = AppOptions;
        AppOptions.FolderSkins = QStringLiteral(VEXAL_SOURCE_DIR "/data/skins/");
    }
    void TearDown() override {
        AppOptions = saved;
        ResetLangConsts();
    }
    TAppOptions saved;
};

TEST_P(OutputPlan, ChoosesTheSheetsAndTitle) {
    const PlanCase& c = GetParam();
    AppOptions.ShowSingleSheet = c.showSingleSheet;
    const std::vector<TVOutputSheet> sheets = budgetSheets(c.withPlanSheet);
    const TVOutputChoice choice{c.allSheets, c.sheetIndex};

    const TVExportPlan exported = planExport(sheets, choice, "/out/My budget.TXT");
    EXPECT_EQ(namesOf(exported.job.sheets), c.exported);
    EXPECT_EQ(exported.job.allSheets, c.allSheets);
    EXPECT_EQ(exported.job.multiSheet, c.exportMultiSheet);
    EXPECT_EQ(exported.job.title, "My budget");
    EXPECT_EQ(exported.format, TExportFormat::Txt);

    const TVPrintPlan printed = planPrint(sheets, choice, "budget");
    EXPECT_EQ(namesOf(printed.sheets), c.printed);
    EXPECT_EQ(printed.multiSheet, c.printMultiSheet);
    EXPECT_EQ(printed.title, c.printTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Output, OutputPlan,
    ::testing::Values(PlanCase{"all", true, true, -1, false, "Costs Plan Hidden", true,
                               "Costs Plan", true, "budget"},
                      PlanCase{"allWithOneVisible", false, true, -1, true, "Costs Hidden", false,
                               "Costs", false, "budget"},
                      PlanCase{"oneOfTwoVisible", true, false, 1, false, "Plan", false, "Plan",
                               false, "budget - Plan"},
                      PlanCase{"theOnlyVisible", false, false, 0, false, "Costs", false, "Costs",
                               false, "budget"},
                      PlanCase{"theOnlyVisibleNamed", false, false, 0, true, "Costs", false,
                               "Costs", false, "budget - Costs"},
                      PlanCase{"aHiddenSheetShown", true, false, 2, false, "Hidden", false,
                               "Hidden", false, "budget - Hidden"},
                      PlanCase{"noSuchSheet", true, false, 3, false, "", false, "", false,
                               "budget"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pages and rich text take the colours of the skin for printing, plain text
// keeps the current skin; the printed page classifies in the current skin.
TEST_F(OutputPlan, PagesAndRichTextAreWrittenInTheSkinForPrinting) {
    AppOptions.Skin = TAppSkin{};
    AppOptions.printSkin = QStringLiteral("Light");
    const std::vector<TVOutputSheet> sheets = budgetSheets();
    for (const char* target : {"a.html", "a.pdf", "a.rtf"})
        EXPECT_EQ(planExport(sheets, {true, -1}, target).settings.skin.Name, "Light") << target;
    for (const char* target : {"a.txt", "a.csv", "a.xlsx"})
        EXPECT_EQ(planExport(sheets, {true, -1}, target).settings.skin.Name, "") << target;
    const TVPrintPlan printed = planPrint(sheets, {true, -1}, "budget");
    EXPECT_EQ(printed.settings.skin.Name, "");
    EXPECT_TRUE(printed.pageTemplate.contains("{content}"));
}

// The captions of totals on a printed page are the named texts of the
// interface language, as the language manager loads them.
TEST_F(OutputPlan, PrintedTotalsTakeTheNamedTextsOfTheLanguage) {
    SetLangConst(QStringLiteral("str_totals_1"), QStringLiteral("GESAMT"));
    const std::vector<TVOutputSheet> sheets = budgetSheets();
    const QString page = printPlanPage(planPrint(sheets, {false, 0}, "budget"));
    EXPECT_TRUE(page.contains(">GESAMT</span>")) << page.toStdString();
    EXPECT_FALSE(page.contains("TOTAL"));
}

} // namespace
