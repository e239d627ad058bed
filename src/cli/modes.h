#pragma once

#include <QStringList>
#include <QTextStream>

// Each mode of vexal-calc takes the arguments after its switch and returns the
// exit status.
int runEngineMode(const QStringList& args, QTextStream& out, QTextStream& err);
int runDumpMode(const QStringList& args, QTextStream& out, QTextStream& err);
// The document calculator takes all arguments.
int runCalcMode(const QStringList& args, QTextStream& out, QTextStream& err);
