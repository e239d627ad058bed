// The document file: an options section "[~]" followed by one section per
// sheet, "[name]" and its lines; UTF-8 with a byte-order mark and CR LF.
#include "core/base/iso_date.h"
#include "core/base/text_lines.h"
#include "core/calc/document.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QString optionsSectionName = QStringLiteral("~");
const QByteArray utf8Bom("\xEF\xBB\xBF");
const QByteArray utf16LeBom("\xFF\xFE");
const QByteArray utf16BeBom("\xFE\xFF");

// The text of a file: a byte-order mark selects UTF-8, UTF-16 LE or BE;
// unmarked bytes are UTF-8, with invalid sequences replaced rather than
// ending the text.
QString decodeDocumentBytes(QByteArrayView bytes) {
    auto encoding = QStringConverter::Utf8;
    if (bytes.startsWith(utf8Bom)) {
        bytes = bytes.sliced(utf8Bom.size());
    } else if (bytes.startsWith(utf16LeBom)) {
        encoding = QStringConverter::Utf16LE;
        bytes = bytes.sliced(utf16LeBom.size());
    } else if (bytes.startsWith(utf16BeBom)) {
        encoding = QStringConverter::Utf16BE;
        bytes = bytes.sliced(utf16BeBom.size());
    }
    // The mark is already gone: a second one is part of the text.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom |
                                         QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool isSectionHeader(QStringView line) {
    return line.size() >= 2 && line.front() == u'[' && line.back() == u']';
}

QString sheetOptionName(int number, const char* key) {
    return QStringLiteral("sheet%1.%2").arg(number).arg(QLatin1String(key)).toLower();
}

// Walks the lines of a document file and builds the document from them.
class DocumentFileReader {
public:
    explicit DocumentFileReader(TVDocument& doc) : FDoc(doc) {}

    void readLine(QStringView line);
    void finish();

private:
    void finishSheet(bool beforeHeader);
    void readOptionLine(QStringView line);
    void applyOptions();
    void applySheetOptions(int number, TVSheet& sheet) const;
    bool intOption(const QString& name, int& value) const;

    TVDocument& FDoc;
    TVSheet* FCurrent = nullptr;
    QStringList FCollected;
    bool FInOptions = false;
    bool FAnyHeader = false;
    bool FAnyOptionLine = false;
    // Lower-cased names; the first line of a name wins.
    QHash<QString, QString> FOptions;
    // The stored exchange rates, as written; counted whole however many.
    QList<std::pair<QString, QString>> FRateLines;
    qsizetype FRateLineCount = 0;
};

void DocumentFileReader::readLine(QStringView line) {
    const bool optionsHeader = line.size() == 3 && line.sliced(1, 1) == optionsSectionName;
    // The writer puts the options first, before any sheet. A "[~]" anywhere
    // else is a line of the sheet it stands in, as typed: no sheet can be
    // named "~".
    if (optionsHeader && (FAnyHeader || FCurrent)) {
        if (FCurrent) FCollected.append(line.toString());
        return;
    }
    if (isSectionHeader(line)) {
        finishSheet(true);
        const QString name = line.sliced(1, line.size() - 2).toString();
        FInOptions = optionsHeader;
        FAnyHeader = true;
        if (!FInOptions) {
            const int index = FDoc.AddSheet();
            FDoc.Sheets()[size_t(index)].Name = name;
            FCurrent = FDoc.GetSheet(index);
        }
    } else if (FCurrent) {
        FCollected.append(line.toString());
    } else if (FInOptions) {
        readOptionLine(line);
    } else {
        // Text before any header: a plain text file is one unnamed sheet.
        FCurrent = FDoc.GetSheet(FDoc.AddSheet());
        FCollected.append(line.toString());
    }
}

void DocumentFileReader::finishSheet(bool beforeHeader) {
    if (!FCurrent) return;
    // The writer puts an empty line before each header; it does not belong
    // to the sheet above. The last sheet ends at the end of the file and
    // keeps all its lines.
    if (beforeHeader && !FCollected.isEmpty() && FCollected.constLast().isEmpty())
        FCollected.removeLast();
    FCurrent->setLines(std::move(FCollected));
    FCollected = QStringList();
    FCurrent = nullptr;
}

void DocumentFileReader::readOptionLine(QStringView line) {
    FAnyOptionLine = true;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return;
    const QString name = line.left(eq).trimmed().toString().toLower();
    if (TVDocRates::isRateOption(name)) {
        // One past the limit is enough to refuse the whole set.
        if (++FRateLineCount <= maxStoredRates + 1)
            FRateLines.append({name, line.sliced(eq + 1).trimmed().toString()});
        return;
    }
    if (!FOptions.contains(name)) FOptions.insert(name, line.sliced(eq + 1).trimmed().toString());
}

bool DocumentFileReader::intOption(const QString& name, int& value) const {
    const auto it = FOptions.constFind(name);
    if (it == FOptions.constEnd()) return false;
    bool ok = false;
    const int read = it->toInt(&ok);
    if (ok) value = read;
    return ok;
}

void DocumentFileReader::applySheetOptions(int number, TVSheet& sheet) const {
    intOption(sheetOptionName(number, "selStart"), sheet.SelStart);
    intOption(sheetOptionName(number, "selLength"), sheet.SelLength);
    intOption(sheetOptionName(number, "topLine"), sheet.FirstVisibleLine);
    int flag = 0;
    if (intOption(sheetOptionName(number, "hidden"), flag)) sheet.HiddenFlag = flag != 0;
    // A plain-text sheet is the program's own view of one of its lists and
    // is never stored; a document that claims one is read as calculated.
}

void DocumentFileReader::applyOptions() {
    int active = 0;
    if (!intOption(QStringLiteral("activesheet"), active)) active = 0;
    FDoc.SetActiveSheetIndex(active);
    FDoc.SetRefDate(readIsoDate(FOptions.value(QStringLiteral("refdate")), 0));
    const TTotalIdent total = StrToTotalIdent(FOptions.value(QStringLiteral("showtotal")));
    FDoc.SetShowTotal(total == tiNone ? tiTotal : total);
    for (int i = 0; i < FDoc.SheetsCount(); ++i)
        applySheetOptions(i + 1, *FDoc.GetSheet(i));
    if (FRateLineCount == 0) return;
    QString error;
    FDoc.Rates().readOptions(FRateLines, error);
    FDoc.SetStoredRatesError(error);
}

void DocumentFileReader::finish() {
    finishSheet(false);
    if (FAnyOptionLine) applyOptions();
    if (FDoc.SheetsCount() == 0) FDoc.AddSheet();
}

void appendLine(QString& text, QStringView line) {
    text += line;
    text += QLatin1String("\r\n");
}

void appendSheetOptions(QString& text, int number, const TVSheet& sheet) {
    const auto option = [&](const char* key, int value) {
        if (value != 0)
            appendLine(
                text,
                QStringLiteral("sheet%1.%2=%3").arg(number).arg(QLatin1String(key)).arg(value));
    };
    option("selStart", sheet.SelStart);
    option("selLength", sheet.SelLength);
    option("topLine", sheet.FirstVisibleLine);
    option("hidden", sheet.HiddenFlag ? 1 : 0);
}

} // namespace

QString TVDocument::fileText() const {
    QString text;
    appendLine(text, u"[~]");
    // Plain-text sheets are not stored, so the active sheet's number counts
    // the stored sheets before it; a plain-text active sheet gives the
    // stored sheet that comes before it.
    int active = 0;
    for (int i = 0; i < FActiveSheetIndex && i < int(FSheets.size()); ++i)
        if (!FSheets[size_t(i)].Sheet->PlainText) ++active;
    if (active > 0 && FActiveSheetIndex < int(FSheets.size()) &&
        FSheets[size_t(FActiveSheetIndex)].Sheet->PlainText)
        --active;
    appendLine(text, QStringLiteral("activeSheet=%1").arg(active));
    appendLine(text, QStringLiteral("refDate=") + isoDateText(FRefDate));
    const QString total =
        size_t(FShowTotal) < TotalIdentNames.size() ? TotalIdentNames[FShowTotal] : QString();
    appendLine(text, QStringLiteral("showTotal=") + total);
    // Plain-text sheets are never written; the others are numbered without gaps.
    int number = 0;
    for (const TVSheetEntry& entry : FSheets)
        if (!entry.Sheet->PlainText) appendSheetOptions(text, ++number, *entry.Sheet);
    for (const QString& line : FRates.optionLines())
        appendLine(text, line);
    for (const TVSheetEntry& entry : FSheets) {
        if (entry.Sheet->PlainText) continue;
        appendLine(text, u"");
        // "[~]" is only ever the options section: a sheet of that name is
        // stored as "~ " so that its lines are not read as options.
        const QString name = entry.Name == optionsSectionName ? QStringLiteral("~ ") : entry.Name;
        appendLine(text, QString(u'[' + name + u']'));
        for (const QString& line : entry.Sheet->lines())
            appendLine(text, line);
    }
    return text;
}

bool TVDocument::SaveToFile(const QString& AFileName, QString* AErrorText) const {
    QSaveFile file(AFileName);
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = utf8Bom + fileText().toUtf8();
        if (file.write(bytes) == bytes.size() && file.commit()) return true;
    }
    if (AErrorText) *AErrorText = file.errorString();
    return false;
}

void TVDocument::loadFromText(QStringView text) {
    Clear(false);
    DocumentFileReader reader(*this);
    forEachTextLine(text, [&reader](QStringView line) { reader.readLine(line); });
    reader.finish();
}

void TVDocument::loadFromBytes(QByteArrayView bytes) {
    loadFromText(decodeDocumentBytes(bytes));
}

FileResult readDocumentFile(const QString& fileName, QByteArray& bytes) {
    bytes.clear();
    if (QFileInfo(fileName).isDir())
        return FileResult::failed(FileFailure::Folder, QStringLiteral("it is a folder"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failed(FileFailure::Unreadable, file.errorString());
    if (file.size() > maxDocumentFileSize)
        return FileResult::failed(
            FileFailure::TooLarge,
            QStringLiteral("larger than %1 MB").arg(maxDocumentFileSize / (1024 * 1024)));
    bytes = file.readAll();
    return FileResult::success();
}

FileResult TVDocument::LoadFromFile(const QString& AFileName) {
    QByteArray bytes;
    const FileResult read = readDocumentFile(AFileName, bytes);
    loadFromBytes(bytes);
    return read;
}
