#pragma once

#include "core/base/file_result.h"

#include <QString>

class IniFile;

// The settings of a program of Vexal with everything they select: AppOptions
// and its lists, the skin, the path of curl, the unit and currency libraries,
// and the counts of the library entries used (kept in the same file).

// The first form takes the running program; the second a given program path
// (the folders are derived from it) and, when not empty, a given settings
// file instead of the one in FolderConfig.
void LoadAppOptions();
void LoadAppOptions(const QString& programFile, const QString& settingsFile = QString());
// The same for a program that only reads, such as the command-line
// calculator: the keys of overrides replace those of the settings file, and
// nothing in the program's folders is changed.
void loadReadOnlyAppOptions(const QString& programFile, const QString& settingsFile,
                            const IniFile& overrides);
// Writes SettingsFile atomically. A failure leaves the file as it was and
// says why (the folder could not be made, the file not written).
[[nodiscard]] FileResult SaveAppOptions();
