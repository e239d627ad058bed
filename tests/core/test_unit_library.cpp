/*
 * Tests LoadUnits on unit files written to the __units folder of a fresh temporary library folder,
 * then checks the globals UnitInfos and UnitAliases. The files hold [root] lines, id=factor lines
 * and id=expression|expression lines. Each root is itself a unit of factor 1, and a unit's source
 * comes from its file name, so plane_length.vxlc gives Plane length. SetUp resets AppOptions,
 * IgnoreList and UnitAliases before each test, and TearDown empties UnitInfos.
 */
#include "core/money/unit_library.h"
#include "core/settings/app_options.h"
#include "engine/unit_aliases.h"
#include "support_files.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UnitLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AppOptions.FolderLibrary = dir.path() + QStringLiteral("/");
        AppOptions.UseUnits = true;
        IgnoreList.clear();
        UnitAliases = defaultUnitAliases();
    }
    void TearDown() override { UnitInfos.clear(); }

    void writeUnits(const QString& name, const QByteArray& text) {
        writeTestFile(dir.path() + QStringLiteral("/__units/") + name, text);
    }
    // When the id is absent, this returns a static empty TUnitInfo after a failed expectation, so
    // the test keeps going instead of indexing out of range.
    const TUnitInfo& unit(const QString& id) {
        const int i = UnitInfos.indexOf(id);
        EXPECT_GE(i, 0) << "no unit " << id.toStdString();
        static const TUnitInfo none;
        return i >= 0 ? UnitInfos[i] : none;
    }

    QTemporaryDir dir;
};

TEST_F(UnitLibrary, ReadsRootsFactorsAndExpressionPairs) {
    writeUnits("plane_length.vxlc", "; lengths\n[m]\nkm = 1000\ncm=0.01\nly=9.4607304725808e15\n");
    writeUnits("temperature.vxlc", "[K]\ndegC=x+273.15|x-273.15\n");
    LoadUnits();

    // Six units: m, km, cm and ly, plus the root K and degC.
    ASSERT_EQ(UnitInfos.count(), 6);
    const TUnitInfo& m = unit("m");
    EXPECT_EQ(m.rootId, "m");
    EXPECT_EQ(m.coef, 1);
    EXPECT_EQ(m.source, "Plane length");
    EXPECT_EQ(unit("km").rootId, "m");
    EXPECT_EQ(unit("km").coef, 1000);
    EXPECT_EQ(unit("cm").coef, 0.01);
    EXPECT_EQ(unit("ly").coef, 9.4607304725808e15);
    const TUnitInfo& degC = unit("degC");
    EXPECT_EQ(degC.rootId, "K");
    // An expression unit keeps factor 1 and stores both halves as written.
    EXPECT_EQ(degC.coef, 1);
    EXPECT_EQ(degC.coefExpr, "x+273.15|x-273.15");
    EXPECT_EQ(degC.source, "Temperature");
}

TEST_F(UnitLibrary, LastFileWinsAndARepeatedRootAddsOnlyItsNewUnits) {
    writeUnits("a.vxlc", "[m]\nkm=1000\nmi=1609.344\n");
    writeUnits("b.vxlc", "[m]\nkm=999\nft=0.3048\n");
    LoadUnits();

    // The four are m, km, mi and ft. The km from b.vxlc replaces the one from a.vxlc, and the
    // repeated [m] takes source B, while mi keeps source A.
    EXPECT_EQ(UnitInfos.count(), 4);
    EXPECT_EQ(unit("km").coef, 999);
    EXPECT_EQ(unit("km").source, "B");
    EXPECT_EQ(unit("m").source, "B");
    EXPECT_EQ(unit("mi").source, "A");
}

TEST_F(UnitLibrary, AFileInTheIgnoreListContributesNothing) {
    writeUnits("a.vxlc", "[m]\nkm=1000\n");
    writeUnits("b.vxlc", "[m]\nkm=999\n[s]\nh=3600\n");
    IgnoreList << "units/B"; // entries compare without regard to case
    LoadUnits();

    // b.vxlc is skipped whole, its [s] section included, so km from a.vxlc stays.
    EXPECT_EQ(unit("km").coef, 1000);
    EXPECT_FALSE(UnitInfos.contains("h"));
    EXPECT_FALSE(UnitInfos.contains("s"));
}

TEST_F(UnitLibrary, IdsAreCaseSensitive) {
    writeUnits("length.vxlc", "[m]\nmm=0.001\nMm=1000000\n");
    LoadUnits();

    EXPECT_EQ(unit("mm").coef, 0.001);
    EXPECT_EQ(unit("Mm").coef, 1e6);
    EXPECT_EQ(UnitInfos.indexOf("MM"), -1);
    EXPECT_EQ(UnitInfos.indexOf("M"), -1);
}

TEST_F(UnitLibrary, LinesThatDefineNothingAreSkipped) {
    writeUnits("odd.vxlc", "stray=5\n[m]\nzero=0\nneg=-2\n=5\nnovalue\n# note\n[]\nlost=3\n");
    LoadUnits();

    // A factor of 0 or below would break every conversion through the root.
    EXPECT_EQ(UnitInfos.count(), 1);
    // Only [m] itself remains: stray=5 comes before any section, =5 has no id, novalue has no '=',
    // and [] names no root, so lost=3 beneath it is dropped too.
    EXPECT_TRUE(UnitInfos.contains("m"));
}

TEST_F(UnitLibrary, ReadsFilesWithAByteOrderMark) {
    auto encoder = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // UTF-16LE with a byte order mark and CRLF line ends must read the same as plain text.
    writeUnits("wide.vxlc", encoder(QStringLiteral("[m]\r\nkm=1000\r\n")));
    LoadUnits();

    EXPECT_EQ(unit("km").coef, 1000);
}

TEST_F(UnitLibrary, WithUnitsOffTheListStaysEmptyAndAliasesStay) {
    writeUnits("length.vxlc", "[m]\nkm=1000\n");
    writeUnits("__aliases.lst", "m/s=speed\n");
    AppOptions.UseUnits = false;
    LoadUnits();

    // The alias file is not read either, so UnitAliases keeps the defaults that SetUp set.
    EXPECT_TRUE(UnitInfos.isEmpty());
    EXPECT_EQ(UnitAliases, defaultUnitAliases());
}

TEST_F(UnitLibrary, TheAliasFileReplacesTheBuiltInPairs) {
    writeUnits("length.vxlc", "[m]\nkm=1000\n");
    LoadUnits();
    EXPECT_EQ(unitAliasOf("km/h"), "kmph") << "built-in pairs stay without an alias file";

    // A UTF-8 byte order mark and a blank line are skipped, and the file's two pairs replace every
    // built-in pair.
    writeUnits("__aliases.lst", "\xEF\xBB\xBFm/s=mps\n\nm^3=m3\n");
    LoadUnits();
    EXPECT_EQ(UnitAliases, QStringList({"m/s=mps", "m^3=m3"}));
    EXPECT_EQ(unitAliasOf("m^3"), "m3");
    EXPECT_EQ(unitAliasOf("km/h"), "");
    EXPECT_EQ(unitAliasOf("M/S"), "") << "names compare with regard to case";
}

struct CoefExprCase {
    const char* coefExpr;
    const char* toRoot;
    const char* fromRoot;
};

void PrintTo(const CoefExprCase& c, std::ostream* os) {
    *os << '"' << c.coefExpr << '"';
}

class CoefExprHalves : public ::testing::TestWithParam<CoefExprCase> {};

// Without a bar both halves are the whole text; with several bars, only the first one splits.
TEST_P(CoefExprHalves, SplitAtTheFirstBar) {
    TUnitInfo info;
    info.coefExpr = GetParam().coefExpr;
    EXPECT_EQ(info.coefExprToRoot(), GetParam().toRoot);
    EXPECT_EQ(info.coefExprFromRoot(), GetParam().fromRoot);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoefExprHalves,
    ::testing::Values(CoefExprCase{"x+273.15|x-273.15", "x+273.15", "x-273.15"},
                      CoefExprCase{"100/x", "100/x", "100/x"}, CoefExprCase{"a|b|c", "a", "b|c"},
                      CoefExprCase{"", "", ""}));

} // namespace
