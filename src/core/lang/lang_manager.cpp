/*
 * Finds language files for a code (*.code.lng, .lngz and .lngu) in a language folder and reads
 * them into several stores. These are named constants, per-class property texts keyed
 * CLASS.COMPONENT.PROPERTY, '@' resource strings, and two parallel lists of message patterns and
 * their translations. SetLanguageCode clears everything, reads the shipped files and then the user
 * (.lngu) files, so user texts can override shipped ones, and then fires OnLanguageChanged.
 * Afterwards LangVCL writes property texts onto a live object tree through Qt's meta-object
 * system, and LangString translates run-time messages through the wildcard patterns.
 * LoadLangConsts copies constants and engine messages into the global stores that the rest of the
 * program reads.
 */
#include "core/lang/lang_manager.h"

#include "core/lang/lang_consts.h"
#include "core/settings/app_options.h"
#include "engine/engine_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMetaProperty>
#include <QSet>
#include <QStringDecoder>
#include <vector>

namespace {

// Section names are compared with the trimmed, upper-cased text between the brackets, so a file
// may write them in any case.
const QString sHeader = QStringLiteral("KORVANTIS LANGUAGE FILE");
const QString sConstants = QStringLiteral("CONSTANTS");
const QString sMessages = QStringLiteral("MESSAGES");

// The language folder when no other is set: Langs in the data folder
// (beside the program in a build), else beside the program.
QString defaultFolder() {
    // FolderData is joined without a separator, so it has to end in one already.
    if (!AppOptions.FolderData.isEmpty()) return AppOptions.FolderData + QStringLiteral("Langs");
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Langs");
}

// An exact match short-circuits; otherwise the case-folded forms are compared, so "A" matches "a".
bool sameChar(QChar a, QChar b) {
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// A wildcard match without regard to case ("*" any run, "?" any one
// character) that also returns what each wildcard took, in order. Only the
// last "*" is ever widened, so the walk stays quadratic at worst.
bool matchWildcards(const QString& pattern, const QString& text, QStringList* taken) {
    // Each span is a [from, to) range of text that one wildcard took. Literal characters record
    // none, so the spans line up with the pattern's '*' and '?' in order. For "a*c" against "abc",
    // the star first takes "" at position 1. The 'c' then fails on 'b', so the star widens to (1,
    // 2), and the 'c' matches, giving taken = ["b"].
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    size_t starSpan = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // Spans after this star are matched again if the star widens.
            spans.push_back({t, t});
            starSpan = spans.size() - 1;
            starP = ++p;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameChar(pattern[p], text[t]))) {
            // '?' always consumes exactly one character, which is recorded as its span.
            if (pattern[p] == u'?') spans.push_back({t, t + 1});
            ++p;
            ++t;
        } else if (starP >= 0) {
            // This is the backtrack step. Spans made after the last star are dropped, since the
            // retry re-creates them. The star then takes one more character, and the pattern
            // resumes just after it.
            spans.resize(starSpan + 1);
            spans[starSpan].second = ++starT;
            p = starP;
            t = starT;
        } else {
            return false;
        }
    }
    // The text is used up. Trailing stars match the empty rest and still get an empty span, so
    // their taken texts stay in step.
    while (p < pattern.size() && pattern[p] == u'*') {
        spans.push_back({t, t});
        ++p;
    }
    // Pattern characters left over other than stars, such as a '?' with no text for it, mean no
    // match.
    if (p != pattern.size()) return false;
    if (taken)
        for (const auto& [from, to] : spans)
            taken->append(text.mid(from, to - from));
    return true;
}

// The translation with its wildcards replaced, in order, by the texts the
// pattern's wildcards took.
QString fillWildcards(const QString& translation, const QStringList& taken) {
    QString result;
    qsizetype next = 0;
    for (QChar c : translation) {
        if ((c == u'*' || c == u'?') && next < taken.size())
            result += taken[next++];
        else
            result += c;
    }
    return result;
}

// Drops the first and last character, the brackets, then trims and upper-cases, so "[ Messages ]"
// gives "MESSAGES".
QString sectionName(const QString& line) {
    return line.mid(1, line.size() - 2).trimmed().toUpper();
}

// Qt's name of a property the language files name the classic way.
QStringList qtPropertyNames(const QString& upper) {
    if (upper == u"CAPTION") return {QStringLiteral("text"), QStringLiteral("title")};
    if (upper == u"HINT") return {QStringLiteral("toolTip")};
    if (upper == u"TEXTHINT") return {QStringLiteral("placeholderText")};
    if (upper == u"TEXT" || upper == u"COMMATEXT" || upper == u"DELIMITEDTEXT")
        return {QStringLiteral("plainText"), QStringLiteral("text")};
    if (upper == u"ITEMS") return {QStringLiteral("items")};
    return {};
}

// The Qt names of text properties a language file may also give directly.
bool isTextPropertyName(const QString& upper) {
    static const QStringList names = {QStringLiteral("TITLE"),
                                      QStringLiteral("TOOLTIP"),
                                      QStringLiteral("STATUSTIP"),
                                      QStringLiteral("WHATSTHIS"),
                                      QStringLiteral("PLACEHOLDERTEXT"),
                                      QStringLiteral("WINDOWTITLE"),
                                      QStringLiteral("PLAINTEXT"),
                                      QStringLiteral("ACCESSIBLENAME"),
                                      QStringLiteral("ACCESSIBLEDESCRIPTION")};
    return names.contains(upper);
}

// The comparison ignores case because file keys are upper-cased. It returns the first matching
// index, or -1 if there is none.
int findProperty(const QObject* object, const QString& name) {
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// findChildren searches all descendants by default, not only direct children, and the first name
// match in Qt's order wins.
QObject* childNamed(QObject* parent, const QString& name) {
    const auto children = parent->findChildren<QObject*>();
    for (QObject* child : children)
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
    return nullptr;
}

// One further step of a path: a child object by name, an object-valued
// property, or Name[i], the item with the ID i of the collection Name (an
// object whose children carry the numbers as names), else the i-th item.
QObject* stepInto(QObject* current, const QString& part, QString& error) {
    const qsizetype bracket = part.indexOf(u'[');
    const QString name = bracket < 0 ? part : part.left(bracket);
    // A child object with the name wins over a property of the same name.
    QObject* next = childNamed(current, name);
    if (!next) {
        const int index = findProperty(current, name);
        if (index >= 0)
            next = current->metaObject()->property(index).read(current).value<QObject*>();
    }
    if (!next) {
        error = QStringLiteral("Unknown property or component \"%1\"").arg(name);
        return nullptr;
    }
    if (bracket < 0) return next;
    bool ok = false;
    // For "Items[2]" (bracket at 5, size 8), mid(6, 1) gives "2".
    const int item = part.mid(bracket + 1, part.size() - bracket - 2).trimmed().toInt(&ok);
    if (!ok || !part.endsWith(u']')) {
        error = QStringLiteral("Invalid item index in \"%1\"").arg(part);
        return nullptr;
    }
    const QObjectList items = next->children();
    // An item whose object name is the number is preferred. Only failing that is the number used
    // as a position among the direct children.
    for (QObject* candidate : items)
        if (candidate->objectName() == QString::number(item)) return candidate;
    if (item >= 0 && item < items.size()) return items[item];
    error = QStringLiteral("List index out of bounds (%1)").arg(item);
    return nullptr;
}

} // namespace

// Only a backslash followed by n or t is an escape. Any other backslash, including one at the very
// end, is copied as it is.
QString decodeLanguageValue(const QString& value) {
    if (!value.contains(u'\\')) return value;
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u'n') {
                result += u'\n';
                ++i;
                continue;
            }
            if (next == u't') {
                result += u'\t';
                ++i;
                continue;
            }
        }
        result += value[i];
    }
    return result;
}

// A single process-wide instance, created on the first call.
TLanguageManager& LangManager() {
    static TLanguageManager manager;
    return manager;
}

TLanguageManager::TLanguageManager() = default;

// Errors accumulate, one per line, until SetLanguageCode clears them.
void TLanguageManager::addError(const QString& error) {
    if (!fLastError.isEmpty()) fLastError += u'\n';
    fLastError += error;
}

// The code may be "*" to match every language, as GetAvailableLanguages uses it.
QStringList TLanguageManager::findFiles(const QString& code) const {
    QStringList found;
    const QStringList masks = {QStringLiteral("*.") + code + QStringLiteral(".lng"),
                               QStringLiteral("*.") + code + QStringLiteral(".lngz"),
                               QStringLiteral("*.") + code + QStringLiteral(".lngu")};
    auto search = [&](const QString& folder, bool recursive) {
        QDirIterator it(folder, masks, QDir::Files,
                        recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        // Sorting within each folder makes the load order, and with it which shipped text wins,
        // independent of the directory listing order.
        files.sort();
        for (const QString& file : files) {
            // With FileNames set, a file is kept only if it is a listed base followed by two more
            // dot parts. Base "main" keeps "main.de.lng" but not "other.de.lng".
            if (!FileNames.isEmpty()) {
                const QString name = QFileInfo(file).fileName();
                bool kept = false;
                for (const QString& base : FileNames)
                    kept = kept || matchWildcards(base + QStringLiteral(".*.*"), name, nullptr);
                if (!kept) continue;
            }
            found.append(file);
        }
    };
    // A set folder that does not exist falls back to the default one.
    const QString folder = !fFolder.isEmpty() && QDir(fFolder).exists() ? fFolder : defaultFolder();
    search(folder, RecursiveFolder);
    // The program folder itself is searched, without subfolders, only when no folder was set and
    // the default held nothing.
    if (found.isEmpty() && fFolder.isEmpty()) search(QCoreApplication::applicationDirPath(), false);
    return found;
}

// Splits the files by extension: .lngu files are user files, while .lng and .lngz are shipped.
// Both lists are appended to, not cleared.
void TLanguageManager::GetLanguageFiles(const QString& code, QStringList& pdkFiles,
                                        QStringList& usrFiles) const {
    for (const QString& file : findFiles(code)) {
        if (file.endsWith(QStringLiteral(".lngu"), Qt::CaseInsensitive))
            usrFiles.append(file);
        else
            pdkFiles.append(file);
    }
}

bool TLanguageManager::GetAvailableLanguages(QStringList& languages) {
    QStringList shipped, user;
    GetLanguageFiles(QStringLiteral("*"), shipped, user);
    QSet<QString> seen;
    bool ok = true;
    for (const QString& file : shipped + user) {
        const QString name = QFileInfo(file).completeBaseName();
        // The code is the last dot part before the extension: "main.de.lng" has the complete base
        // name "main.de" and gives the code "de".
        const QString code = name.mid(name.lastIndexOf(u'.') + 1).toLower();
        if (code.isEmpty() || seen.contains(code)) continue;
        // .lngz files are not opened here, so they never supply a language name.
        if (file.endsWith(QStringLiteral(".lngz"), Qt::CaseInsensitive)) continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            addError(QStringLiteral("Cannot open file \"%1\". %2").arg(file, f.errorString()));
            ok = false;
            continue;
        }
        QString section, languageName;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                // Reading stops at the section after the header, so only the header is scanned.
                if (section == sHeader) break;
                section = sectionName(line);
            } else if (section == sHeader) {
                const qsizetype eq = line.indexOf(u'=');
                if (eq > 0 &&
                    line.left(eq).trimmed().compare(u"languagename", Qt::CaseInsensitive) == 0)
                    languageName = line.mid(eq + 1).trimmed();
            }
        }
        // A file without a LanguageName does not claim its code, so a later file of the same code
        // still can.
        if (languageName.isEmpty()) continue;
        seen.insert(code);
        languages.append(code + u'=' + languageName);
    }
    // False means at least one file could not be opened; the codes read from the other files are
    // still returned.
    return ok;
}

// fLangResStr is cleared on every call, whatever the flags say.
void TLanguageManager::Clear(bool consts, bool props, bool messages, bool actFiles) {
    if (consts) fLangConsts.clear();
    if (props) fLangProps.clear();
    if (messages) {
        fEMessList.clear();
        fEMessConv.clear();
    }
    if (actFiles) fActiveFiles.clear();
    fLangResStr.clear();
}

// Each line goes to the header fields, the constants, the property texts or the message pairs,
// depending on the current section. Keys are upper-cased, while values keep their spacing and have
// \n and \t decoded.
void TLanguageManager::ReadLanguageText(const QString& text, bool replacing) {
    QString section;
    QString pendingPattern;
    bool havePattern = false;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        // A byte-order mark is dropped from the start of a line, so the file's first section or
        // key is still recognised.
        if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && trimmed.size() >= 2) {
            section = sectionName(trimmed);
            // A new section discards a pattern that is still waiting for its translation.
            havePattern = false;
            continue;
        }
        // MESSAGES lines come in pairs: a pattern line, then its translation. Blank and ';' lines
        // are skipped only before a pattern, so a translation line may be empty or start with ';'.
        if (section == sMessages) {
            if (!havePattern) {
                if (trimmed.isEmpty() || trimmed.startsWith(u';')) continue;
                pendingPattern = decodeLanguageValue(line);
                havePattern = true;
                continue;
            }
            havePattern = false;
            const QString translation = decodeLanguageValue(line);
            // Without replacing, a repeated pattern is appended. LangString takes the first match,
            // so the earlier pair still wins.
            const qsizetype known = replacing ? fEMessList.indexOf(pendingPattern) : -1;
            if (known >= 0) {
                fEMessConv[known] = translation;
            } else {
                fEMessList.append(pendingPattern);
                fEMessConv.append(translation);
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=', lines starting with '=', and lines starting with ';' are ignored.
        if (eq <= 0 || trimmed.startsWith(u';')) continue;
        const QString key = line.left(eq).trimmed().toUpper();
        // A value keeps its blanks: a caption may end in one on purpose.
        const QString value = decodeLanguageValue(line.mid(eq + 1));
        if (key.isEmpty()) continue;
        if (section == sHeader) {
            // The first LanguageName read is kept, and shipped files are read before user files.
            if (key == u"LANGUAGENAME" && fLanguageName.isEmpty()) fLanguageName = value;
            // RTL is only ever switched on here; SetLanguageCode resets it to left-to-right before
            // reading.
            if (key == u"RTL" && value.compare(u"true", Qt::CaseInsensitive) == 0)
                fBiDiMode = TBiDiMode::bdRightToLeft;
        } else if (section == sConstants) {
            // Keys starting with '@' go to the resource strings, which LangText consults only for
            // '@' ids.
            auto& list = key.startsWith(u'@') ? fLangResStr : fLangConsts;
            // Shipped files keep the first text of a key; user files replace it.
            if (replacing || !list.contains(key)) list.insert(key, value);
        } else if (!section.isEmpty()) {
            // Any other section is taken as a class name, which gives keys such as
            // MAINFORM.BTNOK.CAPTION for LangVCL to walk by prefix.
            const QString propKey = section + u'.' + key;
            if (replacing || !fLangProps.contains(propKey)) fLangProps.insert(propKey, value);
        }
    }
}

// The content is decoded as UTF-8. An open failure is recorded, and the caller goes on with the
// next file.
void TLanguageManager::readFile(const QString& fileName, bool replacing) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        addError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    ReadLanguageText(decoder(file.readAll()), replacing);
}

void TLanguageManager::SetLanguageCode(const QString& code) {
    // An empty code leaves the current language untouched.
    if (code.isEmpty()) return;
    fLastError.clear();
    Clear(true, true, true, true);
    fLanguageCode = code;
    fLanguageName.clear();
    fBiDiMode = TBiDiMode::bdLeftToRight;
    QStringList shipped, user;
    GetLanguageFiles(code, shipped, user);
    // With no files found, the code is cleared, every store stays empty, and the callback is not
    // fired.
    if (shipped.isEmpty() && user.isEmpty()) {
        fLanguageCode.clear();
        addError(QStringLiteral("Language not found (") + code + u')');
        return;
    }
    for (const QString& file : shipped) {
        fActiveFiles.append(file);
        // .lngz files are listed as active but are not read.
        if (!file.endsWith(QStringLiteral(".lngz"), Qt::CaseInsensitive)) readFile(file, false);
    }
    for (const QString& file : user) {
        fActiveFiles.append(file);
        readFile(file, true);
    }
    // The callback fires only when every file opened without error.
    if (fLastError.isEmpty() && fLanguageCode == code && OnLanguageChanged) OnLanguageChanged();
}

// When no code is set, SetLanguageCode returns at once, so this does nothing.
void TLanguageManager::Refresh() {
    SetLanguageCode(fLanguageCode);
}

// Ids are upper-cased to match the stored keys. For ids without '@', constants are looked up
// first, then property texts, so a full key such as "MAINFORM.BTNOK.CAPTION" can be read too.
// Found texts were already decoded when read; only the default is decoded here.
QString TLanguageManager::LangText(const QString& id, const QString& defaultText) const {
    if (id.isEmpty()) return defaultText;
    const QString key = id.toUpper();
    if (key.startsWith(u'@')) {
        const auto found = fLangResStr.constFind(key);
        if (found != fLangResStr.constEnd()) return *found;
    } else {
        auto found = fLangConsts.constFind(key);
        if (found != fLangConsts.constEnd()) return *found;
        found = fLangProps.constFind(key);
        if (found != fLangProps.constEnd()) return *found;
    }
    return decodeLanguageValue(defaultText);
}

// Message patterns are tried in file order, and the first match has its wildcard texts filled into
// the translation. Failing that, the whole text is looked up as a constant key; otherwise it is
// returned unchanged.
QString TLanguageManager::LangString(const QString& text) const {
    if (text.isEmpty()) return {};
    for (qsizetype i = 0; i < fEMessList.size(); ++i) {
        QStringList taken;
        if (matchWildcards(fEMessList[i], text, &taken)) return fillWildcards(fEMessConv[i], taken);
    }
    const QString key = text.toUpper();
    const auto found = fLangConsts.constFind(key);
    if (found != fLangConsts.constEnd()) return *found;
    return text;
}

bool TLanguageManager::LangVCL(QObject* owner, const QString& asClassName, QObject* onlyComponent) {
    if (!owner) return false;
    // A non-empty asClassName makes the owner take the texts of that section instead of its own
    // class's.
    const QString className =
        asClassName.isEmpty() ? QString::fromLatin1(owner->metaObject()->className()) : asClassName;
    const QString prefix = className.toUpper() + u'.';
    bool ok = true;
    // The owner's components by upper-cased name, the first of a name
    // winning, found once for the whole walk.
    QHash<QString, QObject*> components;
    for (QObject* child : owner->findChildren<QObject*>()) {
        const QString name = child->objectName().toUpper();
        if (!name.isEmpty() && !components.contains(name)) components.insert(name, child);
    }
    const auto component = [&](const QString& part, QString& error) -> QObject* {
        // Indexed parts go through stepInto from the owner, while plain names use the prebuilt
        // map.
        if (part.contains(u'[')) return stepInto(owner, part, error);
        return components.value(part);
    };
    // The walk relies on fLangProps being ordered by key. Starting at the prefix's lower bound,
    // all keys with the prefix are contiguous, so the first key without it ends the loop.
    for (auto it = fLangProps.lowerBound(prefix); it != fLangProps.constEnd(); ++it) {
        if (!it.key().startsWith(prefix)) break;
        const QString fullPath = it.key().mid(prefix.size());
        // The last dot splits off the property: "BTNOK.CAPTION" gives the path "BTNOK" and the
        // property "CAPTION". A key with no dot, or one starting with a dot, is an error.
        const qsizetype dot = fullPath.lastIndexOf(u'.');
        QString error;
        QObject* target = nullptr;
        if (dot <= 0) {
            error = QStringLiteral("Property path without a component");
        } else {
            const QStringList parts = fullPath.left(dot).split(u'.');
            // SELF, in any case, names the owner itself.
            target = parts[0].compare(u"self", Qt::CaseInsensitive) == 0
                         ? owner
                         : component(parts[0], error);
            for (qsizetype i = 1; target && i < parts.size(); ++i)
                target = stepInto(target, parts[i], error);
        }
        // A component the form has not built (yet) takes its text when it
        // is made; only a path into an existing component can fail.
        if (!target && error.isEmpty()) continue;
        // With onlyComponent set, texts for other objects are skipped silently.
        if (target && onlyComponent && target != onlyComponent) continue;
        const QString property = fullPath.mid(dot + 1);
        // A PropertySetter that returns true takes over the property completely.
        if (target && PropertySetter && PropertySetter(target, property, it.value())) continue;
        if (target) {
            QStringList names = qtPropertyNames(property);
            // The caption of a form is its window title.
            if (target == owner && property == u"CAPTION")
                names.append(QStringLiteral("windowTitle"));
            // SHORTCUT is honoured only with AllowSpecialProps, and it is then the one property
            // allowed a type other than text.
            const bool shortcut = AllowSpecialProps && property == u"SHORTCUT";
            if (shortcut) names = {QStringLiteral("shortcut")};
            if (isTextPropertyName(property)) names.append(property);
            bool written = false;
            // The first candidate the object has decides. If its type is refused or the write
            // fails, no later candidate is tried.
            for (const QString& name : names) {
                const int index = findProperty(target, name);
                if (index < 0) continue;
                QMetaProperty meta = target->metaObject()->property(index);
                // A language file sets texts only: a style sheet, a size or
                // any other property could reach far beyond the words.
                const int type = meta.metaType().id();
                if (!shortcut && type != QMetaType::QString && type != QMetaType::QStringList)
                    break;
                QVariant value(it.value());
                // A string-list property gets the value split at line breaks, which \n escapes in
                // the file produce.
                if (meta.metaType().id() == QMetaType::QStringList) value = it.value().split(u'\n');
                written = meta.write(target, value);
                // A HINT is also copied to the status tip when the target has one.
                if (written && property == u"HINT") {
                    const int tip = findProperty(target, QStringLiteral("statusTip"));
                    if (tip >= 0) target->metaObject()->property(tip).write(target, it.value());
                }
                break;
            }
            // This covers three cases: no candidate existed, the type was refused, or the write
            // failed.
            if (!written)
                error =
                    QStringLiteral("Cannot set property \"%1\" of %2")
                        .arg(property, target->objectName().isEmpty()
                                           ? QString::fromLatin1(target->metaObject()->className())
                                           : target->objectName());
        }
        if (!error.isEmpty()) {
            ok = false;
            // Errors are appended straight to fLastError, separated by blank lines, with the full
            // key so the line in the file can be found.
            fLastError += QStringLiteral("\n\nTLanguageManager (") + it.key() +
                          QStringLiteral("):\n      ") + error;
        }
    }
    return ok;
}

QString TLanguageManager::LanguageCodeOfLocale(const QString& localeName) {
    // Codes that differ from the two-letter ISO code of the language.
    static const QHash<QString, QString> special = {
        {QStringLiteral("km"), QStringLiteral("kh")},
        {QStringLiteral("nso"), QStringLiteral("ns")},
        {QStringLiteral("prs"), QStringLiteral("gbz")},
        {QStringLiteral("quc"), QStringLiteral("qut")},
        {QStringLiteral("hsb"), QStringLiteral("wen")},
        {QStringLiteral("dsb"), QStringLiteral("dsb")},
        {QStringLiteral("tzm"), QStringLiteral("tmz")},
        {QStringLiteral("nb"), QStringLiteral("no")},
        {QStringLiteral("nn"), QStringLiteral("no")},
    };
    static const QSet<QString> known = [] {
        QSet<QString> codes;
        const char* const table =
            "af am ar arn as az ba be bg bn bo br bs ca co cs cy da de dsb dv el en es et eu fa fi "
            "fil fo fr fy ga gbz gl gsw gu ha he hi hr hu hy id ig ii is it iu ja ka kh kk kl kn "
            "ko "
            "kok ky lb lo lt lv mi mk ml mn moh mr ms mt ne nl no ns oc or pa pl ps pt qut quz rm "
            "ro "
            "ru rw sa sah se si sk sl sq sr sv sw syr ta te tg th tk tmz tn tr tt ug uk ur uz vi "
            "wen "
            "wo xh yo zh zu";
        for (const QString& code : QString::fromLatin1(table).split(u' '))
            codes.insert(code);
        return codes;
    }();
    // Keeps the part before the first '_', '-' or '.', so "pt_BR.UTF-8" gives "pt".
    QString language = localeName.section(u'_', 0, 0).section(u'-', 0, 0).section(u'.', 0, 0);
    language = language.toLower();
    // The special map renames a few languages to the codes the files use. A code outside the known
    // set gives an empty result.
    language = special.value(language, language);
    return known.contains(language) ? language : QString();
}

QString TLanguageManager::UserLanguageCode() {
    // Empty when the language of the system locale is not in the known set.
    return LanguageCodeOfLocale(QLocale::system().name());
}

void TLanguageManager::LoadLangConsts() const {
    for (const QString& id : LangConstIds())
        SetLangConst(id, LangText(id, LangConst(id)));
    // The formula engine's messages come from the section "FormulaEngine";
    // a key the language lacks, or leaves empty, keeps the English text.
    resetEngineMessages();
    for (int m = 0; m < int(EngineMessage::Count); ++m) {
        const QString key = engineMessageKey(EngineMessage(m));
        // The key is upper-cased and prefixed with the section, matching how ReadLanguageText
        // stored it.
        const QString text = fLangProps.value(QStringLiteral("FORMULAENGINE.") + key.toUpper());
        if (!text.isEmpty()) setEngineMessage(key, text);
    }
}
