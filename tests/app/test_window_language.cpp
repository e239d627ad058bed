/*
 * Checks that the language files shipped with the program match the texts compiled into it, and
 * that switching language in the running window changes its menus, labels, results, key names,
 * dialogs, find bar and reading direction. Free helpers read a .lng file into a map whose keys
 * carry their section. The LanguageTest fixture takes a snapshot of the visible texts by object
 * name and switches language through the miLanguage menu, waiting until the window is idle. Most
 * tests compare snapshots taken before and after a switch, so switching back to English must give
 * exactly the first snapshot. Modal boxes are driven by a zero-delay timer, which fires once the
 * box's own event loop is running.
 */
#include "core/lang/lang_consts.h"
#include "core/lang/lang_manager.h"
#include "core/settings/app_options.h"
#include "engine/file_utils.h"
#include "panels/lang_controller.h"
#include "panels/lang_dialogs.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"
#include "support_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The shipped language files, read as key=value pairs per section.
QMap<QString, QString> languageFileEntries(const QString& code) {
    // A failed read is recorded as a test failure tagged with the code. Parsing still goes on over
    // whatever text holds, so an unreadable file gives an empty or partial map.
    QString text;
    EXPECT_TRUE(ReadTextFile(QStringLiteral(VEXAL_SOURCE_DIR "/data/Langs/vexal.") + code +
                                 QStringLiteral(".lng"),
                             text, true))
        << code.toStdString();
    QMap<QString, QString> entries;
    QString section;
    for (const QString& line : text.split(u'\n')) {
        // A header such as "[TfrmVexal]" sets section to the text between the bracket and the
        // first ']', here "TfrmVexal".
        if (line.startsWith(u'[')) {
            section = line.mid(1, line.indexOf(u']') - 1);
        } else if (line.contains(u'=') && !line.startsWith(u';')) {
            // The key is the text before the first '='. The value is everything after it, so a
            // value may itself contain '='. A repeated key replaces the earlier value.
            const QString key = line.section(u'=', 0, 0);
            // Keys in [constants], and keys that already carry a dot, are stored as written. Any
            // other key gets its section as a prefix. For example, "languagename=Test RTL" under
            // "[korvantis language file]" becomes "korvantis language file.languagename", while
            // "miFile.Caption=RTL file" stays "miFile.Caption".
            entries.insert(section == u"constants" || key.contains(u'.') ? key
                                                                         : section + u'.' + key,
                           decodeLanguageValue(line.section(u'=', 1)));
        }
    }
    return entries;
}

// Maps a compiled-in id to the key it has in the parsed English file. As written, the two are the
// same string.
QString englishKey(const QString& id) {
    return id;
}

// The English file holds every text compiled in, with the same English; a
// text added to the program without a line here fails with its id.
TEST(LanguageFiles, TheEnglishFileHoldsEveryTextCompiledIn) {
    const QMap<QString, QString> english = languageFileEntries(QStringLiteral("en"));
    QStringList missing, different;
    // Ids are collected instead of failing one at a time, so a single run names every id that is
    // missing or different.
    auto check = [&](const QString& id, const QString& text) {
        if (text.isEmpty()) return; // an address the implementer may leave empty
        if (!english.contains(englishKey(id)))
            missing << id;
        else if (english.value(id) != text)
            different << id;
    };
    // Two sources of compiled texts are checked: the interface texts and the language constants
    // with their defaults.
    for (const QString& id : uiTextIds())
        check(id, uiText(id));
    for (const QString& id : LangConstIds())
        check(id, LangConstDefault(id));
    // A button's text only has to appear somewhere among the English values, under any key.
    for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok,
                                               QMessageBox::Cancel, QMessageBox::Help})
        EXPECT_TRUE(english.values().contains(LangButtonText(button)));
    EXPECT_TRUE(missing.isEmpty())
        << "ids missing from vexal.en.lng: " << missing.join(", ").toStdString();
    EXPECT_TRUE(different.isEmpty())
        << "ids whose English differs: " << different.join(", ").toStdString();
}

// Every language carries every id of the English file, and the values
// filled in ("%1", "%2") survive the translation.
TEST(LanguageFiles, GermanAndCzechAreComplete) {
    // The English map is the reference. Keys that a translation has but English lacks are not
    // reported.
    const QMap<QString, QString> english = languageFileEntries(QStringLiteral("en"));
    for (const QString& code : {QStringLiteral("de"), QStringLiteral("cs")}) {
        const QMap<QString, QString> language = languageFileEntries(code);
        QStringList missing, placeholders;
        for (auto it = english.begin(); it != english.end(); ++it) {
            // Each file gives its own language name here, so this one key is allowed to be absent
            // or different.
            if (it.key() == u"korvantis language file.languagename") continue;
            if (!language.contains(it.key())) {
                missing << it.key();
                continue;
            }
            // Only the presence of each mark is compared, not how often it appears or in which
            // order. An English "Line %1 of %2" translated without "%2" is flagged. A key where
            // both marks differ is listed twice.
            for (const QString& mark : {QStringLiteral("%1"), QStringLiteral("%2")})
                if (it.value().contains(mark) != language.value(it.key()).contains(mark))
                    placeholders << it.key();
        }
        EXPECT_TRUE(missing.isEmpty()) << "ids missing from vexal." << code.toStdString()
                                       << ".lng: " << missing.join(", ").toStdString();
        EXPECT_TRUE(placeholders.isEmpty())
            << code.toStdString()
            << " placeholders differ: " << placeholders.join(", ").toStdString();
    }
}

class LanguageTest : public WindowTest {
protected:
    // The texts a user reads on the window's commands, menus, labels and
    // buttons, by object name and kind of text.
    QMap<QString, QString> visibleTexts() {
        // Keys are the object name plus the kind of text, such as "miFile.title". When two objects
        // share a name, the one found later wins.
        QMap<QString, QString> texts;
        for (QObject* object : window->findChildren<QObject*>()) {
            const QString name = object->objectName();
            // Objects without a name have no stable key. The language items are skipped because
            // each shows its language's own name whatever the current language is.
            if (name.isEmpty() || name.startsWith(QStringLiteral("miLanguage_"))) continue;
            // A popup menu's own action is never shown as an item.
            if (name.startsWith(QStringLiteral("pum")) && qobject_cast<QAction*>(object)) continue;
            if (auto* action = qobject_cast<QAction*>(object)) {
                if (!action->text().isEmpty()) texts[name + ".text"] = action->text();
                if (!action->statusTip().isEmpty()) texts[name + ".hint"] = action->statusTip();
            } else if (auto* menu = qobject_cast<QMenu*>(object)) {
                // A menu's title is recorded even when it is empty, unlike the other kinds of
                // text.
                texts[name + ".title"] = menu->title();
            } else if (auto* label = qobject_cast<QLabel*>(object)) {
                if (!label->text().isEmpty()) texts[name + ".label"] = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
                if (!button->text().isEmpty()) texts[name + ".button"] = button->text();
            } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
                if (!edit->placeholderText().isEmpty())
                    texts[name + ".placeholder"] = edit->placeholderText();
            }
            // A tooltip is recorded for any widget, in addition to its kind-specific text.
            if (auto* widget = qobject_cast<QWidget*>(object))
                if (!widget->toolTip().isEmpty()) texts[name + ".tip"] = widget->toolTip();
        }
        return texts;
    }
    // The item is matched by its data, the language code, because its text is the language's own
    // name. Returns nullptr when no item carries the code.
    QAction* languageItem(const QString& code) {
        for (QAction* item : part<QMenu>("miLanguage")->actions())
            if (item->data().toString() == code) return item;
        return nullptr;
    }
    // The item is triggered as a click would trigger it. Waiting until idle lets recalculated
    // results settle before any texts are read.
    void switchTo(const QString& code) {
        QAction* item = languageItem(code);
        ASSERT_TRUE(item) << code.toStdString();
        item->trigger();
        ASSERT_TRUE(waitUntilIdle());
    }
    // Filled only by the test that replaces the message dialog.
    QStringList messages;
};

// Texts that read the same in a translation: names, units, the line
// drawing commands, figures, and words the languages share.
bool sameInTranslation(const QString& text) {
    // These are exact whole texts. A text that merely contains one of them is not allowed by this
    // set.
    static const QSet<QString> allowed = {"Vexal",       "————",    "════",   "Standard", "Normal",
                                          "Minimum",     "Maximum", "Median", "Version",  "Export",
                                          "Information", "OK",      "1",      "Sheet 1",  "Radar",
                                          "Home",        "Toolbar"};
    if (allowed.contains(text)) return true;
    // Figures, numbers and sheet names, the editor's own status texts, and
    // the arrows and cross of the find bar.
    static const QRegularExpression plain(
        QStringLiteral("^([\\d\\s:.,=%≡~+\\-]*|ƒ|▦|x|\\s*[▲▼×]\\s*|\\d+\\. Sheet \\d+)$"));
    // The pattern must match the whole text. For example, "12:30", "3. Sheet 2" and " ▲ " pass. An
    // empty text also passes, because the first alternative allows zero characters.
    return plain.match(text).hasMatch();
}

TEST_F(LanguageTest, TheMenuListsTheLanguagesWithTheCurrentOneChecked) {
    startWithLines({"1"});
    QStringList names;
    for (QAction* item : part<QMenu>("miLanguage")->actions())
        names << item->text() + (item->isChecked() ? "*" : "");
    names.sort();
    EXPECT_EQ(names, QStringList({"Deutsch", "English*", "Čeština"}));
    EXPECT_TRUE(part<QMenu>("miLanguage")->isEnabled());
    switchTo("cs");
    EXPECT_TRUE(languageItem("cs")->isChecked());
    EXPECT_FALSE(languageItem("en")->isChecked());
    // The choice is stored in the options as well as shown in the menu.
    EXPECT_EQ(AppOptions.LangCode, "cs");
}

// Every command, menu, label and button changes to the language, and
// switching back gives exactly the English texts again.
TEST_F(LanguageTest, GermanAndCzechTranslateEveryTextAndEnglishComesBack) {
    // These lines produce a unit error text, a plain number and a total, so language-dependent
    // results appear in the snapshot.
    startWithLines({"1 km + 1 kg", "2", "sum"});
    const QMap<QString, QString> english = visibleTexts();
    // A floor on the count keeps the test from passing on a snapshot that caught almost nothing.
    ASSERT_GT(english.size(), 150);
    EXPECT_EQ(english.value("miFile.title"), "File");
    for (const QString& code : {QStringLiteral("de"), QStringLiteral("cs")}) {
        switchTo(code);
        EXPECT_EQ(LangManager().LastError(), "");
        const QMap<QString, QString> translated = visibleTexts();
        QStringList untranslated;
        // A key counts as untranslated only if its text is unchanged and is not one of the forms
        // that read the same in every language.
        for (auto it = english.begin(); it != english.end(); ++it)
            if (translated.value(it.key()) == it.value() && !sameInTranslation(it.value()))
                untranslated << it.key() + "=" + it.value();
        EXPECT_TRUE(untranslated.isEmpty())
            << code.toStdString() << ": " << untranslated.join(" | ").toStdString();
        switchTo("en");
        // The full map must be equal, so any text left over from the other language fails here.
        EXPECT_EQ(visibleTexts(), english) << "after " << code.toStdString();
    }
}

// The home page's captions follow the language too.
TEST_F(LanguageTest, TheHomePageFollowsTheLanguage) {
    startWithLines({"1"});
    // The label is fetched once and read after each switch, so it is changed in place, not
    // rebuilt.
    const auto* recent = part<HomePage>("pHomePage")->findChild<QLabel*>("lbRecentFiles");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), "Recent files:");
    switchTo("de");
    EXPECT_EQ(recent->text(), "Zuletzt verwendete Dateien:");
    switchTo("cs");
    EXPECT_EQ(recent->text(), QString::fromUtf8("Naposledy otevřené soubory:"));
}

// Shortcuts name their keys in the language, as Qt's own translations
// give them; English comes back.
TEST_F(LanguageTest, ShortcutKeyNamesFollowTheLanguage) {
    startWithLines({"1"});
    const QKeySequence keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    // NativeText takes the key names from Qt's translations, which follow the loaded language.
    EXPECT_EQ(keys.toString(QKeySequence::NativeText), "Ctrl+Shift+C");
    switchTo("de");
    EXPECT_EQ(keys.toString(QKeySequence::NativeText), "Strg+Umschalt+C");
    // Czech keyboards name the keys as English ones do.
    switchTo("cs");
    EXPECT_EQ(keys.toString(QKeySequence::NativeText), "Ctrl+Shift+C");
    switchTo("en");
    EXPECT_EQ(keys.toString(QKeySequence::NativeText), "Ctrl+Shift+C");
}

// Results and totals that carry language texts are calculated again.
TEST_F(LanguageTest, ErrorTextsAndTheLibraryFollowTheLanguage) {
    startWithLines({"1 km + 1 kg"});
    // "1 km + 1 kg" adds incompatible units, so the line's result is an error text that must be
    // recalculated after each switch.
    EXPECT_TRUE(editor().lineText(0).contains("Units mismatch"));
    switchTo("de");
    EXPECT_TRUE(editor().lineText(0).contains("Einheiten passen nicht zusammen"))
        << editor().lineText(0).toStdString();
    EXPECT_EQ(LangTotalText(2), "SUMME");
    EXPECT_EQ(uiText("str_chart_others"), "Sonstige");
    switchTo("cs");
    EXPECT_TRUE(editor().lineText(0).contains("Jednotky si neodpovídají"));
    switchTo("en");
    EXPECT_TRUE(editor().lineText(0).contains("Units mismatch"));
    EXPECT_EQ(LangTotalText(2), "SUM");
}

TEST_F(LanguageTest, TheFindBarFollowsTheLanguage) {
    startWithLines({"1"});
    switchTo("de");
    // The replace command opens the find bar with its replace buttons. The bar is looked up once
    // and checked again after the next switch.
    window->action("acReplaceText")->trigger();
    auto* bar = window->findChild<QWidget*>("pFindBar");
    EXPECT_EQ(bar->findChild<QLabel*>("lbFind")->text(), "Suchen nach:");
    EXPECT_EQ(bar->findChild<QPushButton*>("sbReplaceAll")->text(), "Alle ersetzen");
    switchTo("cs");
    EXPECT_EQ(bar->findChild<QPushButton*>("sbReplaceAll")->text(), "Nahradit vše");
    EXPECT_EQ(bar->findChild<QPushButton*>("sbReplace")->text(), "Nahradit");
}

TEST_F(LanguageTest, AMissingLanguageIsReportedOnce) {
    startWithLines({"1"});
    window->dialogs().message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                       QMessageBox::StandardButtons) {
        messages << text;
        return QMessageBox::Ok;
    };
    // An unknown code is set on the controller directly, because the menu only lists languages
    // that exist.
    window->findChild<TLangController*>("langController")->SetLanguageCode("xx");
    // Exactly one message is expected, and the window falls back to English.
    EXPECT_EQ(messages, QStringList({"Language not found (xx)"}));
    EXPECT_EQ(AppOptions.LangCode, "en");
    EXPECT_EQ(part<QMenu>("miFile")->title(), "File");
}

// A language marked right-to-left turns the window's reading order.
TEST_F(LanguageTest, ARightToLeftLanguageTurnsTheReadingOrder) {
    // The file is written before the window starts, so the language can be found when switching to
    // it. It sets rtl=true in its header section and translates only one constant and the File
    // caption.
    WriteTextFile("[korvantis language file]\nlanguagename=Test RTL\nrtl=true\n"
                  "[constants]\nstr_sheet=RTL sheet\n[TfrmVexal]\nmiFile.Caption=RTL file\n",
                  folder.path() + "/Langs/vexal.he.lng", TextEncoding::Utf8);
    startWithLines({"1"});
    switchTo("he");
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    // The direction is applied to the whole application as well as to the window, and switching
    // back to English restores both.
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(part<QMenu>("miFile")->title(), "RTL file");
    // Texts the language lacks keep those of the language before.
    EXPECT_EQ(part<QMenu>("miEdit")->title(), "Edit");
    switchTo("en");
    EXPECT_EQ(window->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(part<QMenu>("miFile")->title(), "File");
}

// A message built from outside text shows its markup as characters and is
// cut to a size that fits the screen.
TEST_F(LanguageTest, MessagesArePlainTextAndCut) {
    startWithLines({"1"});
    const QString markup = "<img src=/etc/hosts width=600><a href=file:///tmp>x</a>";
    // The text combines markup, one 5000-character line and a hundred further lines, so the
    // message is too long in width and in height.
    const QString text =
        markup + "\n" + QString(5000, QLatin1Char('w')) + QString("\nline").repeated(100);
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // The timer fires inside the modal loop of the message box. It reads the box, then clicks Ok
    // so that LangMessageDlg returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->text();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    LangMessageDlg(window.get(), QString(), text, TMsgDlgType::mtWarning, QMessageBox::Ok);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(shown.startsWith(markup + "\n")) << shown.left(100).toStdString();
    // Under 1000 characters, with the cut marked by a trailing ellipsis, U+2026.
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
}

// A user's language file sets the texts of the window and nothing else: a
// style sheet (which can load a local picture), a size or a flag stays as
// the program made it.
TEST_F(LanguageTest, ALanguageFileSetsTextsOnly) {
    // A bare form and a manager of its own, without the window, so only this file's entries apply.
    QWidget form;
    auto* label = new QLabel("before", &form);
    label->setObjectName("label");
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("edit");
    QTemporaryDir langs;
    QFile file(langs.filePath("vexal.xx.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first three entries are text properties. The rest would set a style, a flag, a length
    // and a duration.
    file.write("[TestForm]\nlabel.Caption=after\nlabel.Hint=tip\nedit.TextHint=type here\n"
               "label.styleSheet=background-image: url(/etc/hosts)\nlabel.enabled=false\n"
               "edit.maxLength=1\nlabel.toolTipDuration=5\n");
    file.close();
    TLanguageManager manager;
    manager.SetFolder(langs.path());
    manager.SetLanguageCode("xx");
    // The call reports failure, yet the three text entries are applied.
    EXPECT_FALSE(manager.LangVCL(&form, "TestForm"));
    EXPECT_EQ(label->text(), "after");
    EXPECT_EQ(label->toolTip(), "tip");
    EXPECT_EQ(edit->placeholderText(), "type here");
    EXPECT_TRUE(label->styleSheet().isEmpty());
    EXPECT_TRUE(label->isEnabled());
    // 32767 is QLineEdit's default maximum length, so maxLength=1 was not applied.
    EXPECT_EQ(edit->maxLength(), 32767);
    // The error names each rejected path in capitals, although the file writes them in mixed case.
    for (const char* path : {"LABEL.STYLESHEET", "LABEL.ENABLED", "EDIT.MAXLENGTH"})
        EXPECT_TRUE(manager.LastError().contains(path)) << path;
}

// A question that lets a document reach the network or the settings never
// takes Yes as its default: Enter answers No, or Cancel where No is missing.
TEST_F(LanguageTest, CautiousQuestionsDefaultToNo) {
    startWithLines({"1"});
    // These are the real dialogs, not the test hooks, so a message box actually opens.
    const WindowDialogs dialogs = WindowDialogs::standard(window.get());
    for (const auto buttons : {QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Yes | QMessageBox::Cancel}) {
        // Return triggers the box's default button, so the answer shows which button is the
        // default.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // With Yes|No|Cancel, the expected answer is No. With Yes|Cancel, it is Cancel.
        const auto expected =
            buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
        EXPECT_EQ(dialogs.cautiousQuestion("Allow?", "Download from the host?", buttons), expected);
    }
}

// The message and input boxes show their kind and buttons in the language.
TEST_F(LanguageTest, DialogsShowTranslatedButtons) {
    startWithLines({"1"});
    switchTo("de");
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // Records the title first, then the buttons in the order the box lists them.
        seen << box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            seen << button->text();
        box->button(QMessageBox::No)->click();
    });
    // "mtConfirmation" gives the box a title that names its kind, here the German "Bestätigen".
    EXPECT_EQ(LangMessageDlg(window.get(), QString(), "?", TMsgDlgType::mtConfirmation,
                             QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
    EXPECT_EQ(seen, QStringList({"Bestätigen", "&Ja", "&Nein"}));

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        seen.clear();
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            seen << button->text();
        // Typing into the dialog's line edit and accepting must replace the value passed in,
        // "alt".
        dialog->findChild<QLineEdit*>()->setText("neu");
        dialog->accept();
    });
    QString value = "alt";
    EXPECT_TRUE(LangInputQuery(window.get(), "Titel", "Wert:", value));
    EXPECT_EQ(value, "neu");
    // Sorted, because the order of findChildren is not fixed.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"Abbrechen", "OK"}));
}

// Within one menu no two items share an access key, in any language.
TEST_F(LanguageTest, AccessKeysDoNotClashWithinAMenu) {
    startWithLines({"1"});
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("cs")}) {
        switchTo(code);
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            QMap<QChar, QString> keys;
            for (QAction* item : menu->actions()) {
                const QString text = item->text();
                // The access key is the character after the first '&' that is not followed by
                // another '&'. For example, "&File" gives 'f'. Items without one, such as
                // separators, are skipped.
                const qsizetype amp = text.indexOf(QRegularExpression("&[^&]"));
                if (amp < 0) continue;
                // Lowercased, so "&Save" and "&sort" count as a clash.
                const QChar key = text[amp + 1].toLower();
                EXPECT_FALSE(keys.contains(key))
                    << code.toStdString() << " " << menu->objectName().toStdString() << ": "
                    << keys.value(key).toStdString() << " / " << text.toStdString();
                keys.insert(key, text);
            }
        }
    }
}

} // namespace
