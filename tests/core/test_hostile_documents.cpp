// Document files that no writer of ours makes: huge lines, a million lines,
// broken encodings, an options section alone. Each loads into a usable
// document and saves back without a fault.
#include "core/calc/document.h"
#include "qt_print.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test writes raw bytes into its own temporary folder, loads them and, where it saves,
// reloads the saved file to compare.
class HostileDocument : public testing::Test {
protected:
    // The QFile closes when it goes out of scope at the return, so the bytes are flushed before
    // the caller loads the path; EXPECT is used because gtest's ASSERT needs a void function.
    QString writeBytes(const QByteArray& bytes, const QString& name = "in.vxlx") const {
        QFile file(FDir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    // Saves the document and loads the file again.
    void saveAndLoad(const TVDocument& doc, TVDocument& back, QByteArray* bytes = nullptr) const {
        // ASSERT here returns from this helper only, not from the calling test; each call
        // overwrites out.vxlx.
        const QString path = FDir.filePath("out.vxlx");
        ASSERT_TRUE(doc.SaveToFile(path));
        EXPECT_TRUE(back.LoadFromFile(path));
        if (bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            *bytes = file.readAll();
        }
    }

    QTemporaryDir FDir;
};

// Writes each UTF-16 code unit as two bytes without a byte order mark, so unpaired surrogates
// reach the file unchanged.
QByteArray utf16(const QString& text, bool bigEndian) {
    QByteArray bytes;
    for (QChar ch : text) {
        const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

TEST_F(HostileDocument, TenMegabyteLine) {
    // 5 + 10,485,760 + 1 = 10,485,766 ASCII bytes, so the loaded line's QString length equals the
    // byte count.
    const QByteArray line = QByteArray("x = 1").append(10 * 1024 * 1024, '+').append('1');
    TVDocument doc;
    // "[s]" names the sheet and is not one of its lines, so the sheet holds the two lines after
    // it.
    EXPECT_TRUE(doc.LoadFromFile(writeBytes("[s]\r\n" + line + "\r\nend")));
    ASSERT_EQ(doc.SheetsCount(), 1);
    ASSERT_EQ(doc.GetSheet(0)->lines().size(), 2);
    EXPECT_EQ(doc.GetSheet(0)->lines()[0].size(), line.size());
    EXPECT_EQ(doc.GetSheet(0)->lines()[1], "end");

    TVDocument back;
    saveAndLoad(doc, back);
    EXPECT_EQ(back.GetSheet(0)->lines(), doc.GetSheet(0)->lines());
}

TEST_F(HostileDocument, MillionLinesWithEveryKindOfLineBreak) {
    constexpr int count = 1000000;
    // The breaks rotate by i % 3 and each is followed by 'v', so no lone \r meets a \n and the
    // count stays exactly one million.
    const char* breaks[] = {"\r\n", "\n", "\r"};
    QByteArray bytes;
    // 16 bytes per line exceed the longest line, "v999999 = 1" with CRLF, so the buffer never
    // grows.
    bytes.reserve(count * 16);
    for (int i = 0; i < count; ++i)
        bytes.append("v").append(QByteArray::number(i)).append(" = 1").append(breaks[i % 3]);
    TVDocument doc;
    EXPECT_TRUE(doc.LoadFromFile(writeBytes(bytes)));
    ASSERT_EQ(doc.SheetsCount(), 1);
    const QStringList& lines = doc.GetSheet(0)->lines();
    ASSERT_EQ(lines.size(), count);
    EXPECT_EQ(lines[1], "v1 = 1");
    EXPECT_EQ(lines[count - 1], "v999999 = 1");

    TVDocument back;
    saveAndLoad(doc, back);
    EXPECT_EQ(back.GetSheet(0)->lines().size(), count);
}

// Unpaired surrogates and a cut last character: the lines around them keep
// their text, and the saved file is valid UTF-8 that loads the same way.
TEST_F(HostileDocument, InvalidUtf16WithByteOrderMark) {
    // Four lines: one ending in an unpaired high surrogate, one starting with an unpaired low one,
    // one of two high surrogates in a row, and "after", followed by one odd byte that leaves half
    // a code unit.
    const QString text = QString("[s]\r\nbefore ") + QChar(0xD800) + "\r\n" + QChar(0xDC00) +
                         " alone\r\n" + QChar(0xDBFF) + QChar(0xDBFF) + "\r\nafter";
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const QByteArray mark = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        TVDocument doc;
        EXPECT_TRUE(doc.LoadFromFile(writeBytes(mark + utf16(text, bigEndian) + "\x41")));
        ASSERT_EQ(doc.SheetsCount(), 1);
        EXPECT_EQ(doc.sheetName(0), "s");
        const QStringList lines = doc.GetSheet(0)->lines();
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[0].startsWith("before "));
        EXPECT_TRUE(lines[1].endsWith(" alone"));
        EXPECT_TRUE(lines[3].startsWith("after"));

        TVDocument back;
        QByteArray saved;
        saveAndLoad(doc, back, &saved);
        // The decoder's hasError() reports any invalid UTF-8 sequence in the saved bytes.
        QStringDecoder utf8(QStringConverter::Utf8);
        utf8.decode(saved);
        EXPECT_FALSE(utf8.hasError()) << "the saved file is valid UTF-8";
        EXPECT_EQ(back.GetSheet(0)->lines().size(), 4);
        EXPECT_EQ(back.GetSheet(0)->lines()[3], lines[3]);
    }
}

// Without a mark the bytes are UTF-8: a UTF-16 file reads as text with NUL
// characters, and its bracket lines are no headers.
TEST_F(HostileDocument, Utf16WithoutByteOrderMark) {
    // Without a mark every ASCII character is paired with a NUL byte, so no bracket line is
    // recognised: one unnamed sheet, with activeSheet=2 never applied.
    for (const bool bigEndian : {false, true}) {
        TVDocument doc;
        EXPECT_TRUE(doc.LoadFromFile(
            writeBytes(utf16("[~]\r\nactiveSheet=2\r\n[s]\r\nx = 1\r\n", bigEndian))));
        ASSERT_EQ(doc.SheetsCount(), 1) << bigEndian;
        EXPECT_EQ(doc.sheetName(0), "");
        EXPECT_EQ(doc.ActiveSheetIndex(), 0);
        EXPECT_TRUE(doc.GetSheet(0)->lines().join("").contains(QChar(0)));
    }
}

// Overlong forms, encoded surrogates and code points past U+10FFFF become
// replacement characters; none of them can turn into a bracket, a line
// break or a NUL.
TEST_F(HostileDocument, InvalidUtf8NeverBecomesStructure) {
    // The names say which character each overlong form would spell; decoded that way the line feed
    // would split the a-b line into four lines and the brackets would form headers.
    const QByteArray overlongOpen("\xC1\x9B"), overlongClose("\xE0\x81\x9D");
    const QByteArray overlongLf("\xC0\x8A"), overlongNul("\xC0\x80");
    const QByteArray bytes = "\xEF\xBB\xBF[s]\r\n" + overlongOpen + "x" + overlongClose + "\r\na" +
                             overlongLf + "b" + overlongNul + "\r\n\xED\xA0\x80\xF4\x90\x80\x80";
    TVDocument doc;
    EXPECT_TRUE(doc.LoadFromFile(writeBytes(bytes)));
    ASSERT_EQ(doc.SheetsCount(), 1);
    const QStringList lines = doc.GetSheet(0)->lines();
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QChar(0)) || line.contains('[') || line.contains(']'));
        for (QChar ch : line)
            EXPECT_FALSE(ch.isSurrogate()) << line.toStdString();
    }
    EXPECT_TRUE(lines[1].startsWith('a') && lines[1].contains('b'));
}

TEST_F(HostileDocument, OptionsSectionAlone) {
    // Lengths are given explicitly so the UTF-16 samples keep their NUL bytes; their marks make
    // them read as UTF-16.
    const QByteArray files[] = {
        "[~]",
        "[~]\r\n",
        "\xEF\xBB\xBF[~]\r\n\r\n\r\n",
        QByteArray("\xFF\xFE[\0~\0]\0", 8),
        QByteArray("\xFE\xFF\0[\0~\0]\0\r\0\n", 12),
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toHex().constData());
        TVDocument doc;
        // The active sheet and the total shown are set away from their defaults first, so the
        // checks below show that loading resets them.
        doc.SetActiveSheetIndex(3);
        doc.SetShowTotal(tiMedian);
        EXPECT_TRUE(doc.LoadFromFile(writeBytes(bytes)));
        ASSERT_EQ(doc.SheetsCount(), 1);
        EXPECT_EQ(doc.sheetName(0), "");
        EXPECT_TRUE(doc.GetSheet(0)->lines().isEmpty());
        EXPECT_EQ(doc.ActiveSheetIndex(), 0);
        EXPECT_EQ(doc.ShowTotal(), tiTotal);
        EXPECT_EQ(doc.RefDate(), 0);
    }
}

} // namespace
