#pragma once

#include "engine/ini_file.h"

#include <QDate>
#include <QString>
#include <QStringList>

enum class CalcOutputFormat { Text, Json, Csv };

// The command line of the document calculator.
struct CalcOptions {
    QString inputFile; // "-" for standard input; empty with expression lines
    QStringList lines; // -e lines, calculated as one sheet
    CalcOutputFormat format = CalcOutputFormat::Text;
    IniFile overrides;        // --set section.key=value
    QString settingsFile;     // --ini
    QString dataFolder;       // --data
    QDate today;              // --today; invalid for the clock's
    bool offline = false;     // --offline
    bool strict = false;      // --strict
    bool updateRates = false; // --update-rates: fetch the latest rates first
    QStringList allowedHosts; // --allow-host, once per host
    QString exportFile;       // --export: every sheet, or the one of --sheet, into a file
    QString printFile;        // --print: the printed page (.html) or its PDF (.pdf)
    QString sheetName;        // --sheet
    int explainLine = 0;      // --explain: the line (from 1) whose inputs and dependents are shown
};

// Reads the arguments; false with a one-line reason for a bad option.
bool parseCalcOptions(const QStringList& args, CalcOptions& options, QString& error);

// The usage lines of the calculator's options.
QString calcOptionsUsage();
