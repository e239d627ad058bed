// vexal.ini on arbitrary bytes: the ini reader and the mapping to the
// options. Whatever a file holds, writing the options read from it and
// reading them again changes nothing, so the settings cannot drift from
// one run of the program to the next.
#include "core/settings/settings_file.h"
#include "engine/file_utils.h"
#include "engine/ini_file.h"
#include "fuzz_support.h"

namespace {

const QString programFile = QStringLiteral("/opt/vexal/vexal");

QString settingsText(const TAppOptions& options) {
    IniFile ini;
    writeSettings(ini, options);
    return ini.toText();
}

TAppOptions readOptions(const IniFile& ini) {
    TAppOptions options;
    options.AppExeFile = programFile;
    readSettings(ini, options, options.Skin.Name);
    return options;
}

QString listsWrittenBack(const IniFile& ini) {
    QStringList recent, uses, ignore;
    readSettingLists(ini, programFile, recent, uses, ignore);
    IniFile lists;
    writeSettingLists(lists, programFile, recent, uses, ignore);
    return lists.toText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString input = scratchPath(QStringLiteral("vexal.ini"));
    writeScratch(input, data, size);
    QString fileText;
    require(ReadTextFile(input, fileText, true), "an existing file reads");
    IniFile ini;
    ini.parse(fileText);

    const QString text = ini.toText();
    IniFile again;
    again.parse(text);
    require(again.toText() == text, "the ini text reads back as the same ini");

    // The program takes a settings file holding a NUL for a stray binary and
    // reads it as empty.
    if (fileText.contains(QChar(0))) return 0;
    const QString written = settingsText(readOptions(ini));
    IniFile writtenIni;
    writtenIni.parse(written);
    require(settingsText(readOptions(writtenIni)) == written,
            "written settings read back as the same settings");

    // Paths may change form once (made relative to the program, folders
    // gain their slash); after that the lists stay as they are.
    const QString listsText = listsWrittenBack(ini);
    IniFile listsIni;
    listsIni.parse(listsText);
    require(listsWrittenBack(listsIni) == listsText, "written lists read back as the same lists");
    return 0;
}
