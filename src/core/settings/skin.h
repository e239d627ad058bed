#pragma once

#include "core/settings/app_options.h"

#include <QString>
#include <QStringList>

// The built-in dark scheme, with an empty name.
void SetDefaultSkin(TAppSkin& skin);
// Reads a .skin file over the built-in scheme: [skin], [syntax], [chart] and
// [print] keys, colours as web colours. A missing file keeps the built-in scheme
// with an empty name; a malformed colour keeps that key's default.
void LoadSkin(TAppSkin& skin, const QString& fileName);
// The built-in scheme for an empty name, else FolderSkins + name + ".skin".
void SelectSkin(TAppSkin& skin, const QString& name);
// The same for the current scheme AppOptions.Skin.
void SelectSkin(const QString& name);
// Fills the list with the names of the .skin files in FolderSkins.
void ListSkins(QStringList& list);
