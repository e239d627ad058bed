#pragma once

#include "core/output/sheet_output.h"

#include <vector>

class QLabel;
class SheetHost;

// Export and Print: the sheets are calculated as the command-line
// calculator calculates them, planned by the same plan and written by the
// same writers, so the window and a script make the same files. The
// written file opens in its program.
class OutputController {
public:
    // The label shows what is being written while it is.
    OutputController(SheetHost& host, QLabel* statusLabel);

    // The shown sheet, or all sheets, to a file the user names; a single
    // sheet's file is named after the document and the sheet.
    void exportSheets(bool all);
    // The shown sheet, or all sheets, as a print page; to a PDF file the
    // user names when so set.
    void print(bool all);
    // Every sheet, each calculated in turn; the shown sheet is calculated
    // again afterwards so its names and colours are its own.
    std::vector<TVOutputSheet> calculateSheets();

private:
    QString baseName() const;
    void showWriteFailure(const QString& error);

    SheetHost& FHost;
    QLabel* FStatus;
};
