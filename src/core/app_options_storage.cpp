#include "core/app_options.h"

// The process-wide options and lists; LoadAppOptions fills them.
TAppOptions AppOptions;
QStringList RecentFiles, DefaultUsedFiles, IgnoreList, LibraryFiles;
