#pragma once

#include "core/settings/app_options.h"

#include <QString>
#include <QStringList>

class IniFile;

// The mapping between the options record and the keys of vexal.ini.

// Reads every stored field, keeping the field's current value for a key
// that is missing or unusable. The skin is returned by name only.
void readSettings(const IniFile& ini, TAppOptions& options, QString& skinName);
// Writes every stored field; a new file gets the sections [settings],
// [viewing], [misc] and [charts] in that order.
void writeSettings(IniFile& ini, const TAppOptions& options);

// [recent] (trimmed, expanded, files that no longer exist dropped), [uses]
// and [ignore] (as stored; the ignore list sorted without duplicates).
void readSettingLists(const IniFile& ini, const QString& programFile, QStringList& recent,
                      QStringList& uses, QStringList& ignore);
// Rewrites the three list sections; [recent] keeps the 16 most recent
// entries, relative to the program where possible.
void writeSettingLists(IniFile& ini, const QString& programFile, const QStringList& recent,
                       const QStringList& uses, const QStringList& ignore);

// The most recent files written back to the settings.
constexpr int maxStoredRecentFiles = 16;
