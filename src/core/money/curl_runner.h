#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class QUrl;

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
// every 100 ms meanwhile. The program runs in a process group of its own and
// dies with this process, however this process ends. Its standard output
// is written to output when one is given, else dropped. While it runs,
// keepGoing (when given) is asked at every step; when it answers false, or
// the programs are cancelled, the program is killed and the exit code is -1.
// False when it cannot be started; otherwise true, with its exit code (-1
// when it crashed or was stopped).
bool RunAndWait(const QString& program, int& exitCode, const QStringList& arguments,
                const QString& folder = QString(), const std::function<bool()>& keepGoing = nullptr,
                QIODevice* output = nullptr);

// Kills every program RunAndWait is waiting for, and makes every later call
// fail at once: the window is closing and the program about to exit.
void cancelRunningPrograms();
bool runningProgramsCancelled();
// Lets programs run again: a new window starts.
void resumeRunningPrograms();

// The longest a whole transfer may take, in seconds, whatever a caller asks;
// a test lowers it to see the limit work.
constexpr int defaultMaxTransferSeconds = 30;
void setMaxTransferSeconds(int seconds);
// The connection timeout of a caller that gives none, in seconds.
constexpr int defaultConnectSeconds = 5;

// Downloads address into outputFile with curl. maxTime and connectTimeout
// are in seconds, 0 for the defaults (the whole transfer, redirections
// included, never takes longer than the maximum above); options go before
// the address ("-f" makes an HTTP error status a failure). A transfer that
// grows past maxBytes is stopped and fails. curl's own configuration files
// are not read. True only when curl ended with exit code 0 and outputFile
// exists. A failed download leaves an existing outputFile as it was; a
// successful one replaces the file, or a link in its place, never the
// link's target. An address that starts with "-" or holds a control
// character is refused. keepGoing, when given, is asked every 100 ms; false
// stops the transfer, which then fails.
//
// Redirections are followed one at a time, at most five, each only to a web
// or FTP address that mayFollow accepts; without mayFollow only to the host
// of address. A redirection anywhere else fails the download. addressRead,
// when given, receives the address the content was read from at last.
//
// RunAndWait and RunCurl may run on a thread other than the window's: such
// a call never processes the window's events, and cancelRunningPrograms
// stops it too.
bool RunCurl(const QString& address, const QString& outputFile, const QStringList& options,
             int maxTime, int connectTimeout, qint64 maxBytes,
             const std::function<bool()>& keepGoing = nullptr,
             const std::function<bool(const QUrl&)>& mayFollow = nullptr,
             QString* addressRead = nullptr);

// True when both addresses name one host (by name, without regard to case;
// the port and the scheme may differ).
bool sameHost(const QUrl& a, const QUrl& b);
