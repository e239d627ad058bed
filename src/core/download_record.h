#pragma once

#include <QDateTime>
#include <QString>

// The used files the program downloaded itself, kept in "__downloads.lst" in
// the user's library folder (where they are downloaded to): for each file
// (relative to that folder) the
// address it came from, when it was downloaded, its size and a digest of
// its content. Only a file recorded here, and unchanged since, is ever
// refreshed from the network; a file of any other origin (the program's
// own, the user's, or one the user has edited) never is.
struct TDownloadRecord {
    QString File; // relative to the user's library folder
    QString Address;
    QDateTime Time;
    qint64 Size = 0;
    QString Digest; // SHA-256 of the content, hexadecimal
};

// The record of the file at path, when the program downloaded it and the
// file has not changed since (same size and digest).
bool findUnchangedDownload(const QString& path, TDownloadRecord& record);

// Notes that path (inside the user's library folder) was downloaded from
// address, at time (now when invalid), replacing an earlier record of it.
void recordDownload(const QString& path, const QString& address, const QDateTime& time = {});

// The record file of the user's library folder.
QString downloadRecordFile();
