/*
 * Keeps a tab-separated list of the files the program downloaded into the user's library, so a
 * later refresh can tell a file still as downloaded from one changed since or of other origin.
 * recordDownload reads every record, drops any for the same relative path (compared without case),
 * appends the new one and rewrites the whole file. findUnchangedDownload finds the path's record
 * and also needs an equal size and SHA-256 digest. A record file that is not a plain file, or is
 * over 1 MB, is neither read nor replaced.
 */
#include "core/money/download_record.h"

#include "core/settings/app_options.h"
#include "core/settings/library_files.h"
#include "engine/file_utils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

// A record file far larger than any library's is not ours and is not read.
constexpr qint64 maxRecordFileSize = 1024 * 1024;

// A record file that is there but not one this program can take in whole:
// not a plain file, or far larger than any library's. It is neither read
// nor replaced.
bool recordFileIsForeign() {
    const QString file = downloadRecordFile();
    // QFileInfo::exists follows a link, so a dangling link reports false; isSymLink still counts
    // it as present.
    const QFileInfo info(file);
    return (info.exists() || info.isSymLink()) &&
           (!isPlainFile(file) || info.size() > maxRecordFileSize);
}

std::vector<TDownloadRecord> readRecords() {
    std::vector<TDownloadRecord> records;
    const QString file = downloadRecordFile();
    if (!isPlainFile(file) || recordFileIsForeign()) return records;
    for (const QString& line : readLibraryTextLines(file, true)) {
        // Records written before the address read was kept have five fields.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 5 && fields.size() != 6) continue;
        TDownloadRecord record{fields[0],
                               fields[1],
                               QDateTime::fromString(fields[2], Qt::ISODate),
                               fields[3].toLongLong(),
                               fields[4],
                               fields.size() == 6 ? fields[5] : fields[1]};
        // Lines with no file or an unparsable time are dropped here, and so vanish at the next
        // write.
        if (!record.File.isEmpty() && record.Time.isValid()) records.push_back(record);
    }
    return records;
}

bool writeRecords(const std::vector<TDownloadRecord>& records) {
    QString text;
    for (const TDownloadRecord& r : records)
        text +=
            QStringList{r.File,   r.Address, r.Time.toString(Qt::ISODate), QString::number(r.Size),
                        r.Digest, r.ReadFrom}
                .join(QLatin1Char('\t')) +
            QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    // A text past the limit is not written, since the file would then count as foreign and never
    // be read again.
    return bytes.size() <= maxRecordFileSize && writeFileReplacingLink(downloadRecordFile(), bytes);
}

QString digestOf(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString relativeToLibrary(const QString& path) {
    // A path outside the library comes out as "../…", which still serves as a key.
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
        if (r.File.compare(file, Qt::CaseInsensitive) != 0) continue;
        // The digest is computed only once the sizes agree, because || stops at the first true
        // test.
        if (r.Size != info.size() || r.Digest != digestOf(path)) return false;
        record = r;
        return true;
    }
    return false;
}

bool recordDownload(const QString& path, const QString& address, const QDateTime& time,
                    const QString& readFrom) {
    if (recordFileIsForeign()) return false;
    const QFileInfo info(path);
    const QString file = relativeToLibrary(path);
    std::vector<TDownloadRecord> records = readRecords();
    std::erase_if(records, [&file](const TDownloadRecord& r) {
        return r.File.compare(file, Qt::CaseInsensitive) == 0;
    });
    records.push_back({file, address,
                       (time.isValid() ? time : QDateTime::currentDateTime()).toUTC(), info.size(),
                       digestOf(path), readFrom.isEmpty() ? address : readFrom});
    return writeRecords(records);
}
