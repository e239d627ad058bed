#pragma once

#include <QString>

// The program's version and copyright notice, compiled in from the build.
QString vexalVersion();
QString vexalCopyright();
// The licence the program is under, and the version of the chart library
// the chart pages load.
QString vexalLicense();
QString chartLibraryVersion();

// The program's name as its windows and dialogs show it.
QString applicationTitle();
