// User constants and the engine's language texts.
#include "engine/engine_errors.h"
#include "engine/engine_messages.h"
#include "engine/formula_engine.h"

#include <QFile>
#include <QStringDecoder>

namespace {} // namespace

int TFormulaEngine::findConstantIndex(const QString& name, bool caseSensitive) const {
    // Looks up the stored key form: the name as given for case-sensitive constants, its upper case
    // otherwise; -1 when absent.
    return constIndex.value(caseSensitive ? name : name.toUpper(), -1);
}

// The constant an identifier stands for: a case-sensitive one matches the
// identifier exactly, a case-insensitive one its upper-case form. An exact
// match wins, so "cup" can name one thing and "CUP" another. Stored names
// are unique, so two hash look-ups decide.
int TFormulaEngine::findConstant(const QString& ident, const QString& upper) const {
    auto exact = constIndex.constFind(ident);
    if (exact != constIndex.constEnd() && fconsts[size_t(*exact)].caseSensitive) return *exact;
    auto folded = constIndex.constFind(upper);
    if (folded != constIndex.constEnd() && !fconsts[size_t(*folded)].caseSensitive) return *folded;
    return -1;
}

void TFormulaEngine::AddUserConstant(const QString& name, const QString& value, bool test,
                                     bool ACaseSensitive) {
    const QString key = ACaseSensitive ? name : name.toUpper();
    int i = findConstantIndex(name, ACaseSensitive);
    if (i >= 0) {
        // In program mode (fexsyntax), a redefinition replaces the old constant in place and keeps
        // its index. Otherwise, or in a test, it throws.
        if (!fexsyntax || test)
            throw FormulaException(alreadyDefined(EngineMessage::Constant, name));
        fconsts[size_t(i)] = {key, value, ACaseSensitive};
        return;
    }
    // A test only checks the name and adds nothing.
    if (test) return;
    // The index is the position push_back is about to fill, so constIndex and fconsts stay in
    // step.
    constIndex.insert(key, int(fconsts.size()));
    fconsts.push_back({key, value, ACaseSensitive});
}

void TFormulaEngine::ModifyUserConstant(const QString& name, const QString& value,
                                        bool ACaseSensitive) {
    int i = findConstantIndex(name, ACaseSensitive);
    // Unknown names are ignored, and the stored case flag is kept.
    if (i >= 0) fconsts[size_t(i)].value = value;
}

void TFormulaEngine::LoadLang(const QString& lngfile) {
    QFile f(lngfile);
    flocalstrings.clear();
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray bytes = f.readAll();
        // The encoding comes from a byte-order mark when there is one, else UTF-8.
        auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
        QString text = QStringDecoder(encoding).decode(bytes);
        bool inSection = false;
        for (QStringView line : QStringView(text).split(u'\n')) {
            line = line.trimmed();
            if (line.startsWith(u'[')) {
                // Only lines inside a [FormulaEngine] section are kept; any other section header
                // ends it.
                inSection = line.compare(u"[FormulaEngine]", Qt::CaseInsensitive) == 0;
                continue;
            }
            // Lines that begin with ";" are comments, and lines without "=" are skipped.
            if (inSection && line.contains(u'=') && !line.startsWith(u';'))
                flocalstrings.append(line.toString());
        }
    }
    // The messages are reset before the file is applied, so a key missing from the new file falls
    // back to English instead of keeping the previous language. The table is process-wide, so
    // every engine sees the change.
    resetEngineMessages();
    for (int m = 0; m < int(EngineMessage::Count); ++m) {
        QString key = engineMessageKey(EngineMessage(m));
        QString value = GetLocalString(key, QString());
        // An empty value keeps the default.
        if (!value.isEmpty()) setEngineMessage(key, value);
    }
    // The host callback runs after the messages are set.
    if (floadlang) floadlang();
}

QString TFormulaEngine::GetLocalString(const QString& name, const QString& defvalue) const {
    for (const QString& line : flocalstrings) {
        qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first line whose part before "=" equals the name, without regard to case, wins;
        // spaces around "=" are not trimmed.
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            QString value = line.mid(eq + 1);
            // A line such as "cSyntaxError=" gives defvalue.
            return value.isEmpty() ? defvalue : value;
        }
    }
    return defvalue;
}

void TFormulaEngine::SetLocalString(const QString& name, const QString& value) {
    // This changes the shared message table, not flocalstrings, so GetLocalString does not see the
    // new value.
    setEngineMessage(name, value);
}
