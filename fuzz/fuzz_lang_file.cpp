// A language file on arbitrary bytes: the reader loads it beside a shipped
// file without a fault, every text it keeps answers its own key, and every
// message it translates comes back without a hang, whatever the patterns.
#include "core/lang/lang_manager.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString file = scratchPath(QStringLiteral("Langs/fuzzed.zz.lngu"));
    static const bool made = QDir().mkpath(QFileInfo(file).path());
    require(made, "the language folder exists");
    writeScratch(file, data, size);
    TLanguageManager manager;
    manager.SetFolder(QFileInfo(file).path());
    manager.SetLanguageCode(QStringLiteral("zz"));
    require(manager.LanguageCode() == QStringLiteral("zz"), "a user file alone is a language");
    for (auto it = manager.Constants().begin(); it != manager.Constants().end(); ++it)
        require(manager.LangText(it.key(), QString()) == it.value(), "a constant answers its key");
    const QString message = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                              qsizetype(std::min<std::size_t>(size, 200)));
    manager.LangMess(message);
    for (const QString& pattern : manager.MessagePatterns())
        manager.LangMess(pattern);
    QStringList languages;
    manager.GetAvailableLanguages(languages);
    require(languages.size() <= 1, "one code is listed once");
    return 0;
}
