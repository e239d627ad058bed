#pragma once

#include <QDateTime>
#include <QString>

// The used files the program downloaded itself, kept in "__downloads.lst" in
// the user's library folder: for each file (relative to that folder) the
// address asked for, when it was downloaded, its size, a digest of its
// content and the address it was read from at last (after redirections). Only a file recorded here,
// and unchanged since, is ever refreshed from the network; a file of any other origin (the
// program's own, the user's, or one the user has edited) never is.
struct TDownloadRecord {
    QString File; // relative to the user's library folder
    QString Address;
    QDateTime Time;
    qint64 Size = 0;
    QString Digest; // SHA-256 of the content, hexadecimal
    QString ReadFrom;
};

// The record of the file at path, when the program downloaded it and the
// file has not changed since (same size and digest).
bool findUnchangedDownload(const QString& path, TDownloadRecord& record);

// Notes that path (inside the user's library folder) was downloaded from
// address (read from readFrom, when it differs), at time (now when
// invalid), replacing an earlier record of it. A record file that is not
// the program's own (not a plain file, or over 1 MB) is kept as it is and
// nothing is noted: false.
bool recordDownload(const QString& path, const QString& address, const QDateTime& time = {},
                    const QString& readFrom = {});

// The record file of the user's library folder.
QString downloadRecordFile();
