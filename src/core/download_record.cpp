/*
 * Keeps a tab-separated record of files the program downloaded into the user's library folder, and
 * answers whether such a file is still as it was downloaded. Every query and update rereads the
 * whole record file. recordDownload drops any entry with the same relative name, ignoring case,
 * appends the new one and rewrites the file. findUnchangedDownload accepts an entry only when both
 * the size and the SHA-256 digest match the file now on disk.
 */
#include "core/download_record.h"

#include "core/app_options.h"
#include "core/library_files.h"
#include "engine/file_utils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

// A record file far larger than any library's is not ours and is not read.
constexpr qint64 maxRecordFileSize = 1024 * 1024;

std::vector<TDownloadRecord> readRecords() {
    std::vector<TDownloadRecord> records;
    const QString file = downloadRecordFile();
    // A missing record file, a link or an oversized file yields no records, so no file then counts
    // as downloaded.
    if (!isPlainFile(file) || QFileInfo(file).size() > maxRecordFileSize) return records;
    for (const QString& line : readLibraryTextLines(file, true)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Lines with other than five fields are skipped, and so are entries without a file name or
        // with an unreadable time.
        if (fields.size() != 5) continue;
        TDownloadRecord record{fields[0], fields[1], QDateTime::fromString(fields[2], Qt::ISODate),
                               fields[3].toLongLong(), fields[4]};
        if (!record.File.isEmpty() && record.Time.isValid()) records.push_back(record);
    }
    return records;
}

void writeRecords(const std::vector<TDownloadRecord>& records) {
    QString text;
    for (const TDownloadRecord& r : records)
        text += QStringList{r.File, r.Address, r.Time.toString(Qt::ISODate),
                            QString::number(r.Size), r.Digest}
                    .join(QLatin1Char('\t')) +
                QLatin1Char('\n');
    // The whole record is rewritten on each update, never appended to.
    writeFileReplacingLink(downloadRecordFile(), text.toUtf8());
}

QString digestOf(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Empty when the file cannot be opened or read to its end.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString relativeToLibrary(const QString& path) {
    // Entries are keyed by this folder-relative form, so the same file reached by a different
    // absolute spelling still matches.
    return QDir(userLibraryFolder()).relativeFilePath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString downloadRecordFile() {
    return userLibraryFolder() + QStringLiteral("__downloads.lst");
}

bool findUnchangedDownload(const QString& path, TDownloadRecord& record) {
    const QFileInfo info(path);
    if (!isPlainFile(path)) return false;
    const QString file = relativeToLibrary(path);
    for (const TDownloadRecord& r : readRecords()) {
        // Only the first entry with the same name, ignoring case, is considered; recordDownload
        // keeps a single entry per name.
        if (r.File.compare(file, Qt::CaseInsensitive) != 0) continue;
        // The size is compared first, so the digest, which reads the whole file, is computed only
        // when the sizes agree.
        if (r.Size != info.size() || r.Digest != digestOf(path)) return false;
        record = r;
        return true;
    }
    return false;
}

void recordDownload(const QString& path, const QString& address, const QDateTime& time) {
    const QFileInfo info(path);
    const QString file = relativeToLibrary(path);
    std::vector<TDownloadRecord> records = readRecords();
    // Removing before appending moves a re-downloaded file's entry to the end instead of
    // duplicating it.
    std::erase_if(records, [&file](const TDownloadRecord& r) {
        return r.File.compare(file, Qt::CaseInsensitive) == 0;
    });
    // An invalid time stands for now, and every time is stored in UTC.
    records.push_back({file, address,
                       (time.isValid() ? time : QDateTime::currentDateTime()).toUTC(), info.size(),
                       digestOf(path)});
    writeRecords(records);
}
