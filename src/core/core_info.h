#pragma once

#include <QString>

// The program's version and copyright notice, compiled in from the build.
QString vexalVersion();
QString vexalCopyright();
