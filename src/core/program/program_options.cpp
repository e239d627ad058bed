/*
 * Loads and saves the program's settings around AppOptions and adds the counts of library entries
 * used to the same settings file. After reading, loading also finds curl and loads the unit and
 * currency libraries. Only the writable load deletes retired samples; the read-only form leaves
 * the program's folders untouched.
 */
#include "core/program/program_options.h"

#include "core/library/library_use.h"
#include "core/money/curl_runner.h"
#include "core/money/currency_library.h"
#include "core/money/unit_library.h"
#include "core/settings/app_options.h"
#include "engine/ini_file.h"

namespace {

void loadProgramOptions(const QString& programFile, const QString& settingsFile,
                        const IniFile* overrides) {
    // The library-use counts are read from the same ini through the readSections callback, after
    // AppOptions and its lists.
    readAppOptions(programFile, settingsFile, overrides,
                   [](const IniFile& ini) { LibraryUse.read(ini); });
    // These steps run only once readAppOptions has filled AppOptions.
    InitCurlPath();
    LoadUnits();
    LoadCurrencies();
}

} // namespace

void LoadAppOptions() {
    LoadAppOptions(runningProgram());
}

void LoadAppOptions(const QString& programFile, const QString& settingsFile) {
    loadProgramOptions(programFile, settingsFile, nullptr);
    // Only the writable form deletes files; loadReadOnlyAppOptions skips this step.
    deleteRetiredSamples();
}

void loadReadOnlyAppOptions(const QString& programFile, const QString& settingsFile,
                            const IniFile& overrides) {
    loadProgramOptions(programFile, settingsFile, &overrides);
}

FileResult SaveAppOptions() {
    return writeAppOptions([](IniFile& ini) { LibraryUse.write(ini); });
}
