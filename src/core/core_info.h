#pragma once

#include <QString>

// The program's version and copyright notice, compiled in from the build.
QString vexalVersion();
QString vexalCopyright();

// The program's name as its windows and dialogs show it.
QString applicationTitle();
