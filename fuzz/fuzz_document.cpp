// The document reader on arbitrary bytes: any file loads into at least one
// sheet, and what the writer makes of it reads back as the same document.
#include "core/calc/document.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString input = scratchPath(QStringLiteral("input.vxlx"));
    static const QString saved = scratchPath(QStringLiteral("saved.vxlx"));
    writeScratch(input, data, size);

    TVDocument doc;
    require(doc.LoadFromFile(input).ok(), "the scratch input file can be read");
    require(doc.SheetsCount() >= 1, "a loaded document has a sheet");

    const QString text = doc.fileText();
    TVDocument again;
    again.loadFromText(text);
    // Plain-text sheets are never written: a document of nothing else is
    // written without a sheet and reads back as one empty sheet.
    bool nothingStored = true;
    for (int i = 0; i < doc.SheetsCount(); ++i)
        nothingStored = nothingStored && doc.GetSheet(i)->PlainText;
    if (nothingStored)
        require(again.SheetsCount() == 1 && again.GetSheet(0)->lines().isEmpty(),
                "a document of plain-text sheets alone reads back as one empty sheet");
    else
        require(again.fileText() == text, "the written text reads back as the same document");

    // Through a real file the text passes UTF-8, which replaces unpaired
    // surrogates; apart from that the file holds the same document.
    QString error;
    require(doc.SaveToFile(saved, &error), "saving into the scratch folder works");
    TVDocument back;
    require(back.LoadFromFile(saved).ok(), "the saved document can be read");
    require(back.fileText() == QString::fromUtf8(again.fileText().toUtf8()),
            "a saved document loads back as the same document");
    return 0;
}
