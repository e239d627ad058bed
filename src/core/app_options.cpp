/*
 * Defines the process-wide options object and its four string lists.
 */
#include "core/app_options.h"

TAppOptions AppOptions;
QStringList RecentFiles;
QStringList DefaultUsedFiles;
QStringList IgnoreList;
QStringList LibraryFiles;
