/*
 * Reads library text files as lines, and lists a folder's library files in load order, leaving out
 * ignored ones.
 */
#include "core/settings/library_files.h"

#include "core/settings/app_options.h"
#include "engine/file_utils.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Library files are small; anything larger is not one of ours.
constexpr qint64 maxLibraryFileSize = 16 * 1024 * 1024;

} // namespace

QStringList readLibraryTextLines(const QString& fileName, bool forceUtf8, bool* ok) {
    if (ok) *ok = false;
    QString text;
    // An oversized or unreadable file yields an empty list and leaves ok false.
    if (QFileInfo(fileName).size() > maxLibraryFileSize || !ReadTextFile(fileName, text, forceUtf8))
        return {};
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end leaves an empty last piece; dropping it keeps "a\nb\n" at two lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (ok) *ok = true;
    return lines;
}

QStringList libraryFilesToLoad(const QString& folder, const QString& ignorePrefix) {
    QStringList files;
    const QFileInfoList found =
        QDir(folder).entryInfoList({QStringLiteral("*.vxlc")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& info : found) {
        // The match is case-insensitive: prefix "units/" and file Metric.vxlc give "units/Metric".
        if (!IgnoreList.contains(ignorePrefix + info.completeBaseName(), Qt::CaseInsensitive))
            files.append(info.filePath());
    }
    // Sorted descending and case-insensitively, so "b.vxlc" comes before "A.vxlc".
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) > 0;
    });
    return files;
}
