/*
 * Reads a library text file as lines, and lists a folder's "*.vxlc" library files that are not on
 * IgnoreList. Text is decoded by its byte order mark when it has one, else as UTF-8 or in the
 * system encoding. The file list is sorted in reverse order of name, ignoring case.
 */
#include "core/library_files.h"

#include "core/app_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Library files are small; anything larger is not one of ours.
constexpr qint64 maxLibraryFileSize = 16 * 1024 * 1024;

QString decodeText(const QByteArray& bytes, bool forceUtf8) {
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        QString text = decoder(bytes);
        // A U+FEFF left at the start of the text would stick to the first line, so it is dropped.
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    QStringDecoder decoder(forceUtf8 ? QStringConverter::Utf8 : QStringConverter::System);
    return decoder(bytes);
}

} // namespace

QStringList readLibraryTextLines(const QString& fileName, bool forceUtf8, bool* ok) {
    if (ok) *ok = false;
    QFile file(fileName);
    // A file larger than 16 MiB fails just as one that cannot be opened does.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxLibraryFileSize) return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {};
    QString text = decodeText(bytes, forceUtf8);
    // Windows line ends become "\n"; a lone "\r" stays in its line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end adds no empty line: "a\nb\n" gives two lines, and an empty file gives no
    // lines with ok set.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (ok) *ok = true;
    return lines;
}

QStringList libraryFilesToLoad(const QString& folder, const QString& ignorePrefix) {
    QStringList files;
    const QFileInfoList found =
        QDir(folder).entryInfoList({QStringLiteral("*.vxlc")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& info : found) {
        // The ignore entry is the prefix plus the name before the last dot, compared without
        // regard to case.
        if (!IgnoreList.contains(ignorePrefix + info.completeBaseName(), Qt::CaseInsensitive))
            files.append(info.filePath());
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        // Sorted in descending order, Z before A, ignoring case.
        return QString::compare(a, b, Qt::CaseInsensitive) > 0;
    });
    return files;
}
