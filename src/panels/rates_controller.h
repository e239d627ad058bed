#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class SheetHost;

// Exchange rates on purpose: the rates kept with the document replaced by
// those the rates files give now, and the latest rates fetched now. The
// window goes on while a download runs; a second one waits for it.
class RatesController {
public:
    explicit RatesController(SheetHost& host);

    // Edit > Refresh stored rates; the message counts the amounts that
    // changed.
    void refreshStored();
    // Edit > Update exchange rates; the sheets are calculated with them.
    void updateLatest();
    bool updating() const { return FUpdating; }

    // The download is over: the status shows the caret's place again.
    std::function<void()> onDownloadDone;

private:
    void showMessage(const QString& text, QMessageBox::Icon icon);

    SheetHost& FHost;
    bool FUpdating = false;
};
