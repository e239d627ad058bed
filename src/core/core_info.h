#pragma once

#include <QString>

// The program's version, compiled in from the build.
QString vexalVersion();
