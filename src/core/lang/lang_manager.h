#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The texts of one interface language, read from plain-text files named
// base.code.ext in the language folder: ".lng" files come with the program,
// ".lngu" files are the user's and replace their entries, ".lngz" files are
// listed but not read. A file holds the sections "korvantis language file"
// (languagename, rtl), "constants" (ID=text), "messages" (a pattern line and
// its translation on the next line) and one section per form, whose lines
// set the properties of the form's components by path.
class TLanguageManager {
public:
    enum class TBiDiMode { bdLeftToRight, bdRightToLeft };

    TLanguageManager();

    // Loads the files of a language; nothing happens for an empty code. A
    // code without files leaves LanguageCode empty and LastError set.
    void SetLanguageCode(const QString& code);
    // Loads the current code again.
    void Refresh();
    // Empties the chosen lists; the resource strings always go.
    void Clear(bool consts, bool props, bool messages, bool actFiles);

    // Appends code=name lines, one per language found; false on errors.
    bool GetAvailableLanguages(QStringList& languages);
    // The shipped (lng, lngz) and the user (lngu) files of one code.
    void GetLanguageFiles(const QString& code, QStringList& pdkFiles, QStringList& usrFiles) const;

    // The text of a constant ("@" IDs are resource strings), else the
    // default with "\n" and "\t" turned into a line break and a tab.
    QString LangText(const QString& id, const QString& defaultText) const;
    // The translation of a whole message through the message patterns,
    // else through the constants, else the message itself.
    QString LangString(const QString& text) const;
    QString LangMess(const QString& text) const { return LangString(text); }

    // Sets the properties of the owner's components from the form section
    // (asClassName, else the owner's class name). Components are found by
    // object name; "self" is the owner. With onlyComponent only that
    // component's keys apply. False when a key failed (see LastError).
    bool LangVCL(QObject* owner, const QString& asClassName = {}, QObject* onlyComponent = nullptr);
    bool LangForm(QObject* owner, const QString& asClassName = {},
                  QObject* onlyComponent = nullptr) {
        return LangVCL(owner, asClassName, onlyComponent);
    }

    // The language code of the user's locale ("" when not in the table).
    static QString UserLanguageCode();
    // The code of a locale name such as "de_AT" or "zh-Hant-TW".
    static QString LanguageCodeOfLocale(const QString& localeName);

    // Re-reads every process-wide named text from the constants.
    void LoadLangConsts() const;

    QString LanguageCode() const { return fLanguageCode; }
    QString LanguageName() const { return fLanguageName; }
    TBiDiMode BiDiMode() const { return fBiDiMode; }
    QString LastError() const { return fLastError; }
    QStringList ActiveFiles() const { return fActiveFiles; }

    QString Folder() const { return fFolder; }
    void SetFolder(const QString& folder) { fFolder = folder; }
    QStringList FileNames;
    bool RecursiveFolder = false;
    bool AllowSpecialProps = true;
    std::function<void()> OnLanguageChanged;
    // Sets one property of a component from its text in the toolkit's own
    // way; false when it does not apply, so the property is then set by its
    // name. property is upper-cased (CAPTION, HINT, SHORTCUT, ...).
    std::function<bool(QObject* target, const QString& property, const QString& text)>
        PropertySetter;

    // Upper-cased keys: constants, "FORM.PATH.PROP" properties, "@" names.
    const QMap<QString, QString>& Constants() const { return fLangConsts; }
    const QMap<QString, QString>& Properties() const { return fLangProps; }
    const QMap<QString, QString>& ResourceStrings() const { return fLangResStr; }
    const QStringList& MessagePatterns() const { return fEMessList; }

    // Reads one language file's text into the lists; replacing mode makes a
    // key or pattern met again take the new text.
    void ReadLanguageText(const QString& text, bool replacing);

private:
    QStringList findFiles(const QString& code) const;
    void readFile(const QString& fileName, bool replacing);
    void addError(const QString& error);

    QStringList fActiveFiles;
    QString fFolder;
    QString fLanguageCode;
    QString fLanguageName;
    TBiDiMode fBiDiMode = TBiDiMode::bdLeftToRight;
    QMap<QString, QString> fLangProps;
    QMap<QString, QString> fLangConsts;
    QStringList fEMessList;
    QStringList fEMessConv;
    QMap<QString, QString> fLangResStr;
    QString fLastError;
};

// "\n" becomes CR LF and "\t" a tab.
QString decodeLanguageValue(const QString& value);

// The process-wide manager, created on first use.
TLanguageManager& LangManager();
