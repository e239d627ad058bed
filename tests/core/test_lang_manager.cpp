/*
 * Tests TLanguageManager against language files written into a temporary folder. Each test writes
 * its files and then calls SetLanguageCode, which loads them, before any lookup. The tests cover
 * constants looked up in any case, resource ids, form property keys, message patterns with
 * wildcards, user files overriding shipped entries, the list of available languages, and form
 * texts applied to a QObject tree. The last tests check the global named texts and the mapping of
 * locales onto language codes.
 */
#include "core/lang/lang_consts.h"
#include "core/lang/lang_manager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A language folder with the files a test writes into it.
class LangFolder : public ::testing::Test {
protected:
    // The folder is set before any file exists; files are read only when a language code is set,
    // so later writes are still found.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        manager.SetFolder(dir.path());
    }
    // An ASSERT here returns only from this helper, not from the test; the text goes out as UTF-8
    // so letters such as "Ä" survive.
    void write(const QString& name, const QString& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QTemporaryDir dir;
    TLanguageManager manager;
};

// In [messages] a pattern line is followed by its translation line, with "*" and "?" as wildcards;
// the form section answers to keys of the form "TfrmVexal.acNew.Caption".
const char* const germanFile = "[korvantis language file]\n"
                               "languagename=Deutsch\n"
                               "[constants]\n"
                               "msg_savechanges=Änderungen in \"%s\" speichern?\n"
                               "two=Zeile 1\\nZeile 2\n"
                               "@X=Ressource\n"
                               "[messages]\n"
                               "; a comment line is no pattern\n"
                               "Cannot open file *.\n"
                               "Öffnen fehlgeschlagen: *\n"
                               "Line ? of *\n"
                               "Zeile ? von *\n"
                               "[TfrmVexal]\n"
                               "acNew.Caption=Neu\n";

TEST_F(LangFolder, LoadsConstantsWithAnyCaseOfTheirIds) {
    write("vexal.de.lng", germanFile);
    int changes = 0;
    // The callback runs once for each successful load; the missing-language test shows it stays
    // silent on failure.
    manager.OnLanguageChanged = [&] { ++changes; };
    manager.SetLanguageCode("de");
    EXPECT_EQ(manager.LastError(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager.LanguageCode(), "de");
    EXPECT_EQ(manager.LanguageName(), "Deutsch");
    EXPECT_EQ(manager.LangText("MSG_SAVECHANGES", "x"), "Änderungen in \"%s\" speichern?");
    EXPECT_EQ(manager.LangText("msg_SaveChanges", "x"), "Änderungen in \"%s\" speichern?");
    EXPECT_EQ(manager.LangText("two", "x").split('\n'), QStringList({"Zeile 1", "Zeile 2"}));
    // Form properties answer too, by their full key.
    EXPECT_EQ(manager.LangText("TfrmVexal.acNew.Caption", "New"), "Neu");
}

TEST_F(LangFolder, ResourceStringsAndDefaults) {
    // The appended [constants] section adds "X", an id kept apart from "@X".
    write("vexal.de.lng", germanFile + QStringLiteral("[constants]\nX=constant\n"));
    manager.SetLanguageCode("de");
    EXPECT_EQ(manager.LangText("@X", "d"), "Ressource");
    EXPECT_EQ(manager.LangText("@x", "d"), "Ressource");
    EXPECT_EQ(manager.LangText("@Y", "d"), "d");
    EXPECT_EQ(manager.LangText("X", "d"), "constant");
    // An untranslated id gives its default with the escapes decoded.
    EXPECT_EQ(manager.LangText("missing", "a\\tb"), "a\tb");
    EXPECT_EQ(manager.LangText("", "a\\tb"), "a\\tb");
}

TEST_F(LangFolder, MessagesCarryTheWildcardsOver) {
    write("vexal.de.lng", germanFile);
    manager.SetLanguageCode("de");
    // The pattern matches without regard to case and takes the final "." with it, so "a.txt" is
    // carried into the translation without a trailing dot.
    EXPECT_EQ(manager.LangMess("Cannot open file a.txt."), "Öffnen fehlgeschlagen: a.txt");
    EXPECT_EQ(manager.LangMess("cannot OPEN file b."), "Öffnen fehlgeschlagen: b");
    // "?" carries one word over as "*" does: "7" lands in "Zeile 7 von".
    EXPECT_EQ(manager.LangMess("Line 7 of report"), "Zeile 7 von report");
    // Without a pattern, a message that is a constant's id is translated,
    // anything else stays as it is.
    EXPECT_EQ(manager.LangString("msg_savechanges"), "Änderungen in \"%s\" speichern?");
    EXPECT_EQ(manager.LangString("Untouched"), "Untouched");
    EXPECT_EQ(manager.LangString(""), "");
}

TEST_F(LangFolder, UserFilesReplaceShippedEntries) {
    write("vexal.de.lng", germanFile);
    // A ".lngu" file is read after the shipped one; its entries win, and ids it lacks, such as
    // "two", keep the shipped text.
    write("mine.de.lngu", "[constants]\nmsg_savechanges=Speichern?\nnew=neu\n"
                          "[messages]\nCannot open file *.\nKann * nicht öffnen\n");
    manager.SetLanguageCode("de");
    EXPECT_EQ(manager.ActiveFiles().size(), 2);
    EXPECT_EQ(manager.LangText("msg_savechanges", ""), "Speichern?");
    EXPECT_EQ(manager.LangText("new", ""), "neu");
    EXPECT_EQ(manager.LangText("two", "").count('\n'), 1);
    EXPECT_EQ(manager.LangMess("Cannot open file x."), "Kann x nicht öffnen");
    // The replaced pattern is not listed twice, so the two patterns are "Cannot open file" and
    // "Line ? of".
    EXPECT_EQ(manager.MessagePatterns().size(), 2);
}

TEST_F(LangFolder, ALanguageOfOnlyAUserFileLoads) {
    write("mine.fr.lngu", "[korvantis language file]\nlanguagename=Français\n"
                          "[constants]\nstr_sheet=Feuille\n");
    manager.SetLanguageCode("fr");
    EXPECT_EQ(manager.LastError(), "");
    EXPECT_EQ(manager.LanguageName(), "Français");
    EXPECT_EQ(manager.LangText("str_sheet", "Sheet"), "Feuille");
}

TEST_F(LangFolder, AMissingLanguageIsReportedOnceAndLoadsNothing) {
    write("vexal.de.lng", germanFile);
    manager.SetLanguageCode("de");
    int changes = 0;
    manager.OnLanguageChanged = [&] { ++changes; };
    // An unknown code clears the loaded language, so lookups fall back to their defaults, and the
    // callback does not fire.
    manager.SetLanguageCode("xx");
    EXPECT_EQ(manager.LastError(), "Language not found (xx)");
    EXPECT_EQ(manager.LanguageCode(), "");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager.LangText("str_sheet", "Sheet"), "Sheet");
    // An empty code leaves the previous error text in place.
    manager.SetLanguageCode("");
    EXPECT_EQ(manager.LastError(), "Language not found (xx)");
}

TEST_F(LangFolder, AvailableLanguagesListEachCodeOnce) {
    write("vexal.de.lng", germanFile);
    // Two files share the code "de", and the listed name comes from "library"; the ".lngz" file
    // and the file without a header section are not listed.
    write("library.de.lng", "[korvantis language file]\nlanguagename=German too\n");
    write("vexal.cs.lng", "[korvantis language file]\nlanguagename=Čeština\nrtl=false\n");
    write("vexal.ar.lngz", "[korvantis language file]\nlanguagename=hidden\n");
    write("noname.it.lng", "[constants]\na=b\n");
    QStringList languages;
    EXPECT_TRUE(manager.GetAvailableLanguages(languages));
    languages.sort();
    EXPECT_EQ(languages, QStringList({"cs=Čeština", "de=German too"}));
    // Only the files of the named bases count when FileNames is set.
    manager.FileNames = QStringList{"vexal"};
    languages.clear();
    manager.GetAvailableLanguages(languages);
    languages.sort();
    EXPECT_EQ(languages, QStringList({"cs=Čeština", "de=Deutsch"}));
}

TEST_F(LangFolder, RightToLeftAndSubfolders) {
    QDir(dir.path()).mkdir("more");
    // A file in a subfolder is found only once RecursiveFolder is set; "rtl=true" switches the
    // mode.
    write("more/vexal.he.lng", "[korvantis language file]\nlanguagename=Hebrew\nrtl=true\n");
    manager.SetLanguageCode("he");
    EXPECT_EQ(manager.LanguageCode(), "");
    manager.RecursiveFolder = true;
    manager.SetLanguageCode("he");
    EXPECT_EQ(manager.LanguageCode(), "he");
    EXPECT_EQ(manager.BiDiMode(), TLanguageManager::TBiDiMode::bdRightToLeft);
}

// Paths reach the form and its children; a language file sets texts only,
// so a name or any other property of an object stays as it is, and each
// failure is collected.
TEST_F(LangFolder, FormPropertiesSetByPathAndFailuresCollected) {
    // "self" names the form itself; "missing" names no child and is skipped, while a non-text
    // property or an unknown one is a failure.
    write("vexal.de.lng", "[TestForm]\nself.objectName=Formular\nkid.objectName=Kind\n"
                          "missing.Caption=x\nkid.nothing=y\n");
    manager.SetLanguageCode("de");
    QObject form;
    form.setObjectName("form");
    QObject kid(&form);
    kid.setObjectName("kid");
    EXPECT_FALSE(manager.LangVCL(&form, "TestForm"));
    EXPECT_EQ(form.objectName(), "form");
    EXPECT_EQ(kid.objectName(), "kid");
    const QString error = manager.LastError();
    // A component the form does not have is left for when it is made.
    EXPECT_FALSE(error.contains("MISSING")) << error.toStdString();
    // The paths in the error text are upper-cased, each under a header of the form
    // "TLanguageManager (TESTFORM.path):".
    for (const char* path : {"SELF.OBJECTNAME", "KID.OBJECTNAME", "KID.NOTHING"})
        EXPECT_TRUE(error.contains(QString("TLanguageManager (TESTFORM.%1):\n      ").arg(path)))
            << path << error.toStdString();
}

TEST_F(LangFolder, NamedTextsKeepThePreviousLanguageWhenAnIdIsMissing) {
    write("vexal.de.lng", "[constants]\nstr_sheet=Blatt\nstr_untitled=Unbenannt\n");
    write("vexal.cs.lng", "[constants]\nstr_sheet=List\n");
    // LoadLangConsts copies the current language into the global texts; an id the Czech file lacks
    // keeps the German value until ResetLangConsts restores the English one.
    ResetLangConsts();
    manager.SetLanguageCode("de");
    manager.LoadLangConsts();
    EXPECT_EQ(LangConst("str_sheet"), "Blatt");
    manager.SetLanguageCode("cs");
    manager.LoadLangConsts();
    EXPECT_EQ(LangConst("str_sheet"), "List");
    EXPECT_EQ(LangConst("str_untitled"), "Unbenannt");
    ResetLangConsts();
    EXPECT_EQ(LangConst("str_untitled"), "Untitled");
}

TEST(LanguageCodes, LocalesMapOntoTheTableOfCodes) {
    // The region and the encoding are dropped, and some codes map onto other table codes ("km" to
    // "kh", "nb" to "no"); "C", unknown and empty locales give "".
    const std::pair<const char*, const char*> cases[] = {
        {"de_AT", "de"}, {"cs_CZ", "cs"},   {"en_US.UTF-8", "en"}, {"zh_TW", "zh"}, {"km_KH", "kh"},
        {"nb_NO", "no"}, {"hsb_DE", "wen"}, {"tzm", "tmz"},        {"C", ""},       {"xx_YY", ""},
        {"", ""},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(TLanguageManager::LanguageCodeOfLocale(locale), code) << locale;
}

} // namespace
