// Hostile and oversized files load without a crash and with memory in
// proportion to their size.
#include "core/calc/document.h"
#include "qt_print.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// ru_maxrss is the process's peak resident size, in kilobytes on Linux. It never falls, so a
// difference shows how far a load raised the peak.
long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts the characters in all sheets, showing how much of a file came through as text.
qsizetype totalChars(const TVDocument& doc) {
    qsizetype chars = 0;
    for (int i = 0; i < doc.SheetsCount(); ++i)
        for (const QString& line : doc.GetSheet(i)->lines())
            chars += line.size();
    return chars;
}

class BadInput : public testing::Test {
protected:
    QString path(const QString& name) const { return FDir.filePath(name); }

    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // The full path is returned for LoadFromFile.
    QString writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir FDir;
};

// Runs first in this program, so the peak it measures is its own.
TEST_F(BadInput, FiftyMegabytesOfRandomBytes) {
    // 50 chunks of one megabyte each. The fixed seed writes the same bytes every run, and each
    // fillRange call fills a whole chunk as 262144 32-bit words.
    constexpr qsizetype megabyte = 1024 * 1024;
    constexpr qsizetype size = 50 * megabyte;
    QFile file(path("random.vxlx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QRandomGenerator random(20240501);
    QByteArray chunk(megabyte, '\0');
    for (qsizetype written = 0; written < size; written += chunk.size()) {
        random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        file.write(chunk);
    }
    file.close();

    const long before = peakMemoryKb();
    TVDocument doc;
    EXPECT_TRUE(doc.LoadFromFile(file.fileName()));
    const long grownKb = peakMemoryKb() - before;
    EXPECT_GE(doc.SheetsCount(), 1);
    // More than a quarter of the 50 MB must remain as characters, so the random bytes are not
    // simply dropped.
    EXPECT_GT(totalChars(doc), size / 4);
    // Bytes, decoded text and lines are each about the file's size or twice it.
    EXPECT_LT(grownKb, 8 * size / 1024);
}

TEST_F(BadInput, NulBytesAreKeptAsCharacters) {
    TVDocument doc;
    EXPECT_TRUE(
        doc.LoadFromFile(writeBytes("nul.vxlx", QByteArray("[s]\r\na\0b\r\n\0\r\nend\r\n", 18))));
    ASSERT_EQ(doc.SheetsCount(), 1);
    const QStringList expected = {QString("a") + QChar(0) + "b", QString(QChar(0)), "end"};
    EXPECT_EQ(doc.GetSheet(0)->lines(), expected);

    // Saving and loading again must keep the NULs inside the lines.
    ASSERT_TRUE(doc.SaveToFile(path("nul-out.vxlx")));
    TVDocument back;
    EXPECT_TRUE(back.LoadFromFile(path("nul-out.vxlx")));
    EXPECT_EQ(back.GetSheet(0)->lines(), expected);
}

TEST_F(BadInput, ShortAndBrokenFiles) {
    // Partial byte-order marks, lone brackets, bare carriage returns, only NULs and 100000 '['
    // characters. Each must load and leave at least one sheet.
    const QByteArray inputs[] = {
        QByteArray(1, '\xFF'),   QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF\x00"),
        QByteArray("\xEF\xBB"),  QByteArray("["),        QByteArray("]"),
        QByteArray("[~"),        QByteArray("\r\r\r"),   QByteArray(4096, '\0'),
        QByteArray(100000, '['),
    };
    for (const QByteArray& bytes : inputs) {
        TVDocument doc;
        EXPECT_TRUE(doc.LoadFromFile(writeBytes("short.vxlx", bytes)));
        // The first eight bytes, in hex, name the input that failed.
        EXPECT_GE(doc.SheetsCount(), 1) << bytes.left(8).toHex().constData();
    }
}

TEST_F(BadInput, HundredThousandSheetsWithOptions) {
    constexpr int sheets = 100000;
    // The "[~]" section holds the options: activeSheet, and a hidden flag for each odd sheet
    // number from 1 to 99999, which makes 50000 hidden sheets. Then come 100000 "[S<n>]" sections,
    // each with one line.
    QByteArray bytes = "[~]\r\nactiveSheet=99999\r\n";
    for (int i = 1; i <= sheets; i += 2)
        bytes += "sheet" + QByteArray::number(i) + ".hidden=1\r\n";
    for (int i = 1; i <= sheets; ++i)
        bytes += "\r\n[S" + QByteArray::number(i) + "]\r\nx = " + QByteArray::number(i) + "\r\n";
    TVDocument doc;
    EXPECT_TRUE(doc.LoadFromFile(writeBytes("sheets.vxlx", bytes)));
    ASSERT_EQ(doc.SheetsCount(), sheets);
    EXPECT_EQ(doc.HiddenSheetsCount(), sheets / 2);
    EXPECT_EQ(doc.ActiveSheetIndex(), 99999);
    EXPECT_EQ(doc.sheetName(sheets - 1), "S100000");
    EXPECT_EQ(doc.GetSheet(sheets - 1)->lines(), QStringList({"x = 100000"}));

    // The round trip must keep the count and the flags. Sheet number 99999 was marked hidden, and
    // it is at index 99998, sheets - 2.
    ASSERT_TRUE(doc.SaveToFile(path("sheets-out.vxlx")));
    TVDocument back;
    EXPECT_TRUE(back.LoadFromFile(path("sheets-out.vxlx")));
    EXPECT_EQ(back.SheetsCount(), sheets);
    EXPECT_TRUE(back.GetSheet(sheets - 2)->HiddenFlag);
}

// Writes 100000 lines to one sheet, saves the file and loads it again. Every line must come back
// in order and unchanged.
TEST_F(BadInput, HundredThousandLinesInOneSheet) {
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << QStringLiteral("line %1 = %1 * 2").arg(i);
    TVDocument doc;
    doc.GetSheet(0)->setLines(lines);
    ASSERT_TRUE(doc.SaveToFile(path("lines.vxlx")));
    TVDocument back;
    EXPECT_TRUE(back.LoadFromFile(path("lines.vxlx")));
    EXPECT_EQ(back.GetSheet(0)->lines(), lines);
}

} // namespace
