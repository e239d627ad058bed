#pragma once

#include <QString>
#include <QStringList>

// The curl program used for every download: extras/curl/curl beside the
// program when it is there (InitCurlPath), else "curl" found on PATH. Empty
// means downloads are off.
extern QString CurlPath;

// Points CurlPath at extras/curl/curl in AppOptions.FolderExtras when that is
// an executable, else at "curl".
void InitCurlPath();

// True when CurlPath names a program that exists: a path to an executable
// file, or a bare name found on PATH.
bool CurlAvailable();

// Starts program with the argument list (never through a shell), in folder
// when one is given, and waits for its end, calling host().processEvents()
// every 100 ms meanwhile. False when it cannot be started; otherwise true,
// with its exit code (-1 when it crashed).
bool RunAndWait(const QString& program, int& exitCode, const QStringList& arguments,
                const QString& folder = QString());

// Downloads address into outputFile with curl, following redirections.
// maxTime and connectTimeout are in seconds, 0 for none; options go before
// the address ("-f" makes an HTTP error status a failure). True only when
// curl ended with exit code 0 and outputFile exists. A failed download
// leaves an existing outputFile as it was. An address that starts with "-"
// or holds a control character is refused.
bool RunCurl(const QString& address, const QString& outputFile, const QStringList& options,
             int maxTime, int connectTimeout);
